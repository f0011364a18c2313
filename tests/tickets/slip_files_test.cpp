// Slip files byte for byte, their names and periods, and the own-pick slip's lines.
#include "tickets/slip_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "store/text_codec.h"
#include "test_support/refusal_print.h"
#include "test_support/scratch_folder.h"
#include "tickets/condition_match.h"
#include "tickets/own_pick.h"
#include "tickets/prize_check.h"
#include "tickets/slip_making.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

const SlipHeader kHeader{"2026043", "张三", "2026/7/4 14:05:03"};

// The path is built from this source file's own location, so the fixtures must still lie beside it
// when the tests run. The bytes come back undecoded in GBK: callers either compare them raw or
// pass them through GbkToUtf8 first. A file that can't be read fails the test and yields no bytes.
std::string Fixture(std::string_view name) {
    const fs::path path = fs::path(__FILE__).parent_path() / "fixtures" / name;
    const auto bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes) << path;
    return bytes.value_or("");
}

// One draw is enough, because NextPeriod is tested on the year and number of the newest draw; the
// balls play no part.
History HistoryEndingAt(int year, int sequence) {
    History history;
    history.draws.push_back(Draw::Make(year, sequence, {1, 2, 3, 4, 5}));
    return history;
}

TEST(SlipFiles, ACompleteSlipIsWrittenByteForByte) {
    testing_support::ScratchFolder folder("hd_slips");
    const SlipDraft draft = CompleteSlipDraft(folder.path(), kHeader, "除三分布●●●○○", "000**", 0);
    ASSERT_TRUE(draft) << testing::PrintToString(draft.refusal);
    // The item keeps its "*" inside the file; the name has "#" in their place.
    EXPECT_EQ(draft.name, "2026043期除三分布●●●○○→000##");
    EXPECT_EQ(draft.path, folder / "data/hd15x5/2026043期除三分布●●●○○→000##.t");
    // The first three numbers are multiples of 3 and the last two are free. Starting with 03 06 09
    // leaves two of 10 to 15, which is 15 ways; 03 06 12, 03 09 12 and 06 09 12 leave two of 13 to
    // 15, which is 3 ways each. Together that is 15 + 9 = 24.
    EXPECT_EQ(draft.bets, 24);
    ASSERT_TRUE(WriteSlip(draft));
    // The comparison is on raw bytes, so the encoding, the line ends and the trailing blanks count
    // as much as the words.
    EXPECT_EQ(ReadFileBytes(draft.path), Fixture("complete_slip.t"));
}

TEST(SlipFiles, AnOwnPickSlipIsWrittenByteForByteAndNumbered) {
    testing_support::ScratchFolder folder("hd_slips");
    // Bankers and drags in panel order (temperature order here), every line ascending.
    const OwnPick pick{{9, 2}, {12, 1, 5, 3, 7}};
    // Two bankers leave three places to fill from five drags, so this pick stands for C(5,3) = 10
    // lines.
    const SlipDraft first = OwnPickSlipDraft(folder.path(), kHeader, pick);
    ASSERT_TRUE(first) << testing::PrintToString(first.refusal);
    EXPECT_EQ(first.name, "2026043期自选单-1");
    ASSERT_TRUE(WriteSlip(first));
    EXPECT_EQ(ReadFileBytes(first.path), Fixture("own_pick_slip.t"));

    // The first slip's file is on disk by now, so the same pick has to move on to the next number
    // instead of replacing it.
    const SlipDraft second = OwnPickSlipDraft(folder.path(), kHeader, pick);
    EXPECT_EQ(second.name, "2026043期自选单-2");
    ASSERT_TRUE(WriteSlip(second));
    fs::remove(first.path);  // a gap is taken again first
    // The number follows from the files that are there, not from a counter or the highest number
    // in use: -2 still exists, yet -1 is given out.
    EXPECT_EQ(OwnPickSlipDraft(folder.path(), kHeader, pick).name, "2026043期自选单-1");
}

TEST(SlipFiles, NumberedNamesAreReservedSoNoTwoWritersShareOne) {
    testing_support::ScratchFolder folder("hd_slips");
    // Writers that ask at the same moment each get a name of their own, held by its file.
    constexpr int kWriters = 8;
    // The vector has its full size before the first thread starts. Each thread then writes its own
    // element, so no lock is needed and no reallocation can move the strings.
    std::vector<std::string> names(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // The loop variable is copied because it changes while the threads run. The rest is
        // captured by reference and outlives them, since they are joined below.
        writers.emplace_back([&, w] {
            const ReservedSlipName reserved = ReserveSlipName(
                folder.path(), [](int n) { return OptimisedSlipName("2026043", n); });
            EXPECT_TRUE(reserved.reserved);
            names[static_cast<std::size_t>(w)] = reserved.name;
        });
    }
    // The names may be read only after the joins, which also make the threads' writes visible
    // here.
    for (auto& writer : writers) writer.join();
    // A set drops duplicates, so a size of eight proves that no two writers were given the same
    // name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), std::size_t{kWriters});
    EXPECT_TRUE(fs::exists(folder / "data/hd15x5/2026043期优选单-8.t"));

    // A reserved name whose slip cannot be written is given up again.
    SlipDraft draft;
    // The eight names from above are still held by their files, so this call gets number 9.
    const ReservedSlipName reserved =
        ReserveSlipName(folder.path(), [](int n) { return OptimisedSlipName("2026043", n); });
    draft.name = reserved.name;
    // The draft has to carry the reservation, because WriteSlip must know that the file at this
    // path is its own placeholder and may be removed on failure.
    draft.reserved = reserved.reserved;
    draft.path = SlipFileOf(folder.path(), draft.name).path;
    // The emoji has no GBK code, and slips are stored in GBK, so the text can't be encoded and the
    // write must fail.
    draft.text = "无法保存的字符😀";
    EXPECT_EQ(draft.name, "2026043期优选单-9");
    EXPECT_FALSE(WriteSlip(draft));
    // A placeholder left behind would block number 9 and look like a slip without content.
    EXPECT_FALSE(fs::exists(draft.path));
}

TEST(SlipFiles, EmptyAndFullSlipsStillGetTheirLayout) {
    const std::string empty = CompleteSlipText(kHeader, "形态", "项目", {});
    EXPECT_NE(empty.find("投注金额：0注×2元/注=0元\r\n"), std::string::npos);
    EXPECT_TRUE(
        empty.ends_with("制单时间：2026/7/4 14:05:03\r\n" + std::string(kSlipSeparator) + "\r\n"));
    // The section begins directly behind the last "=", so it includes the line break of the
    // separator line. That is why the two bytes are cut off below before the lines are measured.
    EXPECT_EQ(SlipCombinationSection(empty), "\r\n");

    // There are C(15,5) = 3003 combinations, and the indices 0 to 3002 fit in 16 bits.
    std::vector<std::uint16_t> all(kCombinationCount);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i);
    const std::string full = CompleteSlipText(kHeader, "形态", "项目", all);
    EXPECT_EQ(SlipBetCount(full), 3003);
    EXPECT_NE(full.find("3003注×2元/注=6006元"), std::string::npos);
    // 3003 lines, an empty line after every fifth: 600 of them.
    const std::string_view lines = SlipCombinationSection(full).substr(2);
    // A line is five times "NN " plus the line end, 15 + 2 = 17 bytes, and an empty line is 2
    // bytes: 51051 + 1200 = 52251. The last three lines form no full group of five, so no empty
    // line follows them.
    EXPECT_EQ(lines.size(), 3003u * 17 + 600u * 2);
    EXPECT_TRUE(lines.starts_with("01 02 03 04 05 \r\n"));
    EXPECT_TRUE(lines.ends_with("11 12 13 14 15 \r\n"));
}

TEST(SlipFiles, AnOptimisedSlipListsItsSources) {
    const std::string text = OptimisedSlipText(
        kHeader, {"2026043期连号状态→100", "2026043期自选单-1"}, 30, 1, 2, {0, 1});
    const std::string expected =
        "华东15选5优选单\r\n" + std::string(kSlipSeparator) +
        "\r\n投注彩种：华东15选5\r\n投注期号：第2026043期\r\n"
        "投注项目：2个组合项目1-2，分别为：\r\n▲连号状态→100\r\n▲自选单-1\r\n"
        "总计需投：30注×2元/注=60元\r\n实际投注：2注×2元/注=4元\r\n投单制作：张三\r\n"
        "技术支持：华东15选5遥峰数谱\r\n制单时间：2026/7/4 14:05:03\r\n" +
        std::string(kSlipSeparator) + "\r\n01 02 03 04 05 \r\n01 02 03 04 06 \r\n";
    // The sources lose their period in the list, as the header already gives it. The 30 bets are
    // the total handed in, while the 2 actual bets match the two indices.
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(IsOptimisedSlip(text));
    EXPECT_EQ(SlipBetCount(text), 0);  // no 投注金额 line
}

TEST(SlipFiles, ReadersFindBetsCombinationsAndPeriod) {
    const std::string text = GbkToUtf8(Fixture("complete_slip.t")).value_or("");
    EXPECT_EQ(SlipBetCount(text), 24);
    EXPECT_EQ(SlipBetCount("投注金额：-72026注"), 0);  // a hand-edited negative amount
    // The lines are found from the separator on, so a reader has to expect the leading line break.
    EXPECT_TRUE(SlipCombinationSection(text).starts_with("\r\n03 06 09 10 11 \r\n"));
    EXPECT_FALSE(IsOptimisedSlip(text));
    // The period stands at the front of the name, so it can be told from a list entry without
    // opening the file.
    EXPECT_EQ(SlipPeriod("2026043期除三分布●●●○○→000##"), "2026043");
}

TEST(SlipFiles, MadeAtIsWrittenYearFirst) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* text;
    } cases[] = {
        {2026, 12, 16, 18, 26, 57, "2026/12/16 18:26:57"},
        {2026, 7, 4, 8, 5, 3, "2026/7/4 8:05:03"},
        {2027, 1, 1, 0, 0, 0, "2027/1/1 0:00:00"},
    };
    for (const auto& c : cases) {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so July 2026 is stored as 126 and 6.
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        // A negative value lets mktime find out whether summer time applies. mktime reads the
        // fields as local time and the tested function writes local time, so the expected text
        // does not depend on the machine's time zone.
        local.tm_isdst = -1;
        const SlipTime time = std::chrono::system_clock::from_time_t(std::mktime(&local));
        // Month, day and hour have no leading zero, but minutes and seconds always have two
        // digits, as in 8:05:03.
        EXPECT_EQ(LocalDateTimeText(time), c.text);
    }
}

// Slips made before the date was written year first read as they did: no reader takes the
// time apart.
TEST(SlipFiles, SlipsWithAnOlderTimeTextReadTheSame) {
    const std::string text = GbkToUtf8(Fixture("complete_slip.t")).value_or("");
    std::string older = text;
    const std::string madeAt = "制单时间：2026/7/4 14:05:03";
    // If the fixture's time text ever changes, the test stops here; the replace below would
    // otherwise be called with npos and throw.
    ASSERT_NE(older.find(madeAt), std::string::npos);
    older.replace(older.find(madeAt), madeAt.size(), "制单时间：07/04/26 14:05:03");
    EXPECT_EQ(SlipBetCount(older), SlipBetCount(text));
    EXPECT_EQ(SlipCombinationSection(older), SlipCombinationSection(text));
    EXPECT_EQ(IsOptimisedSlip(older), IsOptimisedSlip(text));
    // The draw is the slip's own first line. A first prize is therefore certain, and the
    // comparisons below can't pass merely because nothing was found.
    const NumberMask draw = CandidateOf("03 06 09 10 11 ")->mask;
    const PrizeCheck now = CheckPrizes(text, draw);
    const PrizeCheck before = CheckPrizes(older, draw);
    EXPECT_EQ(before.firstPrizes, 1);
    EXPECT_EQ(before.lines, now.lines);
    EXPECT_EQ(before.fourHits, now.fourHits);
    // Only the checked sections are compared, because the full texts differ in the time line by
    // design.
    EXPECT_EQ(CheckedSection(before), CheckedSection(now));
}

TEST(SlipFiles, NextPeriodFollowsTheNewestDrawWithinTheYear) {
    struct Case {
        History history;
        int year;
        const char* next;
    };
    const Case cases[] = {
        {HistoryEndingAt(2026, 41), 2026, "2026042"},
        {HistoryEndingAt(2025, 84), 2026, "2026001"},  // a new year
        {HistoryEndingAt(2026, 41), 2027, "2027001"},
        {History{}, 2026, "2026001"},
    };
    // The sequence goes up by one when the newest draw belongs to the given year, 41 to 042. With
    // a draw from another year, or with no draws, it starts at 001.
    for (const Case& c : cases) EXPECT_EQ(NextPeriod(c.history, c.year), c.next);
}

TEST(SlipFiles, NamesStayInsideTheSlipFolder) {
    const fs::path app = "/app";
    // Separators and dot names could lead to another folder. A "|" or a line break would also
    // split a name in the slip list, which is stored as one line with "|" between the names.
    for (const char* refused : {"", ".", "..", "2026043期a/b", "..\\x", "a|b", "a\r\nb"}) {
        const SlipFileName file = SlipFileOf(app, refused);
        ASSERT_FALSE(file) << refused;
        EXPECT_NE(file.refusal->reason.find("不能用作文件名"), std::string::npos);
    }
    const SlipFileName file = SlipFileOf(app, "2026043期胆2拖4→03 07 -01 09 12 15 ");
    ASSERT_TRUE(file);
    EXPECT_EQ(file.path.parent_path(), SlipFolder(app));
    // The item's trailing blank is part of the name and stays in front of the extension; trimming
    // it would make the list entry and the file disagree.
    EXPECT_EQ(file.path.filename().string(), "2026043期胆2拖4→03 07 -01 09 12 15 .t");

    // A row whose item would lead out of the folder makes no file at all.
    testing_support::ScratchFolder folder("hd_slips");
    const SlipDraft draft = CompleteSlipDraft(folder.path(), kHeader, "形态", "../../x", 0);
    EXPECT_FALSE(draft);
    EXPECT_FALSE(WriteSlip(draft));
    // The refusal comes before any file work, so not even the data folder is created.
    EXPECT_FALSE(fs::exists(folder / "data"));
}

TEST(OwnPick, WhichPicksMakeASlipAndHowManyLines) {
    struct Case {
        std::vector<int> bankers;
        std::vector<int> drags;
        bool made;
        std::int64_t bets;
    };
    // The counts are C(5,5) = 1, C(6,4) = 15 and C(14,4) = 1001. All fifteen numbers are refused
    // when there is no banker, but accepted once one of them is a banker.
    const Case cases[] = {
        {{}, {1, 2, 3, 4, 5}, true, 1},
        {{1, 2, 3, 4, 5}, {6, 7}, true, 1},  // five bankers: their one line
        {{1}, {2, 3, 4, 5, 6, 7}, true, 15},
        {{}, {1, 2, 3, 4}, false, 0},            // fewer than five numbers
        {{1, 2, 3, 4, 5, 6}, {7, 8}, false, 0},  // six bankers
        {{}, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, false, 0},  // the whole field
        {{1}, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, true, 1001},
    };
    for (const Case& c : cases) {
        const OwnPick pick{c.bankers, c.drags};
        EXPECT_EQ(!OwnPickRefusal(pick), c.made);
        const std::vector<std::string> lines = OwnPickLines(pick);
        // A refused pick also yields no lines, so the two functions agree even when a caller skips
        // the refusal.
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), c.bets);
        for (const std::string& line : lines) {
            const auto candidate = CandidateOf(line);
            ASSERT_TRUE(candidate) << line;
            // Writing the line again from its index gives ascending numbers. Equality thus shows
            // that the line was already ascending, even for drags entered from 15 downwards.
            EXPECT_EQ(ComboLineOf(candidate->index), line);  // ascending
        }
    }
    EXPECT_EQ(OwnPickLines({{1, 2, 3, 4, 5}, {6, 7}}), std::vector<std::string>{"01 02 03 04 05 "});
    EXPECT_EQ(MergeBankers("09 02 ", "12 01 05 "), "01 02 05 09 12 ");
}

TEST(OwnPick, PanelAndTypedListsGiveTheSamePick) {
    BallPanelState panel = ParseBallPanel("", "");
    // Every ball is cleared first, so the ten positions not set below can't slip into the pick.
    for (auto& state : panel.states) state = BallState::Unselected;
    // Temperature order: the panel shows 12 01 09 05 02 at positions 1..5.
    const char* numbers[] = {"12", "01", "09", "05", "02"};
    for (std::size_t p = 0; p < 5; ++p) panel.numbers[p] = numbers[p];
    panel.states[0] = panel.states[1] = panel.states[3] = BallState::Drag;
    panel.states[2] = panel.states[4] = BallState::Banker;
    // The pick follows the panel positions and not the values: the bankers at positions 3 and 5
    // read 09 02, the drags at 1, 2 and 4 read 12 01 05.
    const OwnPick pick = OwnPickFromPanel(panel);
    EXPECT_EQ(pick.BankerText(), "09 02 ");
    EXPECT_EQ(pick.DragText(), "12 01 05 ");

    const OwnPickReading typed = OwnPickFromLists("09 02 ", "12 01 05 ");
    ASSERT_TRUE(typed.pick);
    EXPECT_EQ(typed.pick->bankers, pick.bankers);
    EXPECT_EQ(typed.pick->drags, pick.drags);
    for (const auto& [bankers, drags] : std::vector<std::pair<const char*, const char*>>{
             {"09 02", "12 "}, {"", "16 01 "}, {"01 ", "01 02 "}, {"", "1 2 3 "}}) {
        // A bad pair must give no pick and also a refusal to show, so a caller can rely on either
        // of the two.
        const OwnPickReading bad = OwnPickFromLists(bankers, drags);
        EXPECT_FALSE(bad.pick) << bankers << "|" << drags;
        EXPECT_TRUE(bad.refusal);
    }
}

}  // namespace
}  // namespace hd
