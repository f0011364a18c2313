/*
 * Runs the whole update against a local results site and a store file in a scratch folder. Request
 * writes the starting store and describes the update; UpdateResultsStore then fetches one page per
 * year, from the year of the newest stored draw up to thisYear, and adds what is new. The tests
 * compare the reported outcome with the store read back from disk and, where it matters, with the
 * pages asked for. A problem in one year ends the update, but what was stored before it stays.
 */
#include "net/results_update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "store/file_names.h"
#include "store/sample_history.h"
#include "test_support/results_pages.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::CannedResponse;
using testing_support::ResultsPageHtml;
using testing_support::ResultsSite;
using testing_support::YearDraws;

std::vector<std::string> Periods(const std::vector<Draw>& draws) {
    std::vector<std::string> periods;
    for (const Draw& draw : draws) periods.push_back(draw.PeriodText());
    return periods;
}

// Gives each test its own folder, store and site. Request replaces the store, so a test can call
// it again to start over from other draws.
class ResultsUpdateTest : public ::testing::Test {
  protected:
    // A store holding these draws, and the request that updates it from the site.
    ResultsUpdateRequest Request(const std::vector<Draw>& stored, int thisYear) {
        History history;
        history.draws = stored;
        std::filesystem::create_directories(store_.parent_path());
        EXPECT_TRUE(WriteHistoryStore(store_, history));
        ResultsUpdateRequest request;
        request.appDir = folder_.path();
        // Left unset for an empty store, where back() would have no element to return. The update
        // then begins with the year before thisYear.
        if (!stored.empty()) request.newest = stored.back();
        request.site = site_.Site();
        request.thisYear = thisYear;
        // Bounds the tests with a stalling page, which would otherwise wait for the default limit.
        request.limits.timeLimitSeconds = 2;
        return request;
    }
    History Stored() const {
        // Reads the file anew, so the tests see what was written and not what the outcome claims.
        const HistoryLoad load = LoadHistoryStore(store_);
        EXPECT_TRUE(load.problems.empty());
        return load.history;
    }
    // A file that cannot be read gives an empty text here.
    std::string StoreBytes() const { return ReadFileBytes(store_).value_or(""); }

    // Must stay above store_: members are initialized in the order they are declared, and store_
    // is built from this folder's path.
    testing_support::ScratchFolder folder_{"hd_results"};
    std::filesystem::path store_ = files::In(folder_.path(), files::kHistoryStore);
    ResultsSite site_;
};

TEST_F(ResultsUpdateTest, YearBoundaryTakesTheRestOfLastYearThenThisYear) {
    const auto year2025 = YearDraws(2025, 1, 360);
    const auto year2026 = YearDraws(2026, 1, 3, 11);
    site_.SetYear(2025, year2025);
    site_.SetYear(2026, year2026);
    // The newest stored draw is 2025358, so the page of 2025 has two draws left to give, and with
    // the three of 2026 the store grows from 358 to 363.
    const std::vector<Draw> stored(year2025.begin(), year2025.begin() + 358);

    const auto outcome = UpdateResultsStore(Request(stored, 2026));
    EXPECT_TRUE(outcome.problems.empty());
    EXPECT_THAT(Periods(outcome.added),
                ElementsAre("2025359", "2025360", "2026001", "2026002", "2026003"));
    const History after = Stored();
    ASSERT_EQ(after.size(), 363u);
    // Index 358 is the first draw added, 2025359; it must follow directly on the stored ones.
    EXPECT_EQ(after.draws[358].ComboLine(), year2025[358].ComboLine());
    EXPECT_EQ(after.newest().ComboLine(), year2026[2].ComboLine());

    const auto requests = site_.server().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target,
              "/lotto/pc_zst/index?lottoType=hd15x5&actionType=hzzs&type=50&year=2025&dpc=1");
    EXPECT_THAT(requests[1].target, HasSubstr("year=2026&dpc=1"));

    // Nothing new the second time, and the store is left alone.
    const std::string bytes = StoreBytes();
    // Request writes the store again from the same draws, so the comparison of bytes also relies
    // on equal draws being written as equal bytes.
    ResultsUpdateRequest again = Request(after.draws, 2026);
    EXPECT_TRUE(UpdateResultsStore(again).added.empty());
    EXPECT_EQ(StoreBytes(), bytes);
}

TEST_F(ResultsUpdateTest, NumbersAreStoredAscendingWhateverThePageOrder) {
    // An empty history starts with 2025, so that year needs a page. An empty one adds nothing and
    // lets the update go on to 2026, whereas a missing one would end it.
    site_.SetYear(2025, CannedResponse::Page(""));
    // The numbers 15 03 07 01 11 are sorted before they are stored. A colon separates as well as
    // the bar used elsewhere.
    site_.SetYear(2026, CannedResponse::Page("cpdata 2026001:1503070111 2026002:0201030405"));
    const auto outcome = UpdateResultsStore(Request({}, 2026));
    ASSERT_EQ(outcome.added.size(), 2u);
    EXPECT_EQ(Stored().draws[0].NumberText(), "01 03 07 11 15");
}

TEST_F(ResultsUpdateTest, AnEmptyHistoryStartsWithLastYear) {
    site_.SetYear(2025, YearDraws(2025, 1, 2));
    site_.SetYear(2026, YearDraws(2026, 1, 1));
    const auto outcome = UpdateResultsStore(Request({}, 2026));
    EXPECT_THAT(Periods(outcome.added), ElementsAre("2025001", "2025002", "2026001"));
}

TEST_F(ResultsUpdateTest, AGapStopsTheYearAtTheGap) {
    auto draws = YearDraws(2026, 1, 8);
    draws.erase(draws.begin() + 5);  // 2026006 missing
    site_.SetYear(2025, CannedResponse::Page(""));
    site_.SetYear(2026, draws);
    const auto outcome = UpdateResultsStore(Request({}, 2026));
    // 2026001 to 2026005 are taken. 007 and 008 lie behind the gap and are left out without a
    // problem being reported, for a gap looks the same as the end of the draws published so far.
    EXPECT_EQ(outcome.added.size(), 5u);
    EXPECT_TRUE(outcome.problems.empty());
}

TEST_F(ResultsUpdateTest, ABadDrawStoresTheDrawsBeforeItAndEndsTheUpdate) {
    const auto good = YearDraws(2025, 1, 3);
    struct Case {
        std::string page;
        // Draws kept in total. The good draws of 2026 served below do not count towards it,
        // because a bad draw in 2025 also keeps the next year from being taken.
        std::size_t stored;
        std::string problem;
    } cases[] = {
        {ResultsPageHtml(good) + "2025004|0102030416", 3,
         "第2025004期“0102030416”有误：号码必须是01到15"},
        {ResultsPageHtml(good) + "2025004|0102030401", 3, "五个号码不能重复"},
        {ResultsPageHtml(good) + "2025004|01020304", 3, "号码不是五个两位数字"},
        // No separator: read one character late, which the check refuses.
        {ResultsPageHtml(good, ""), 0, "第2025001期“"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        site_.SetYear(2025, CannedResponse::Page(c.page));
        site_.SetYear(2026, YearDraws(2026, 1, 2));
        const auto outcome = UpdateResultsStore(Request({}, 2026));
        EXPECT_EQ(outcome.added.size(), c.stored);
        EXPECT_EQ(Stored().size(), c.stored);
        ASSERT_EQ(outcome.problems.size(), 1u);
        EXPECT_THAT(outcome.problems[0], HasSubstr(c.problem));
        EXPECT_THAT(outcome.problems[0], HasSubstr("该期及以后各期未取用"));
    }
}

// A page's draw of a year before the game's first one is refused like a wrong number, unless
// the history holds that year already (a generated history).
TEST_F(ResultsUpdateTest, APageDrawOfAnImplausibleYearEndsTheUpdate) {
    const struct {
        std::vector<Draw> stored;
        std::vector<std::string> added;
        std::string problem;  // "" for none
    } cases[] = {
        {YearDraws(1998, 1, 5), {"1998006", "1998007"}, "1999年：网页上第1999001期“"},
        {YearDraws(2026, 1, 3), {"2026004", "2026005"}, ""},
    };
    site_.SetYear(1998, YearDraws(1998, 1, 7));
    site_.SetYear(1999, YearDraws(1999, 1, 2));
    site_.SetYear(2026, YearDraws(2026, 1, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.front().PeriodText());
        // The store is written afresh for each row, so the draws added by the first do not reach
        // the second. In the first row 1998 is accepted because the history holds it, and 1999001
        // ends the update before the years after it are asked for.
        const auto outcome = UpdateResultsStore(Request(c.stored, 2026));
        EXPECT_EQ(Periods(outcome.added), c.added);
        EXPECT_EQ(Stored().size(), c.stored.size() + c.added.size());
        if (c.problem.empty()) {
            EXPECT_TRUE(outcome.problems.empty());
            continue;
        }
        ASSERT_EQ(outcome.problems.size(), 1u);
        EXPECT_THAT(outcome.problems[0], HasSubstr(c.problem));
        EXPECT_THAT(outcome.problems[0],
                    HasSubstr("”有误：期号不对：1999001期的年份应在2000年至2027年之间。"
                              "该期及以后各期未取用。"));
    }
}

TEST_F(ResultsUpdateTest, AFailedPageChangesNothingForItsYearAndStopsThere) {
    const auto year2025 = YearDraws(2025, 1, 5);
    site_.SetYear(2025, year2025);
    site_.SetYear(2026, CannedResponse::Stalling("x", 0));  // stalls: the time limit ends it
    const std::vector<Draw> stored(year2025.begin(), year2025.begin() + 2);
    // thisYear lies one past the stalling year, so that there is a later page the update could
    // wrongly go on to.
    const auto outcome = UpdateResultsStore(Request(stored, 2027));
    EXPECT_EQ(outcome.added.size(), 3u);
    // The two stored draws and the three new ones of 2025 remain, although the next year failed.
    EXPECT_EQ(Stored().size(), 5u);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_THAT(outcome.problems[0], HasSubstr("year=2026"));
    EXPECT_THAT(outcome.problems[0], HasSubstr("超时"));
    EXPECT_EQ(site_.server().Requests().size(), 2u);  // 2027 was not asked for

    // A missing page (404) is said the same way.
    ResultsSite empty;
    // Empties the store again; the site is then exchanged for one that serves no year.
    ResultsUpdateRequest request = Request({}, 2026);
    request.site = empty.Site();
    const auto missing = UpdateResultsStore(request);
    EXPECT_TRUE(missing.added.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_THAT(missing.problems[0], HasSubstr("HTTP 404"));
}

TEST_F(ResultsUpdateTest, CancelKeepsTheYearsStoredAndStoresNothingOfTheYearFetched) {
    site_.SetYear(2025, YearDraws(2025, 1, 4));
    const std::string page2026 = ResultsPageHtml(YearDraws(2026, 1, 4));
    // Half the page arrives before it stalls. Whatever draws that half holds, none may be stored,
    // since a year is taken only from a complete page.
    site_.SetYear(2026, CannedResponse::Stalling(page2026, page2026.size() / 2));
    std::atomic<bool> stop{false};
    ResultsUpdateProgress progress;
    progress.page = [&](int year, std::uint64_t done, std::uint64_t) {
        // Waits for the first bytes of 2026, by which time 2025 has been fetched and stored.
        if (year == 2026 && done > 0) stop = true;
    };
    progress.cancelled = [&] { return stop.load(); };
    const auto outcome = UpdateResultsStore(Request({}, 2026), progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_THAT(Periods(outcome.added), ElementsAre("2025001", "2025002", "2025003", "2025004"));
    EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(ResultsUpdateTest, AYearGivesAtMost365DrawsAndSaysSo) {
    site_.SetYear(2025, YearDraws(2025, 1, 370));
    site_.SetYear(2026, YearDraws(2026, 1, 1));
    const auto outcome = UpdateResultsStore(Request({}, 2026));
    // Exactly 365 also shows that the one draw of 2026 was not added: going on would have left
    // 2025366 to 2025370 missing in between.
    EXPECT_EQ(outcome.added.size(), 365u);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_THAT(outcome.problems[0], HasSubstr("2025年一次最多取365期"));
}

}  // namespace
}  // namespace hd
