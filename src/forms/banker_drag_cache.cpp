/*
 * Turns cached statistics rows into ini text and back, fingerprints the draw history, and does the
 * arithmetic on star-separated legends. ParseCachedRow and CachedRowText mirror each other, so a
 * change of field order has to be made in both. A digest from PrefixDigests goes through
 * DigestText before it is written beside a value. The legend functions work on plain text through
 * the same star separator, and nothing here keeps state between calls.
 */
#include "forms/banker_drag_cache.h"

#include <limits>

#include "store/file_names.h"
#include "store/ini.h"

namespace hd {
namespace {

constexpr std::string_view kStar = "★";

// Gives one piece more than there are separators, so even an empty text yields one empty piece and
// the result is never empty. The separator must not be empty, or the loop would not advance. The
// pieces are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

long long PieceValue(std::string_view piece) {
    return piece.empty() ? 0 : LeadingInteger(piece);
}

long long SaturatingSum(long long a, long long b) {
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both terms have the same sign, so the sign of b alone picks the
    // limit.
    return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

}  // namespace

std::optional<CachedRow> ParseCachedRow(std::string_view value) {
    if (value.empty()) return std::nullopt;
    const std::vector<std::string_view> fields = Split(value, "|");
    if (fields.size() != 5) return std::nullopt;
    return CachedRow{LeadingInteger(fields[0]), std::string(fields[1]), std::string(fields[2]),
                     std::string(fields[3]), std::string(fields[4])};
}

std::string CachedRowText(const CachedRow& row) {
    return std::to_string(row.draws) + "|" + row.item + "|" + row.legend + "|" + row.occurrences +
           "|" + row.count;
}

BankerDragCache ReadBankerDragCache(const std::filesystem::path& file) {
    BankerDragCache cache;
    // Kept in a named string because the lines and values below are views into it.
    const std::string body = IniSectionFromText(ReadTextFile(file), keys::kBankerDragSection);
    for (std::string_view line : Split(body, "\r\n")) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        if (key == kCacheWindowKey) {
            // Only a plain whole number counts as a recorded window.
            if (!value.empty() && value.find_first_not_of("-0123456789") == std::string_view::npos)
                cache.window = LeadingInteger(value);
        } else if (key.ends_with(kCacheDigestSuffix)) {
            // emplace leaves an existing entry alone, so the first of repeated digest keys wins,
            // as with values; for the window the last usable line wins.
            cache.digests.emplace(key.substr(0, key.size() - kCacheDigestSuffix.size()),
                                  std::string(value));
        } else if (!cache.values.contains(key)) {
            cache.values.emplace(key, std::string(value));
        }
    }
    return cache;
}

std::vector<std::uint64_t> PrefixDigests(const History& history) {
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a offset basis
    const auto add = [&digest](unsigned byte) {
        digest ^= byte & 0xFFu;
        digest *= 1099511628211ull;
    };
    std::vector<std::uint64_t> digests;
    digests.reserve(history.size() + 1);
    // Entry 0 stands for no draws at all, which makes the index equal to the number of draws
    // covered.
    digests.push_back(digest);
    for (const Draw& draw : history.draws) {
        const auto period = static_cast<std::uint32_t>(draw.Period());
        // Lowest byte first by shifting, so the digest does not depend on the machine's byte
        // order. Another order would no longer match digests already written.
        for (int shift = 0; shift < 32; shift += 8) add(period >> shift);
        for (std::uint8_t ball : draw.balls) add(ball);
        digests.push_back(digest);
    }
    return digests;
}

std::string DigestText(std::uint64_t digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    // Filled from the right, so leading zeros stay: 255 gives fourteen zeros and then ff.
    for (int i = 15; i >= 0; --i, digest >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[digest & 15];
    return text;
}

WriteResult WriteBankerDragCache(const std::filesystem::path& file, long long window,
                                 const std::vector<std::pair<std::string, std::string>>& values,
                                 std::string_view digest) {
    // Starts from empty text, not from the old file, so keys of earlier runs do not survive.
    std::string text =
        IniTextWithKey("", keys::kBankerDragSection, kCacheWindowKey, std::to_string(window));
    for (const auto& [name, value] : values) {
        text = IniTextWithKey(text, keys::kBankerDragSection, name, value);
        if (!digest.empty())
            text = IniTextWithKey(text, keys::kBankerDragSection,
                                  name + std::string(kCacheDigestSuffix), digest);
    }
    return WriteTextFile(file, text);
}

long long LastLegendPiece(std::string_view legend) {
    return PieceValue(Split(legend, kStar).back());
}

std::string LegendWithLastPiece(std::string_view legend, long long currentOmission) {
    const std::size_t star = legend.rfind(kStar);
    std::string result(star == std::string_view::npos ? std::string_view()
                                                      : legend.substr(0, star + kStar.size()));
    if (currentOmission != 0) result += std::to_string(currentOmission);
    return result;
}

long long SumOfLastPieces(std::string_view legend, long long window) {
    const std::vector<std::string_view> pieces = Split(legend, kStar);
    const std::size_t count = pieces.size();
    // Testing for less than 1 first keeps a negative window from being cast to a huge unsigned
    // number.
    const std::size_t take = window < 1 || static_cast<std::size_t>(window) > count
                                 ? count
                                 : static_cast<std::size_t>(window);
    long long sum = 0;
    for (std::size_t i = count - take; i < count; ++i)
        sum = SaturatingSum(sum, PieceValue(pieces[i]));
    return sum;
}

// For 3★★7 the pieces give 3 + 0 + 7 and the two stars add 2, so 12 draws.
long long LegendDrawCount(std::string_view legend) {
    return SaturatingSum(SumOfLastPieces(legend, 0), LegendOccurrences(legend));
}

long long LegendOccurrences(std::string_view legend) {
    return static_cast<long long>(Split(legend, kStar).size()) - 1;
}

bool LegendSpans(std::string_view legend, long long draws) {
    if (draws < 0) return false;
    // With 3★★7 and 12 draws this goes 12, 8, 7, -1: each piece takes its value and one more.
    long long left = draws;  // draws not yet accounted for
    for (std::string_view piece : Split(legend, kStar)) {
        if (left < 0) return false;  // an occurrence with no draw left for it
        long long value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return false;
            const int digit = c - '0';
            // Tests value * 10 + digit against what is left without computing it first; the
            // division comes first so that the product cannot overflow. With 12 left, 13 fails at
            // its second digit, as 10 > 12 - 3.
            if (value > left / 10 || value * 10 > left - digit) return false;
            value = value * 10 + digit;
        }
        left -= value;  // the piece,
        --left;         // and the occurrence that ends it
    }
    return left == -1;  // the last piece has no occurrence after it
}

}  // namespace hd
