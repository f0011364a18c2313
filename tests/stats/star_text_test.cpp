#include "stats/star_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/text_codec.h"

namespace hd {
namespace {

// Both writers against the code page's own conversion, on texts short and long (the vector
// writer takes 16 bytes at a time and leaves the rest to the plain one).
std::optional<std::string> Converted(std::string_view text, bool plain) {
    std::vector<char> out(text.size() + kStarTextSlack, '#');
    const auto length =
        plain ? StarTextToGbkPlain(text, out.data()) : StarTextToGbk(text, out.data());
    if (!length) return std::nullopt;
    return std::string(out.data(), *length);
}

std::string RandomLegend(std::mt19937& random, std::size_t stars) {
    std::string legend;
    for (std::size_t i = 0; i < stars; ++i) {
        const auto run = random() % 4;  // empty runs too ("★★")
        if (run > 0) legend += std::to_string(random() % (run == 3 ? 1000 : 10));
        legend += "★";
    }
    return legend + std::to_string(random() % 30);
}

TEST(StarTextTest, LegendsAndFiguresMatchTheCodePage) {
    std::vector<std::string> texts = {"",   "0",   "2640",     "★", "★★",  "2★★3★2",
                                      "9★", "★12", "01 02 03", "|", "\r\n"};
    std::mt19937 random(7);
    for (std::size_t stars : {1, 2, 5, 6, 7, 15, 16, 17, 100, 1000}) {
        for (int copy = 0; copy < 4; ++copy) texts.push_back(RandomLegend(random, stars));
    }
    for (const auto& text : texts) {
        const auto expected = Utf8ToGbk(text);
        ASSERT_TRUE(expected);
        EXPECT_EQ(Converted(text, false), expected) << text;
        EXPECT_EQ(Converted(text, true), expected) << text;
    }
}

// Any other non-ASCII text, or a star's bytes out of their order, goes to the general
// conversion: the writers say nullopt wherever the bytes stand, in the 16-byte blocks or after.
TEST(StarTextTest, OtherTextIsRefused) {
    const std::string star = "★";
    const std::string lead = star.substr(0, 1);
    const std::string middle = star.substr(1, 1);
    const std::string last = star.substr(2, 1);
    const std::vector<std::string> wrongs = {"连号",
                                             "☆",
                                             "●○",
                                             "é",
                                             lead,
                                             middle,
                                             last,
                                             lead + middle,
                                             middle + last,
                                             lead + last,
                                             star.substr(0, 2) + "1",
                                             "1" + star.substr(1),
                                             last + last + last,
                                             lead + middle + middle,
                                             "\xff"};
    const std::string filler = "12★3★★45★6★7★8★9★10★";
    for (const auto& wrong : wrongs) {
        for (const std::string& text :
             {wrong, "1★" + wrong, wrong + "★2", filler + wrong, filler + filler + wrong + filler,
              filler + filler + filler + wrong}) {
            EXPECT_FALSE(Converted(text, false)) << text;
            EXPECT_FALSE(Converted(text, true)) << text;
        }
    }
    // A star cut short by the end, at every place in a block and at a block's last byte.
    for (std::size_t digits = 0; digits < 40; ++digits) {
        for (const std::string& cut : {lead, lead + middle}) {
            const std::string text = std::string(digits, '7') + cut;
            EXPECT_FALSE(Converted(text, false)) << text.size();
            EXPECT_FALSE(Converted(text, true)) << text.size();
        }
    }
}

}  // namespace
}  // namespace hd
