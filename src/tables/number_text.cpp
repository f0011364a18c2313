/*
 * Writes numbers as two-digit fields and reads such fields back as a list or a mask. A mask
 * written by MaskText comes back unchanged from MaskOf.
 */
#include "tables/number_text.h"

namespace hd {

std::string TwoDigits(int number) {
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::string NumberField(int number) {
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), ' '};
}

std::string MaskText(NumberMask mask) {
    std::string text;
    for (int n = 1; n <= kMaxNumber; ++n) {
        if (mask & BitOf(n)) text += NumberField(n);
    }
    return text;
}

std::vector<int> NumbersOf(std::string_view fields) {
    std::vector<int> numbers;
    // Only the two digits must fit, so a last field without its blank still counts: "03 07" gives
    // 3 and 7.
    for (std::size_t at = 0; at + 1 < fields.size(); at += 3) {
        const char tens = fields[at];
        const char ones = fields[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') continue;
        const int n = (tens - '0') * 10 + (ones - '0');
        if (n >= 1 && n <= kMaxNumber) numbers.push_back(n);
    }
    return numbers;
}

NumberMask MaskOf(std::string_view fields) {
    NumberMask mask = 0;
    // NumbersOf keeps repeated numbers and their order; the mask loses both.
    for (int n : NumbersOf(fields)) mask |= BitOf(n);
    return mask;
}

}  // namespace hd
