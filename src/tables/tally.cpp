/*
 * Turns counts into text, closing each with a bar: {3, 0} gives "3|0|".
 */
#include "tables/tally.h"

namespace hd {

std::string JoinEntries(const std::vector<std::int32_t>& counts) {
    std::string text;
    for (std::int32_t n : counts) {
        text += std::to_string(n);
        text += '|';
    }
    return text;
}

}  // namespace hd
