#include "store/history.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/draw_years.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

constexpr int kThisYear = 2026;  // the year of "today" for the checks of a new draw

std::vector<std::string> Periods(const History& h) {
    std::vector<std::string> out;
    for (const auto& d : h.draws) out.push_back(d.PeriodText());
    return out;
}

TEST(HistoryLoader, NumbersDrawsByPlaceWithinTheYear) {
    auto load = ParseHistoryBody("2026=01020304050607080910");
    EXPECT_EQ(Periods(load.history), (std::vector<std::string>{"2026001", "2026002"}));
    EXPECT_TRUE(load.problems.empty());
    const Draw& second = load.history[1];
    EXPECT_EQ(second.NumberText(), "06 07 08 09 10");
    EXPECT_EQ(second.ComboLine(), "06 07 08 09 10 ");
    EXPECT_EQ(second.mask, 0b0000001111100000);

    // Extra digits after whole draws are ignored.
    load = ParseHistoryBody("2026=0102030405060708091011121");
    EXPECT_EQ(load.history.size(), 2u);

    // Several years, oldest first; a line shorter than one draw adds nothing.
    load = ParseHistoryBody("2025=1112131415\r\n2026=\r\n2027=0105071114");
    EXPECT_EQ(Periods(load.history), (std::vector<std::string>{"2025001", "2027001"}));
    EXPECT_TRUE(load.problems.empty());
}

TEST(HistoryLoader, KeepsStoredOrderAndDerivesSortedNumbers) {
    auto load = ParseHistoryBody("2026=0701120309");
    ASSERT_EQ(load.history.size(), 1u);
    const Draw& d = load.history[0];
    EXPECT_EQ(d.NumberText(), "07 01 12 03 09");
    EXPECT_EQ(d.ComboLine(), "01 03 07 09 12 ");
    EXPECT_EQ(d.Record().numbers[0], "07");
}

TEST(HistoryLoader, StopsAYearAtAMalformedDrawAndReportsIt) {
    struct Case {
        const char* body;
        std::size_t loaded;
    };
    const Case cases[] = {
        {"2026=0102030405"
         "0102031605"
         "0607080910",
         1},  // 16 out of range
        {"2026=0102030405"
         "0102030400"
         "0607080910",
         1},  // 00 out of range
        {"2026=0102030405"
         "0102020405"
         "0607080910",
         1},  // repeated number
        {"2026=0102030405"
         "01020x0405",
         1},                                        // not a digit
        {"2026=0102031605\r\n2027=0102030405", 1},  // next year still loads
        {"20x6=0102030405\r\n2027=0102030405", 1},  // key that is no year
    };
    for (const auto& c : cases) {
        auto load = ParseHistoryBody(c.body);
        EXPECT_EQ(load.history.size(), c.loaded) << c.body;
        EXPECT_EQ(load.problems.size(), 1u) << c.body;
    }
}

TEST(NextPeriod, IsNewestPlusOneWithoutYearRollover) {
    History h;
    EXPECT_EQ(NextPeriodText(h), "");
    h.draws.push_back(Draw::Make(2026, 41, {1, 2, 3, 4, 5}));
    EXPECT_EQ(NextPeriodText(h), "2026042");
}

TEST(ManualEntry, AcceptsOnlyWellFormedNextDraws) {
    History h;
    h.draws.push_back(Draw::Make(2026, 41, {1, 2, 3, 4, 5}));
    using O = ManualEntry::Outcome;
    struct Case {
        const char* answer;
        O outcome;
    };
    const Case cases[] = {
        {"2026042 07 01 12 03 09 ", O::Accepted},
        {"2027001 01 02 03 04 05 ", O::Accepted},  // first draw of a later year
        {"", O::Cancelled},
        {"2026042 07 01 12 03 09", O::Accepted},   // no blank after the last number
        {"2026042 07 01 12 03 09  ", O::Refused},  // two
        {"2026042 07 01 12 03 0", O::Refused},
        {"2026042 07 01 12 03 09 9", O::Refused},
        {"2026042 07 01 12 03 09x", O::Refused},
        {" 2026042 07 01 12 03 09", O::Refused},
        {"2026042 7 01 12 03 09 ", O::Refused},
        {"2026042 07 01 12 03 16 ", O::Refused},  // out of range
        {"2026042 00 01 12 03 09 ", O::Refused},
        {"2026042 07 01 12 07 09 ", O::Refused},  // repeated
        {"2026043 07 01 12 03 09 ", O::Refused},  // skips a period
        {"2026041 07 01 12 03 09 ", O::Refused},  // repeats the newest
        {"2027002 07 01 12 03 09 ", O::Refused},  // later year but not its first draw
        {"2025001 07 01 12 03 09 ", O::Refused},  // earlier year
        {"2026042,07,01,12,03,09,", O::Refused},
        {"202604２ 07 01 12 03 09 ", O::Refused},  // wide digit
    };
    for (const auto& c : cases) {
        auto entry = CheckManualEntry(c.answer, h, kThisYear);
        EXPECT_EQ(entry.outcome, c.outcome) << c.answer;
        EXPECT_EQ(entry.message.empty(), c.outcome != O::Refused) << c.answer;
    }
    for (const char* answer : {"2026042 07 01 12 03 09 ", "2026042 07 01 12 03 09"}) {
        auto ok = CheckManualEntry(answer, h, kThisYear);
        EXPECT_EQ(ok.draw.NumberText(), "01 03 07 09 12") << answer;  // stored ascending
        EXPECT_EQ(ok.draw.PeriodText(), "2026042") << answer;
    }
    EXPECT_EQ(CheckManualEntry("2026042 07 01 12 03", h, kThisYear).message,
              "输入格式不正确：应为7位期号，后接5个两位号码，以空格分隔，"
              "例如“2026001 01 02 03 04 05”。未作任何改动。");

    // On an empty history only the first draw of a year can start it.
    EXPECT_EQ(CheckManualEntry("2026001 01 02 03 04 05 ", History{}, kThisYear).outcome,
              O::Accepted);
    EXPECT_EQ(CheckManualEntry("2026005 01 02 03 04 05 ", History{}, kThisYear).outcome,
              O::Refused);
}

// A new draw's year lies between the game's first year and next year, or is one the history
// holds already; anything else would stand in front of every real draw after it.
TEST(ManualEntry, ANewDrawsYearIsPlausibleOrHeldAlready) {
    const History empty;
    const History current = {{Draw::Make(2026, 41, {1, 2, 3, 4, 5})}};
    const History future = {{Draw::Make(2119, 84, {1, 2, 3, 4, 5})}};  // generated
    const History early = {{Draw::Make(1998, 5, {1, 2, 3, 4, 5})}};    // generated
    const struct {
        const History& history;
        const char* answer;
        int thisYear;
        const char* refusal;  // "" when accepted
    } cases[] = {
        {current, "2027001 01 02 03 04 05 ", kThisYear, ""},  // next year, a clock behind
        {current, "2028001 01 02 03 04 05 ", kThisYear,
         "期号不对：2028001期的年份应在2000年至2027年之间。未作任何改动。"},
        {current, "3017001 01 02 03 04 05 ", kThisYear,
         "期号不对：3017001期的年份应在2000年至2027年之间。未作任何改动。"},
        {current, "9999001 01 02 03 04 05 ", kThisYear, "9999001期的年份应在2000年至2027年"},
        {current, "2028001 01 02 03 04 05 ", 2027, ""},  // a year later, the same draw is fine
        {empty, "0000001 01 02 03 04 05 ", kThisYear,
         "期号不对：0000001期的年份应在2000年至2027年之间。未作任何改动。"},
        {empty, "1999001 01 02 03 04 05 ", kThisYear, "1999001期的年份应在2000年至2027年"},
        {empty, "2000001 01 02 03 04 05 ", kThisYear, ""},
        {empty, "2027001 01 02 03 04 05 ", kThisYear, ""},
        {empty, "2000001 01 02 03 04 05 ", 1990, ""},  // a clock years behind
        {future, "2119085 01 02 03 04 05 ", kThisYear, ""},
        {future, "2120001 01 02 03 04 05 ", kThisYear, "2120001期的年份应在2000年至2027年"},
        {early, "1998006 01 02 03 04 05 ", kThisYear, ""},
        {early, "1999001 01 02 03 04 05 ", kThisYear, "1999001期的年份应在2000年至2027年"},
        {early, "2000001 01 02 03 04 05 ", kThisYear, ""},
    };
    for (const auto& c : cases) {
        const ManualEntry entry = CheckManualEntry(c.answer, c.history, c.thisYear);
        if (*c.refusal == '\0') {
            EXPECT_EQ(entry.outcome, ManualEntry::Outcome::Accepted) << c.answer << entry.message;
        } else {
            EXPECT_EQ(entry.outcome, ManualEntry::Outcome::Refused) << c.answer;
            EXPECT_NE(entry.message.find(c.refusal), std::string::npos) << entry.message;
        }
    }
}

TEST(PlausibleYears, HeldYearsOutsideTheRangeAreFoundWhereverTheyStand) {
    History history;
    for (int year : {1998, 2026, 2119})
        history.draws.push_back(Draw::Make(year, 1, {1, 2, 3, 4, 5}));
    const PlausibleYears years(history, kThisYear);
    for (const char* held : {"1998002", "2119002", "2010001", "2027001"}) {
        EXPECT_FALSE(years.YearRefusal(held)) << held;
    }
    for (const char* other : {"1999001", "2028001", "2118001", "0000001"}) {
        EXPECT_TRUE(years.YearRefusal(other)) << other;
    }
}

class StoreFile : public ::testing::Test {
  protected:
    testing_support::ScratchFolder scratch_{"hd_store"};
    const fs::path store_ = scratch_ / "hd15x5data.h";
};

TEST_F(StoreFile, AppendedDrawsReloadWithTheirPeriods) {
    ASSERT_TRUE(WriteTextFile(store_, "[h]\r\n2026=0102030405\r\n"));
    auto h = LoadHistoryStore(store_).history;
    auto entry = CheckManualEntry("2026002 15 01 12 03 09 ", h, kThisYear);
    ASSERT_EQ(entry.outcome, ManualEntry::Outcome::Accepted);
    ASSERT_TRUE(AppendDrawToStore(store_, entry.draw));
    EXPECT_EQ(ReadIniKey("h", "2026", store_), "01020304050103091215");

    h = LoadHistoryStore(store_).history;
    entry = CheckManualEntry("2027001 02 04 06 08 10 ", h, kThisYear);
    ASSERT_TRUE(AppendDrawToStore(store_, entry.draw));
    EXPECT_EQ(ReadWholeFile(store_), "[h]\r\n2026=01020304050103091215\r\n2027=0204060810\r\n");
    EXPECT_EQ(Periods(LoadHistoryStore(store_).history),
              (std::vector<std::string>{"2026001", "2026002", "2027001"}));
}

TEST_F(StoreFile, AppendIsRefusedWhereLoaderAndWriterSeeTheYearDifferently) {
    // The loader takes a year from any line's first four characters; the writer knows only the
    // first "YYYY=" key. Appending to such a year would give the new draw another period.
    const char* stores[] = {
        "[h]\r\n2026o0102030405\r\n",                     // no "=" after the year
        "[h]\r\n2026=0102030405\r\n2026=0607080910\r\n",  // the year twice
        "x=[h]\r\n2026=0102030405\r\n",                   // the header inside a line
        // A blank line ends the section for the writer but not for the loader: the writer
        // would start a second 2026 line before it, and the draws would load twice.
        "[h]\r\n2025=0102030405\r\n\r\n2026=0102030405\r\n",
    };
    for (const char* text : stores) {
        ASSERT_TRUE(WriteTextFile(store_, text));
        const auto h = LoadHistoryStore(store_).history;
        const auto entry = CheckManualEntry(NextPeriodText(h) + " 01 03 05 07 09 ", h, kThisYear);
        ASSERT_EQ(entry.outcome, ManualEntry::Outcome::Accepted) << text;
        const WriteResult result = AppendDrawToStore(store_, entry.draw);
        EXPECT_FALSE(result) << text;
        EXPECT_NE(result.error.find("未作任何改动"), std::string::npos) << result.error;
        EXPECT_EQ(ReadWholeFile(store_), text);
    }
}

TEST_F(StoreFile, AppendTakesTheStoreAsItIsNowNotAsItWasRead) {
    // This program read draw 1; another one has stored draw 2 since. What each append makes of
    // the draws it brings:
    const std::string before = "[h]\r\n2026=01020304050607080910\r\n";
    const Draw second = Draw::Make(2026, 2, {6, 7, 8, 9, 10});
    const Draw secondOther = Draw::Make(2026, 2, {1, 3, 5, 7, 9});
    const Draw third = Draw::Make(2026, 3, {11, 12, 13, 14, 15});
    const Draw fourth = Draw::Make(2026, 4, {2, 4, 6, 8, 10});
    struct Case {
        const char* what;
        std::vector<Draw> draws;
        AlreadyStored rule;
        const char* refusal;  // nullptr: stored, and the store ends as `after`
        const char* after;
    };
    const Case cases[] = {
        {"typed draw of a period stored meanwhile",
         {secondOther},
         AlreadyStored::Refuse,
         "期号不对：应为2026003期",
         nullptr},
        {"the very same typed draw",
         {second},
         AlreadyStored::Refuse,
         "2026002期已在开奖数据中",
         nullptr},
        {"update that brings the stored draw and a new one",
         {second, third},
         AlreadyStored::Skip,
         nullptr,
         "010203040506070809101112131415"},
        {"update whose draw differs from the stored one",
         {secondOther, third},
         AlreadyStored::Skip,
         "2026002期已存为06 07 08 09 10，与01 03 05 07 09不同",
         nullptr},
        {"update with nothing new left",
         {second},
         AlreadyStored::Skip,
         nullptr,
         "01020304050607080910"},
        {"a gap after the stored draws", {fourth}, AlreadyStored::Skip, "应为2026003期", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteTextFile(store_, before));
        const WriteResult result = AppendDrawsToStore(store_, c.draws, c.rule);
        if (c.refusal) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(c.refusal), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("未作任何改动"), std::string::npos) << result.error;
            EXPECT_EQ(ReadWholeFile(store_), before);
        } else {
            EXPECT_TRUE(result) << result.error;
            EXPECT_EQ(ReadIniKey("h", "2026", store_), c.after);
        }
    }
}

TEST_F(StoreFile, MissingOrEmptyStoreGivesEmptyHistory) {
    EXPECT_TRUE(LoadHistoryStore(store_).history.empty());
    ASSERT_TRUE(WriteTextFile(store_, ""));
    EXPECT_TRUE(LoadHistoryStore(store_).history.empty());
}

TEST_F(StoreFile, GeneratedHistoryRoundTrips) {
    const History h = GenerateHistory(500, 7);
    ASSERT_TRUE(WriteHistoryStore(store_, h));
    const auto load = LoadHistoryStore(store_);
    EXPECT_TRUE(load.problems.empty());
    ASSERT_EQ(load.history.size(), h.size());
    for (std::size_t i = 0; i < h.size(); ++i) {
        EXPECT_EQ(load.history[i].PeriodText(), h[i].PeriodText());
        EXPECT_EQ(load.history[i].mask, h[i].mask);
    }
    EXPECT_EQ(GenerateHistory(500, 7).newest().mask, h.newest().mask);  // fixed seed
}

// A sample is the game as drawn: one draw a day at most, the newest today, as many years back
// as the draws need, each year numbered from 001 as the store numbers it; the numbers are those
// of the generated history of the same seed.
TEST(SampleHistory, OneDrawADayEndingToday) {
    const struct {
        CalendarDay today;
        std::size_t count;
        const char* first;
        const char* newest;
    } cases[] = {
        {{2026, 123}, 1, "2026001", "2026001"},
        {{2026, 123}, 123, "2026001", "2026123"},
        {{2026, 123}, 124, "2025001", "2026123"},
        {{2025, 1}, 368, "2023001", "2025001"},  // 2024 has 366 days
        {{2026, 200}, 10000, "1999001", "2026200"},
        {{2026, 1}, kMaxSampleDraws, "1752001", "2026001"},  // still four digits for the year
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newest);
        const History sample = SampleHistory(c.count, 11, c.today);
        ASSERT_EQ(sample.size(), c.count);
        EXPECT_EQ(sample[0].PeriodText(), c.first);
        EXPECT_EQ(sample.newest().PeriodText(), c.newest);
        const History numbers = GenerateHistory(c.count, 11);
        for (std::size_t i = 0; i < sample.size(); ++i) {
            ASSERT_EQ(sample[i].balls, numbers[i].balls) << i;
            if (i == 0) continue;
            // A year ends full, but for the first one; the next one starts at 001.
            const Draw& before = sample[i - 1];
            const Draw& draw = sample[i];
            const bool nextDay = draw.year == before.year && draw.sequence == before.sequence + 1;
            const int days = IsLeapYear(before.year) ? 366 : 365;
            const bool yearFull = before.sequence == days || before.year == sample[0].year;
            const bool newYear = draw.year == before.year + 1 && draw.sequence == 1 && yearFull;
            ASSERT_TRUE(nextDay || newYear) << before.PeriodText() << " " << draw.PeriodText();
            ASSERT_LE(draw.sequence, IsLeapYear(draw.year) ? 366 : 365);
        }
    }
    // Written and read back, the periods stay.
    testing_support::ScratchFolder scratch("hd_sample");
    const History sample = SampleHistory(1000, 4, {2026, 45});
    ASSERT_TRUE(WriteHistoryStore(scratch / "hd15x5data.h", sample));
    EXPECT_EQ(Periods(LoadHistoryStore(scratch / "hd15x5data.h").history), Periods(sample));
}

TEST(SampleHistory, LeapYears) {
    for (int year : {2000, 2024, 2028}) EXPECT_TRUE(IsLeapYear(year)) << year;
    for (int year : {1900, 2023, 2100}) EXPECT_FALSE(IsLeapYear(year)) << year;
}

}  // namespace
}  // namespace hd
