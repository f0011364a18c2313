// 投单优选 in memory: the range as typed, whole-line reading of a slip's combinations, and the
// tally that keeps what lo..hi slips hold.
#include "tickets/slip_merge.h"

#include <gtest/gtest.h>

#include "test_support/scratch_folder.h"
#include "tickets/condition_match.h"
#include "tickets/slip_files.h"
#include "tickets/slip_lines.h"

namespace hd {
namespace {

// Follows slip text on its way to the kept combinations, one stage per test: the typed range, a
// single line, the splitting into lines, the tally over several slips, and last a slip file on
// disk. Combinations are compared by index, which this helper gets through CandidateOf. A line it
// cannot read is reported as a failure and yields 0, so the test still runs its other checks.
std::uint16_t Index(std::string_view line) {
    const auto candidate = CandidateOf(line);
    EXPECT_TRUE(candidate) << line;
    return candidate ? candidate->index : 0;
}

TEST(ToleranceRange, ReadAsTyped) {
    struct Case {
        std::string_view answer;
        std::optional<ToleranceRange> range;
    };
    // nullopt means there was no "-" at all; a side without a number still gives a range, with 0
    // there. lo may exceed hi, and a number too big for int stops at 2147483647.
    const Case cases[] = {
        {"3-3", ToleranceRange{3, 3}},
        {"1-4", ToleranceRange{1, 4}},
        {"0-0", ToleranceRange{0, 0}},
        {"3-", ToleranceRange{3, 0}},  // hi reads as 0
        {"-2", ToleranceRange{0, 2}},
        {" 2 - 3 ", ToleranceRange{2, 3}},
        {"2-3-9", ToleranceRange{2, 3}},  // a second "-" ends hi
        {"a-b", ToleranceRange{0, 0}},
        {"2.6-3", ToleranceRange{3, 3}},  // numbers round as typed numbers do
        {"99999999999-1", ToleranceRange{2147483647, 1}},
        {"3", std::nullopt},
        {"", std::nullopt},
        {"3 3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadToleranceRange(c.answer), c.range) << c.answer;
}

TEST(ToleranceRange, PromptAndProposal) {
    EXPECT_EQ(
        TolerancePrompt(4),
        "在你选定的4份投注单中，你认为有几个投注单命中了开奖号码？请输入具体数据，以“-”分隔。");
    EXPECT_EQ(ToleranceProposal(4), "4-4");
}

TEST(SlipLines, AWholeLineStandsForOneCombinationOrNone) {
    const std::uint16_t first = Index("01 02 03 04 05 ");
    struct Case {
        std::string_view line;
        std::optional<std::uint16_t> combination;
    };
    const Case cases[] = {
        {"01 02 03 04 05 ", first},
        {"01 02 03 04 05", first},
        {"  01  02 03\t04 05   ", first},  // extra blanks
        {"01 02 03 04 05 喜中1等奖", first},
        {"01 02 03 04 05 命中10元", first},
        {"05 04 03 02 01 ", first},            // one combination, written in another order
        {"01 02 03 04 05 06 ", std::nullopt},  // six numbers hold two combinations: neither
        {"01 02 03 04 05 6", std::nullopt},
        {"01 02 03 04 05喜中1等奖", std::nullopt},
        {"01 02 03 04 ", std::nullopt},
        {"01 02 03 04 16 ", std::nullopt},
        {"01 01 03 04 05 ", std::nullopt},
        {"1 2 3 4 5", std::nullopt},
        {"x01 02 03 04 05 ", std::nullopt},
        {"", std::nullopt},
        {"==============================", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CombinationOfLine(c.line), c.combination) << c.line;
    // Five of fifteen numbers make 3003 combinations, counted from 0, so the last one is 3002.
    EXPECT_EQ(CombinationOfLine("11 12 13 14 15 "), 3002);
}

TEST(SlipLines, LinesWithTheirOffsets) {
    std::vector<std::pair<std::string, std::size_t>> lines;
    // Offsets count the line ends too: "a" and its "\r\n" fill 0 to 2, so the empty line starts at
    // 3 and "bc" at 5.
    ForEachLine("a\r\n\r\nbc\nd", [&](std::string_view line, std::size_t offset) {
        lines.emplace_back(line, offset);
    });
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::size_t>>{
                         {"a", 0}, {"", 3}, {"bc", 5}, {"d", 8}}));
}

TEST(SlipTally, KeepsWhatLoToHiSlipsHold) {
    SlipTally tally;
    // Named by their last number, the combinations end up held by one slip (05), two slips (06)
    // and one slip (07), although 05 is written twice.
    tally.Add("\r\n01 02 03 04 05 \r\n01 02 03 04 06 \r\n\r\n01 02 03 04 05 \r\n");
    tally.Add("\r\n01 02 03 04 06 \r\n01 02 03 04 07 \r\n");
    EXPECT_EQ(tally.Slips(), 2u);
    const auto a = Index("01 02 03 04 05 ");
    const auto b = Index("01 02 03 04 06 ");
    const auto c = Index("01 02 03 04 07 ");
    using Kept = std::vector<std::uint16_t>;
    EXPECT_EQ(tally.Kept({2, 2}), Kept{b});  // a line twice in one slip counts once
    EXPECT_EQ(tally.Kept({1, 2}), (Kept{a, b, c}));
    EXPECT_EQ(tally.Kept({1, 1}), (Kept{a, c}));
    // Zero is a real count here: three of the 3003 combinations appear in some slip, which leaves
    // 3000.
    EXPECT_EQ(tally.Kept({0, 0}).size(), 3000u);
    EXPECT_TRUE(tally.Kept({3, 0}).empty());
}

TEST(SlipSource, BetsAndLinesAsEveryReaderSeesThem) {
    testing_support::ScratchFolder scratch("hd_slip_source");
    const auto path = scratch / "slip.t";
    const std::string lines = "01 02 03 04 05 \r\n01 02 03 04 06 \r\n";
    struct Case {
        const char* what;
        std::string bytes;  // GBK
        std::int64_t bets;
        std::string section;
    };
    const std::string amount = *Utf8ToGbk("投注金额：12注×2元/注=24元\r\n");
    // The bets come from the amount line, not from counting lines: 12 against two combinations.
    // That line has an "=" of its own, so the section has to start after the later "=====", not at
    // the first "=".
    const Case cases[] = {
        {"a slip", *Utf8ToGbk("华东15选5投注单\r\n") + amount + "=====\r\n" + lines, 12,
         "\r\n" + lines},
        {"a damaged byte in the head", "\xFF\r\n" + amount + "=====\r\n" + lines, 12,
         "\r\n" + lines},
        {"no \"=\": all of it is the section", *Utf8ToGbk("华东15选5\r\n") + lines, 0,
         *Utf8ToGbk("华东15选5\r\n") + lines},
        {"no amount line", "=\r\n" + lines, 0, "\r\n" + lines},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so a failed write must end the test before older
        // bytes are read.
        ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
        const SlipSource source = ReadSlipSource(path);
        EXPECT_EQ(source.state, FileState::Read) << c.what;
        EXPECT_EQ(source.bets, c.bets) << c.what;
        EXPECT_EQ(source.section, c.section) << c.what;
    }
    EXPECT_EQ(ReadSlipSource(scratch / "none.t").state, FileState::Missing);
    EXPECT_EQ(ReadSlipSource(scratch.path()).state, FileState::Unreadable);
}

}  // namespace
}  // namespace hd
