// 投单兑奖 in memory: which lines win, the notes, the money, the colours of the checked view, and
// what the user is told.
#include "tickets/prize_check.h"

#include <gtest/gtest.h>

#include "store/text_codec.h"
#include "tables/number_text.h"
#include "tickets/condition_match.h"
#include "tickets/slip_files.h"

namespace hd {
namespace {

const SlipHeader kHeader{"2026031", "张三", "2026/7/20 10:00:00"};
// The expected hits, notes and sums of the tests that use this draw follow from its five numbers,
// so changing one of them changes those expectations too.
const NumberMask kDraw = MaskOf("02 05 07 11 14 ");

std::uint16_t Index(std::string_view line) {
    // The result is dereferenced without a check, so a line passed in here must be one CandidateOf
    // accepts, such as "01 02 03 04 06 ".
    return CandidateOf(line)->index;
}

std::vector<std::uint16_t> Indices(std::vector<std::string_view> lines) {
    std::vector<std::uint16_t> indices;
    for (auto line : lines) indices.push_back(Index(line));
    // Sorting puts the lines in enumeration order, whatever order a test names them in: given 02
    // 05 07 11 14 first and 01 03 04 06 08 last, the slip still starts with the 01 line.
    std::sort(indices.begin(), indices.end());
    return indices;
}

std::string Slip(std::vector<std::string_view> lines) {
    return CompleteSlipText(kHeader, "连号状态", "200", Indices(std::move(lines)));
}

// The character position of a piece of the view's text (the first after `from`).
std::size_t CharAt(const PrizeCheck& check, std::string_view piece, std::string_view from = "") {
    const std::string_view text = check.view.text;
    const std::size_t at = text.find(piece, text.find(from));
    EXPECT_NE(at, std::string_view::npos) << piece;
    // The search above gives a byte offset, but coloured ranges count characters, and a Chinese
    // character takes three bytes in UTF-8. Counting the characters in front of the piece turns
    // one into the other.
    return CharCount(text.substr(0, at));
}

bool HasRange(const PrizeCheck& check, const ColouredRange& range) {
    return std::find(check.view.ranges.begin(), check.view.ranges.end(), range) !=
           check.view.ranges.end();
}

TEST(PrizeCheck, ThreeFourHitLinesMakeThirtyYuan) {
    // In enumeration order; the sixth line comes after the empty line that ends the first five.
    const std::string text = Slip({"01 02 03 04 06 ", "01 02 05 07 11 ", "02 03 05 07 13 ",
                                   "02 05 06 08 09 ", "02 05 07 11 15 ", "05 07 11 13 14 "});
    // Against 02 05 07 11 14 the six lines hit 1, 4, 3, 2, 4 and 4 numbers. The three lines with
    // four hits pay 10 yuan each, which makes 30; three hits or fewer earn no note.
    const PrizeCheck check = CheckPrizes(text, kDraw);
    EXPECT_EQ(check.firstPrizes, 0);
    EXPECT_EQ(check.fourHits, 3);
    EXPECT_EQ(check.money, 30);
    EXPECT_NE(check.view.text.find("\n01 02 05 07 11 命中10元\n02 03 05 07 13 \n"
                                   "02 05 06 08 09 \n02 05 07 11 15 命中10元\n\n"
                                   "05 07 11 13 14 命中10元\n"),
              std::string::npos);
    EXPECT_EQ(PrizeMessage("2026031期连号状态→200", check),
              "恭喜，当前投注单“2026031期连号状态→200”共命中 30 元！");
}

TEST(PrizeCheck, FirstPrizeWithFourHitLinesNotesBoth) {
    const std::string text = Slip({"02 05 07 11 14 ", "02 05 07 11 15 ", "01 03 04 06 08 "});
    const PrizeCheck check = CheckPrizes(text, kDraw);
    EXPECT_EQ(check.firstPrizes, 1);
    EXPECT_EQ(check.fourHits, 1);
    EXPECT_NE(check.view.text.find("\n01 03 04 06 08 \n02 05 07 11 14 喜中1等奖\n"
                                   "02 05 07 11 15 命中10元\n"),
              std::string::npos);
    // With a first prize in the slip the message speaks of the big prize alone and names no sum,
    // although a line with four hits was found as well.
    EXPECT_EQ(PrizeMessage("X", check), "恭喜恭喜，当前投注单“X”命中大奖！");
}

TEST(PrizeCheck, NothingWonSaysNothing) {
    const PrizeCheck check = CheckPrizes(Slip({"01 03 04 06 08 ", "02 05 07 12 13 "}), kDraw);
    EXPECT_EQ(check.money, 0);
    EXPECT_EQ(PrizeMessage("X", check), std::nullopt);
    // Without a win the text must be the plain slip view, character for character, so no stray
    // note or blank may be added to a losing line.
    EXPECT_EQ(check.view.text, SlipViewOf(Slip({"01 03 04 06 08 ", "02 05 07 12 13 "})).text);
}

TEST(PrizeCheck, ColoursTheSectionTheDrawnNumbersAndTheNotes) {
    const PrizeCheck check = CheckPrizes(Slip({"02 05 07 11 14 ", "01 02 05 07 11 "}), kDraw);
    const std::string_view text = check.view.text;
    // The last "=" in the text closes the second separator line, since the combinations and the
    // notes hold none. The section therefore starts at the line break right behind it and runs to
    // the end of the text.
    const std::size_t section = CharCount(text.substr(0, text.rfind('=') + 1));
    const std::size_t total = CharCount(check.view.text);
    // The slip's own colours first, then the check's over them.
    const SlipView plain = SlipViewOf(Slip({"02 05 07 11 14 ", "01 02 05 07 11 "}));
    ASSERT_GE(check.view.ranges.size(), plain.ranges.size());
    EXPECT_EQ(check.view.ranges[0], plain.ranges[0]);
    // The range is measured on the text with the notes already in it, so its length has to include
    // them.
    EXPECT_TRUE(HasRange(check, {section, total - section, kPrizeSectionColour, 0}));

    const std::size_t second = CharAt(check, "01 02 05 07 11 ");
    EXPECT_FALSE(HasRange(check, {second, 2, kDrawnNumberColour, 0}));  // 01 was not drawn
    // A number takes two digits and a blank, so number k starts 3 * k characters into the line: 02
    // at 3, 05 at 6, 07 at 9 and 11 at 12.
    for (std::size_t k = 1; k < 5; ++k)
        EXPECT_TRUE(HasRange(check, {second + 3 * k, 2, kDrawnNumberColour, 0})) << k;
    // Both notes are five characters long, the digits counted singly, and the blank in front of
    // them is not coloured.
    EXPECT_TRUE(HasRange(check, {CharAt(check, "喜中1等奖"), 5, kFirstPrizeColour, 0}));
    EXPECT_TRUE(HasRange(check, {CharAt(check, "命中10元"), 5, kFourHitColour, 0}));
    const std::size_t drawn = static_cast<std::size_t>(
        std::count_if(check.view.ranges.begin(), check.view.ranges.end(),
                      [](const ColouredRange& r) { return r.colour == kDrawnNumberColour; }));
    // 5 + 4 numbers, and the slip's own red range of the combinations.
    EXPECT_EQ(drawn, 9u + 1u);
}

TEST(PrizeCheck, OnlyTheCombinationSectionIsScanned) {
    // A source named like a combination line: its "▲" line stands in the header.
    const std::string text =
        OptimisedSlipText(kHeader, {"2026031期02 05 07 11 14 ", "2026031期连号状态→200"}, 10, 2, 2,
                          Indices({"02 05 07 11 15 "}));
    // The header line holds all five drawn numbers once its period is cut off. Scanning the header
    // as well would report a first prize here.
    const PrizeCheck check = CheckPrizes(text, kDraw);
    EXPECT_EQ(check.firstPrizes, 0);
    EXPECT_EQ(check.fourHits, 1);
    EXPECT_NE(check.view.text.find("\n▲02 05 07 11 14 \n"), std::string::npos);
    EXPECT_NE(check.view.text.find("\n02 05 07 11 15 命中10元\n"), std::string::npos);
}

TEST(PrizeCheck, HandMadeLinesCountOnlyAsWholeLines) {
    // Six numbers are no bet; a line with blanks around it and one already noted are.
    const std::string text =
        "华东15选5投注单\r\n==============================\r\n"
        "02 05 07 11 14 15 \r\n"
        "  02 05 07 11 15\r\n"
        "01 02 05 07 11 我的\r\n";
    // The six-number line contains the whole draw, so a search for the five numbers anywhere in a
    // line would wrongly give a first prize.
    const PrizeCheck check = CheckPrizes(text, kDraw);
    EXPECT_EQ(check.firstPrizes, 0);
    EXPECT_EQ(check.fourHits, 2);
    // One blank stands between line and note in both cases, though neither line ended in a blank.
    // Leading blanks and the user's own words are kept as they were.
    EXPECT_NE(check.view.text.find("\n  02 05 07 11 15 命中10元\n01 02 05 07 11 我的 命中10元\n"),
              std::string::npos);
}

TEST(PrizeCheck, DrawOfPeriodSearchesTheHistory) {
    History history;
    history.draws.push_back(Draw::Make(2026, 1, {1, 2, 3, 4, 5}));
    history.draws.push_back(Draw::Make(2026, 2, {6, 7, 8, 9, 10}));
    // This stops the test before the next line, which would otherwise dereference a null pointer.
    ASSERT_NE(DrawOfPeriod(history, "2026001"), nullptr);
    EXPECT_EQ(DrawOfPeriod(history, "2026001")->mask, MaskOf("01 02 03 04 05 "));
    EXPECT_EQ(DrawOfPeriod(history, "2026003"), nullptr);
    // A period padded with blanks instead of zeros matches no draw; it is not read as 2026003 or
    // as some other number.
    EXPECT_EQ(DrawOfPeriod(history, "2026  3"), nullptr);
    EXPECT_EQ(NotYetDrawnMessage("2026003"), "2026003期还没有开奖！");
}

}  // namespace
}  // namespace hd
