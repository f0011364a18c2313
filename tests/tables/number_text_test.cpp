/*
 * Checks the text form of numbers and masks in both directions: writing two-digit fields, and
 * reading them back as a list or as a mask.
 */
#include "tables/number_text.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(NumberTextTest, TwoDigitsAndFields) {
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(15), "15");
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(NumberField(3), "03 ");
    EXPECT_EQ(MaskText(0), "");
    EXPECT_EQ(MaskText(BitOf(15) | BitOf(1) | BitOf(10)), "01 10 15 ");
    EXPECT_EQ(MaskText(kAllNumbers), "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 ");
}

TEST(NumberTextTest, ReadingFieldsSkipsWhatIsNoNumber) {
    struct Case {
        const char* fields;
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"03 07 12 ", {3, 7, 12}},
        {"12 03 ", {12, 3}},       // in the order written
        {"03 07 12", {3, 7, 12}},  // the last blank may be missing
        {"00 16 99 05 ", {5}},     // outside 01..15
        {"3  07 x1 ", {7}},        // not two digits
        {"0", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumbersOf(c.fields), c.numbers) << c.fields;
        // MaskOf must accept the same fields as NumbersOf, so the expected mask is built from the
        // expected list. Order drops out here: {12, 3} and {3, 12} give one mask.
        NumberMask mask = 0;
        for (int n : c.numbers) mask |= BitOf(n);
        EXPECT_EQ(MaskOf(c.fields), mask) << c.fields;
    }
    // An empty, a partly filled and a full mask must survive the round trip.
    for (NumberMask mask : {NumberMask{0}, NumberMask{0x1234}, kAllNumbers})
        EXPECT_EQ(MaskOf(MaskText(mask)), mask);
}

}  // namespace
}  // namespace hd
