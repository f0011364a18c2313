/*
 * Checks the steps that turn a results site and a year into draws: building the address, stripping
 * markup, cutting the text down to the part after the mark, and finding draws by period. The steps
 * are tested apart with short texts, and the draws found are still plain strings, not yet checked
 * as numbers.
 */
#include "net/results_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace hd {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

// A bare host gets https, a given scheme is kept, and a closing slash is dropped so that the path
// does not start with two.
TEST(ResultsPage, AddressHasTheFixedPathAndQuery) {
    const std::string query =
        "/lotto/pc_zst/index?lottoType=hd15x5&actionType=hzzs&type=50&year=2026&dpc=1";
    EXPECT_EQ(ResultsPageUrl("kj.example.com", 2026), "https://kj.example.com" + query);
    EXPECT_EQ(ResultsPageUrl("https://kj.example.com/", 2026), "https://kj.example.com" + query);
    EXPECT_EQ(ResultsPageUrl("http://127.0.0.1:8080", 2026), "http://127.0.0.1:8080" + query);
}

TEST(ResultsPage, MarkupIsRemovedAndAnUnmatchedBracketEndsTheText) {
    EXPECT_EQ(datacleardm("<tr><td>2026001</td><td>01</td></tr>"), "202600101");
    EXPECT_EQ(datacleardm("a<b>c<b>d"), "acd");
    EXPECT_EQ(datacleardm("kept <i>x</i> lost <unclosed and more"), "kept x lost ");
    EXPECT_EQ(datacleardm("no tags > here"), "no tags > here");
}

TEST(ResultsPage, TextStartsAfterTheMarkWithoutBlanksTabsAndLineFeeds) {
    // The text begins one character into the mark, at "pdata", and the carriage return stays.
    EXPECT_EQ(ResultsPageText("2026001 head cpdata\">\t2026002 |01 02\r\n"),
              "pdata\">2026002|0102\r");
    EXPECT_EQ(ResultsPageText("<p>no mark</p> 1 2"), "nomark12");
}

TEST(ResultsPage, DrawsAreFoundPeriodAfterPeriodUntilAGapOrTheLimit) {
    // The order on the page does not matter. Starting at 1, the search takes 001 and 002 and stops
    // at the missing 003, so 004 is found only when the search starts there.
    const std::string text = "x2026002|0102030405y2026001|1112131415z2026004|0102030406";
    EXPECT_THAT(FindPageDraws(text, 2026, 1), ElementsAre(FieldsAre("2026001", "1112131415"),
                                                          FieldsAre("2026002", "0102030405")));
    EXPECT_THAT(FindPageDraws(text, 2026, 4), ElementsAre(FieldsAre("2026004", "0102030406")));
    EXPECT_TRUE(FindPageDraws(text, 2025, 1).empty());
    EXPECT_EQ(FindPageDraws(text, 2026, 1, 1).size(), 1u);
    // Without a separator the numbers are read one character late; at the end of the text
    // they come short.
    EXPECT_THAT(FindPageDraws("20260010102030405", 2026, 1),
                ElementsAre(FieldsAre("2026001", "102030405")));
}

}  // namespace
}  // namespace hd
