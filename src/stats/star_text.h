// The legends' text in GBK, fast. A legend is megabytes of one- and two-digit runs joined by
// "★"; the summary file holds every row's legend in GBK, where the star's three UTF-8 bytes
// become two.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace hd {

// Room the writers need beyond the text's own length: they store whole words.
inline constexpr std::size_t kStarTextSlack = 16;

// The GBK bytes of `text` when its only non-ASCII characters are stars, written to `out`
// (room for text.size() + kStarTextSlack bytes), and their count; nullopt, with `out` left
// undefined, for any other text. Uses the processor's vector instructions where it has them.
std::optional<std::size_t> StarTextToGbk(std::string_view text, char* out);
// The same with plain instructions only: what StarTextToGbk does on processors without them.
// Given for the tests, which hold both to the same bytes.
std::optional<std::size_t> StarTextToGbkPlain(std::string_view text, char* out);

}  // namespace hd
