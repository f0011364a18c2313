#include "forms/banker_drag_cache.h"

#include "store/catalogue.h"
#include "store/ini.h"

namespace hd {
namespace {

constexpr std::string_view kStar = "★";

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
        } else if (!cache.values.contains(key)) {
            cache.values.emplace(key, std::string(value));
        }
    }
    return cache;
}

WriteResult WriteBankerDragCache(const std::filesystem::path& file, long long window,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text =
        IniTextWithKey("", keys::kBankerDragSection, kCacheWindowKey, std::to_string(window));
    for (const auto& [name, value] : values) {
        text = IniTextWithKey(text, keys::kBankerDragSection, name, value);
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
    const std::size_t take = window < 1 || static_cast<std::size_t>(window) > count
                                 ? count
                                 : static_cast<std::size_t>(window);
    long long sum = 0;
    for (std::size_t i = count - take; i < count; ++i) sum += PieceValue(pieces[i]);
    return sum;
}

long long LegendDrawCount(std::string_view legend) {
    return SumOfLastPieces(legend, 0) + LegendOccurrences(legend);
}

long long LegendOccurrences(std::string_view legend) {
    return static_cast<long long>(Split(legend, kStar).size()) - 1;
}

}  // namespace hd
