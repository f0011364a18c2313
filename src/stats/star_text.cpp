#include "stats/star_text.h"

#include <array>
#include <cstring>
#include <string>

#include "store/text_codec.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#define HD_STAR_TEXT_SSSE3 1
#endif

namespace hd {

namespace {

constexpr std::string_view kUtf8Star = "★";
static_assert(kUtf8Star.size() == 3);
constexpr unsigned char kLead = 0xE2, kMiddle = 0x98, kLast = 0x85;
static_assert(static_cast<unsigned char>(kUtf8Star[0]) == kLead &&
              static_cast<unsigned char>(kUtf8Star[1]) == kMiddle &&
              static_cast<unsigned char>(kUtf8Star[2]) == kLast);

// Whether every byte is ASCII or stands in a whole star: a lead is followed by a middle and
// nothing else is, a middle by a last and nothing else is. One pass the compiler vectorises.
bool OnlyStars(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size == 0) return true;
    unsigned char wrong = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        const unsigned char c = in[i];
        const unsigned char d = in[i + 1];
        wrong |=
            static_cast<unsigned char>((c >= 0x80) & (c != kLead) & (c != kMiddle) & (c != kLast));
        wrong |= static_cast<unsigned char>((c == kLead) ^ (d == kMiddle));
        wrong |= static_cast<unsigned char>((c == kMiddle) ^ (d == kLast));
    }
    const unsigned char first = in[0];
    const unsigned char last = in[size - 1];
    wrong |= static_cast<unsigned char>((first == kMiddle) | (first == kLast));
    wrong |= static_cast<unsigned char>((last >= 0x80) & (last != kLast));
    return wrong == 0;
}

// Byte by byte through a table: ASCII as it is, the star's lead and middle as its two GBK
// bytes, its last byte as nothing. Without branches: one taken at random per star cost more
// than the whole conversion.
struct Step {
    char byte;
    unsigned char advance;
};
using Steps = std::array<Step, 256>;

Steps StepsFor(const std::string& star) {
    Steps steps{};
    for (int c = 0; c < 0x80; ++c) steps[static_cast<std::size_t>(c)] = {static_cast<char>(c), 1};
    steps[kLead] = {star[0], 1};
    steps[kMiddle] = {star[1], 1};
    return steps;
}

std::size_t WritePlain(std::string_view text, const Steps& steps, char* out) {
    std::size_t length = 0;
    for (const char c : text) {
        const Step step = steps[static_cast<unsigned char>(c)];
        out[length] = step.byte;
        length += step.advance;
    }
    return length;
}

// The star's GBK bytes and the table made of them; nullopt if the code page had no two-byte
// form for it (then no text takes this way).
struct GbkStar {
    std::string bytes;
    Steps steps;
};
const std::optional<GbkStar>& Star() {
    static const std::optional<GbkStar> star = []() -> std::optional<GbkStar> {
        auto gbk = Utf8ToGbk(kUtf8Star);
        if (!gbk || gbk->size() != 2) return std::nullopt;
        return GbkStar{*gbk, StepsFor(*gbk)};
    }();
    return star;
}

#ifdef HD_STAR_TEXT_SSSE3
// Eight bytes at a time: the lead and middle bytes replaced by vector compares, the last bytes
// dropped by a byte shuffle whose pattern a table gives for each set of dropped places.
struct DropPatterns {
    alignas(16) std::array<std::array<unsigned char, 8>, 256> shuffle{};
    std::array<unsigned char, 256> kept{};
};

const DropPatterns& Patterns() {
    static const DropPatterns patterns = [] {
        DropPatterns made;
        for (unsigned dropped = 0; dropped < 256; ++dropped) {
            unsigned char kept = 0;
            for (unsigned char b = 0; b < 8; ++b) {
                if (!(dropped >> b & 1u)) made.shuffle[dropped][kept++] = b;
            }
            for (unsigned char k = kept; k < 8; ++k) made.shuffle[dropped][k] = 0x80;  // zero
            made.kept[dropped] = kept;
        }
        return made;
    }();
    return patterns;
}

// The eight low bytes of `bytes` without those marked in `dropped`, stored at out + length;
// the new length.
__attribute__((target("ssse3"))) std::size_t PutKept(const DropPatterns& patterns, __m128i bytes,
                                                     unsigned dropped, char* out,
                                                     std::size_t length) {
    const __m128i pattern =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(patterns.shuffle[dropped].data()));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + length), _mm_shuffle_epi8(bytes, pattern));
    return length + patterns.kept[dropped];
}

// Checks and converts in one pass, sixteen bytes at a time; the last bytes go through a
// zero-padded block whose padding counts as dropped. A byte's kind is a bit in a 16-bit mask per
// block: every middle must follow a lead and every last a middle (across blocks too), and no
// other byte may be non-ASCII. nullopt when the text has anything else.
__attribute__((target("ssse3"))) std::optional<std::size_t> WriteSsse3(std::string_view text,
                                                                       const GbkStar& star,
                                                                       char* out) {
    const DropPatterns& patterns = Patterns();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const __m128i lead = _mm_set1_epi8(static_cast<char>(kLead));
    const __m128i middle = _mm_set1_epi8(static_cast<char>(kMiddle));
    const __m128i last = _mm_set1_epi8(static_cast<char>(kLast));
    const __m128i gbkFirst = _mm_set1_epi8(star.bytes[0]);
    const __m128i gbkSecond = _mm_set1_epi8(star.bytes[1]);
    std::size_t length = 0;
    unsigned wrong = 0;
    unsigned leadBefore = 0;    // the previous block ended with a lead
    unsigned middleBefore = 0;  // with a middle
    for (std::size_t i = 0; i < size; i += 16) {
        __m128i bytes;
        unsigned padding = 0;
        if (i + 16 <= size) {
            bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        } else {
            alignas(16) unsigned char tail[16] = {};
            std::memcpy(tail, in + i, size - i);
            bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
            padding = 0xFFFFu & ~((1u << (size - i)) - 1u);
        }
        const __m128i isLead = _mm_cmpeq_epi8(bytes, lead);
        const __m128i isMiddle = _mm_cmpeq_epi8(bytes, middle);
        const auto leads = static_cast<unsigned>(_mm_movemask_epi8(isLead));
        const auto middles = static_cast<unsigned>(_mm_movemask_epi8(isMiddle));
        const auto lasts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, last)));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        wrong |= high ^ (leads | middles | lasts);
        wrong |= (((leads << 1) | leadBefore) & 0xFFFFu) ^ middles;
        wrong |= (((middles << 1) | middleBefore) & 0xFFFFu) ^ lasts;
        leadBefore = leads >> 15;
        middleBefore = middles >> 15;
        bytes = _mm_or_si128(
            _mm_andnot_si128(_mm_or_si128(isLead, isMiddle), bytes),
            _mm_or_si128(_mm_and_si128(isLead, gbkFirst), _mm_and_si128(isMiddle, gbkSecond)));
        const unsigned dropped = lasts | padding;
        length = PutKept(patterns, bytes, dropped & 0xFFu, out, length);
        length = PutKept(patterns, _mm_srli_si128(bytes, 8), dropped >> 8, out, length);
    }
    // A star cut short by the end of the text (a padded block shows it by itself).
    wrong |= leadBefore | middleBefore;
    if (wrong) return std::nullopt;
    return length;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

std::optional<std::size_t> StarTextToGbkPlain(std::string_view text, char* out) {
    const auto& star = Star();
    if (!star || !OnlyStars(text)) return std::nullopt;
    return WritePlain(text, star->steps, out);
}

std::optional<std::size_t> StarTextToGbk(std::string_view text, char* out) {
#ifdef HD_STAR_TEXT_SSSE3
    if (HasSsse3()) {
        const auto& star = Star();
        if (!star) return std::nullopt;
        return WriteSsse3(text, *star, out);
    }
#endif
    return StarTextToGbkPlain(text, out);
}

}  // namespace hd
