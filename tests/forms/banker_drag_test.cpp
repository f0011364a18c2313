#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "form_test_support.h"
#include "forms/banker_drag_cache.h"
#include "forms/banker_drag_forms.h"
#include "stats/item_scan.h"
#include "stats/run.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "tables/count_tables.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using test::DrawOf;

TEST(BankerDragForms, TheTwentyFourFormsInRunOrder) {
    std::string names;
    for (const BankerDragForm& form : BankerDragForms()) names += form.Name() + " ";
    EXPECT_EQ(names,
              "胆1拖6 胆1拖7 胆1拖8 胆1拖9 胆1拖10 胆1拖11 胆1拖12 胆1拖13 "
              "胆2拖4 胆2拖5 胆2拖6 胆2拖7 胆2拖8 胆2拖9 胆2拖10 胆2拖11 胆2拖12 "
              "胆3拖3 胆3拖6 胆3拖7 胆3拖8 胆3拖9 胆3拖10 胆3拖11 ");
    for (const char* absent : {"胆1拖5", "胆3拖4", "胆3拖5", "胆4拖2"})
        EXPECT_FALSE(BankerDragFormFromName(absent).has_value()) << absent;
    EXPECT_EQ((BankerDragForm{1, 6}.Count()), 15);
    EXPECT_EQ((BankerDragForm{3, 11}.Count()), 55);
    EXPECT_EQ(CandidateCount({3, 6}), 420420);
}

TEST(BankerDragForms, ItemTextsReadBackOnlyWhenWellFormed) {
    const BankerDragForm form{1, 6};
    const BankerDragItem item{MaskOf("01 "), MaskOf("02 03 04 05 06 07 ")};
    EXPECT_EQ(item.Text(), "01 -02 03 04 05 06 07 ");
    EXPECT_TRUE(ParseBankerDragItem(item.Text(), form).has_value());
    for (const char* wrong : {"01 -02 03 04 05 06 ",        // five drags
                              "01 -01 03 04 05 06 07 ",     // a banker among the drags
                              "01 -03 02 04 05 06 07 ",     // not ascending
                              "01 02 -03 04 05 06 07 08 ",  // two bankers
                              "01 02 03 04 05 06 07 ", "", "01 -02 03 04 05 06 07 x"})
        EXPECT_FALSE(ParseBankerDragItem(wrong, form).has_value()) << wrong;
}

TEST(BankerDragForms, CarriesWhenAllBankersAreDrawnAndNothingOutside) {
    const BankerDragItem item{MaskOf("03 08 "), MaskOf("01 02 05 09 12 ")};
    struct Case {
        std::array<std::uint8_t, 5> draw;
        bool carried;
    };
    const Case cases[] = {{{1, 2, 3, 5, 8}, true},
                          {{1, 3, 8, 9, 12}, true},
                          {{1, 2, 3, 5, 9}, false},    // banker 08 missing
                          {{1, 3, 8, 9, 13}, false}};  // 13 is outside
    for (const Case& c : cases) EXPECT_EQ(item.CarriedBy(DrawOf(c.draw).mask), c.carried);
}

TEST(BankerDragForms, CandidateOrderAndTheDrawsListOfCarriedCandidates) {
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<std::size_t> pick(0, 3002);
    for (const BankerDragForm& form : BankerDragForms()) {
        const BankerDragCandidates candidates(form);
        ASSERT_EQ(static_cast<std::int64_t>(candidates.size()), CandidateCount(form));
        // Banker sets vary slowest, each in lexicographic order.
        const std::vector<NumberMask> bankers = BankerSets(form);
        const std::vector<NumberMask> firstDrags = DragSets(form, bankers[0]);
        const std::vector<NumberMask> lastDrags = DragSets(form, bankers.back());
        EXPECT_EQ(candidates.Item(0).Text(), (BankerDragItem{bankers[0], firstDrags[0]}.Text()));
        EXPECT_EQ(candidates.Item(1).Text(), (BankerDragItem{bankers[0], firstDrags[1]}.Text()));
        EXPECT_EQ(candidates.Item(candidates.size() - 1).Text(),
                  (BankerDragItem{bankers.back(), lastDrags.back()}.Text()));
        for (int round = 0; round < 3; ++round) {
            const NumberMask drawn = test::EveryCombination()[pick(rng)].mask;
            std::vector<std::uint32_t> listed;
            candidates.CarriedBy(drawn, listed);
            const std::set<std::uint32_t> fast(listed.begin(), listed.end());
            ASSERT_EQ(fast.size(), listed.size()) << form.Name();
            std::size_t expected = 0;
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                const bool carried = candidates.Item(i).CarriedBy(drawn);
                expected += carried;
                if (carried) {
                    ASSERT_TRUE(fast.contains(static_cast<std::uint32_t>(i))) << form.Name();
                }
            }
            ASSERT_EQ(fast.size(), expected) << form.Name();
        }
    }
}

// Every draw, for forms of each banker count: whatever drawn drags the banker sets leave, the
// listed candidates are carried, none twice, and there are as many as a draw carries.
TEST(BankerDragForms, EveryDrawListsExactlyTheCandidatesItCarries) {
    for (const BankerDragForm form :
         {BankerDragForm{1, 6}, BankerDragForm{1, 13}, BankerDragForm{2, 4}, BankerDragForm{2, 9},
          BankerDragForm{3, 3}, BankerDragForm{3, 7}}) {
        const BankerDragCandidates candidates(form);
        const std::size_t carriedPerDraw = static_cast<std::size_t>(
            Choose(5, form.bankers) * Choose(10, form.drags - (5 - form.bankers)));
        std::vector<std::uint32_t> listed;
        for (const Draw& draw : test::EveryCombination()) {
            listed.clear();
            candidates.CarriedBy(draw.mask, listed);
            ASSERT_EQ(listed.size(), carriedPerDraw) << form.Name();
            ASSERT_EQ(std::set<std::uint32_t>(listed.begin(), listed.end()).size(), listed.size())
                << form.Name();
            for (std::uint32_t index : listed) {
                ASSERT_LT(index, candidates.size()) << form.Name();
                ASSERT_TRUE(candidates.Item(index).CarriedBy(draw.mask))
                    << form.Name() << " " << candidates.Item(index).Text();
            }
        }
    }
}

// ---- the cache ------------------------------------------------------------------------------

// Draw masks for a history of `count` draws none of which holds 15 (so 胆1拖6 "01 -02..07 "
// is never carried) except where given.
std::vector<NumberMask> Draws(std::size_t count,
                              const std::vector<std::pair<std::size_t, NumberMask>>& at = {}) {
    std::vector<NumberMask> draws(count, MaskOf("08 09 10 11 12 "));
    for (const auto& [t, mask] : at) draws[t] = mask;
    return draws;
}

TEST(BankerDragCache, TheCachedRowGrowsWithDrawsThatMissItsItem) {
    const BankerDragForm form{1, 6};  // count 15
    const std::string value = "10|01 -02 03 04 05 06 07 |3★★5|2|15";
    struct Case {
        long long window;
        long long due;
    };
    // Two new draws: legend 3★★7, current omission 7; the due index sums the last N pieces.
    for (const Case c : {Case{1, 7 * 15}, Case{2, 7 * 15}, Case{3, 10 * 15}, Case{9, 10 * 15},
                         Case{-2, 10 * 15}}) {
        const auto row = CachedBankerDragRow(form, value, Draws(12), c.window);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->legend, "3★★7");
        EXPECT_EQ(row->currentOmission, "7");
        EXPECT_EQ(row->occurrences, "2");
        EXPECT_EQ(row->comboCount, "15");
        EXPECT_EQ(row->itemText, "01 -02 03 04 05 06 07 ");
        EXPECT_EQ(row->formName, "胆1拖6");
        EXPECT_EQ(row->dueIndex, std::to_string(c.due)) << "N = " << c.window;
    }
    // A new draw missing the banker keeps the cache; one with all bankers and nothing outside
    // does not.
    EXPECT_TRUE(CachedBankerDragRow(form, value, Draws(12, {{11, MaskOf("02 03 04 05 06 ")}}), 1));
    EXPECT_FALSE(CachedBankerDragRow(form, value, Draws(12, {{10, MaskOf("01 02 03 04 07 ")}}), 1));
}

TEST(BankerDragCache, NoNewDrawsKeepTheLegendAsItWas) {
    const BankerDragForm form{1, 6};
    const auto row = CachedBankerDragRow(form, "6|01 -02 03 04 05 06 07 |5★|1|15", Draws(6), 1);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->legend, "5★");  // not 5★0
    EXPECT_EQ(row->currentOmission, "0");
    EXPECT_EQ(row->dueIndex, "0");
}

TEST(BankerDragCache, StaleOrDamagedValuesAskForAFreshSearch) {
    const BankerDragForm form{1, 6};
    for (const char* value :
         {"13|01 -02 03 04 05 06 07 |3★★8|2|15",  // made over more draws than there are
          "x|01 -02 03 04 05 06 07 |3★★5|2|15",   // n reads as 0: the legend does not fit
          "10|01 -02 03 04 05 06 07 |3★★5|2",     // four fields
          "10|01 -02 03 04 05 06 07 |3★★5|3|15",  // occurrences not those of the legend
          "10|01 -02 03 04 05 06 07 |3★★5|2|16",  // another count
          "10|01 -02 03 04 05 06 07 |3★★4|2|15",  // the legend spans 9 draws, not 10
          "10|01 -02 03 04 05 06 07 |3★a★5|2|15",
          "10|01 02 -03 04 05 06 07 08 |3★★5|2|15",  // not an item of this form
          ""}) {
        EXPECT_FALSE(CachedBankerDragRow(form, value, Draws(12), 1).has_value()) << value;
    }
}

TEST(BankerDragCache, LegendHelpers) {
    EXPECT_EQ(LastLegendPiece("3★★5"), 5);
    EXPECT_EQ(LastLegendPiece("3★"), 0);
    EXPECT_EQ(LastLegendPiece("12"), 12);
    EXPECT_EQ(LegendWithLastPiece("3★★5", 7), "3★★7");
    EXPECT_EQ(LegendWithLastPiece("3★", 0), "3★");
    EXPECT_EQ(LegendWithLastPiece("12", 14), "14");
    EXPECT_EQ(SumOfLastPieces("2★★3★2", 3), 5);
    EXPECT_EQ(SumOfLastPieces("2★★3★2", 4), 7);
    EXPECT_EQ(LegendDrawCount("2★★3★2"), 10);
}

// ---- runs with the cache file ---------------------------------------------------------------

class BankerDragRuns : public ::testing::Test {
  protected:
    std::vector<StatisticsRow> Run(const History& history, long long window,
                                   bool withCache = true) {
        RunContext context{history};
        context.window = window;
        if (withCache) context.bankerDragCache = cache_;
        auto rows = EvaluateFamilies({BankerDragRunForms(context)}, context).rows;
        for (auto& row : rows) row.orderKey.clear();
        return rows;
    }
    testing_support::ScratchFolder scratch_{"hd_banker_drag"};
    const fs::path dir_ = scratch_.path();
    const fs::path cache_ = dir_ / "增量.ini";
};

// A history long enough for the small banker/drag forms to have rows.
History LongHistory(std::size_t count) {
    return GenerateHistory(count, 31);
}

TEST_F(BankerDragRuns, TheCacheCarriesRowsOverTwoNewDraws) {
    History history = LongHistory(200);
    const auto first = Run(history, 1);
    ASSERT_FALSE(first.empty());
    const BankerDragCache cache = ReadBankerDragCache(cache_);
    EXPECT_EQ(cache.window, 1);
    EXPECT_EQ(cache.values.size(), first.size());
    EXPECT_EQ(cache.values.at(first[0].formName), "200|" + first[0].itemText + "|" +
                                                      first[0].legend + "|" + first[0].occurrences +
                                                      "|" + first[0].comboCount);

    // Two new draws of numbers none of the cached items is carried by.
    std::vector<BankerDragItem> items;
    for (const auto& row : first)
        items.push_back(*ParseBankerDragItem(row.itemText, *BankerDragFormFromName(row.formName)));
    const Draw* quiet = nullptr;
    for (const Draw& candidate : test::EveryCombination()) {
        bool hits = false;
        for (const auto& item : items) hits = hits || item.CarriedBy(candidate.mask);
        if (!hits) {
            quiet = &candidate;
            break;
        }
    }
    ASSERT_NE(quiet, nullptr);
    history.draws.push_back(*quiet);
    history.draws.push_back(*quiet);
    const auto second = Run(history, 1);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const long long omission = std::stoll(first[i].currentOmission) + 2;
        EXPECT_EQ(second[i].itemText, first[i].itemText);
        EXPECT_EQ(second[i].currentOmission, std::to_string(omission));
        EXPECT_EQ(second[i].legend, LegendWithLastPiece(first[i].legend, omission));
        EXPECT_EQ(second[i].dueIndex, std::to_string(omission * std::stoll(first[i].comboCount)));
    }
    EXPECT_EQ(ParseCachedRow(ReadBankerDragCache(cache_).values.at(first[0].formName))->draws, 202);
}

TEST_F(BankerDragRuns, ARerunOnTheSameDrawsShowsWhatTheFullSearchShows) {
    const History history = LongHistory(200);
    for (long long window : {1, 3}) {
        fs::remove(cache_);
        const auto fresh = Run(history, window);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(Run(history, window), fresh) << "N = " << window;
    }
}

TEST_F(BankerDragRuns, ACacheOfAnotherWindowOrALongerHistoryIsNotUsed) {
    const History history = LongHistory(200);
    const auto atOne = Run(history, 1, false);
    const auto atThree = Run(history, 3, false);
    ASSERT_NE(atOne, atThree);

    Run(history, 1);
    EXPECT_EQ(Run(history, 3), atThree);  // N changed: the cache of N = 1 is not used
    EXPECT_EQ(Run(history, 1), atOne);    // and back: the cache now holds N = 3 values
    EXPECT_EQ(ReadBankerDragCache(cache_).window, 1);

    // The history replaced by a shorter one.
    History shorter = history;
    shorter.draws.resize(170);
    EXPECT_EQ(Run(shorter, 1), Run(shorter, 1, false));
}

TEST_F(BankerDragRuns, ACachedItemStaysUntilANewDrawHitsIt) {
    // The cache names an item of 胆1拖13 that need not be the best one: while new draws miss it
    // the row keeps it; a draw that hits it sends the form back to the full search.
    History history = LongHistory(198);
    const BankerDragForm form{1, 13};
    const std::string item = "15 -01 02 03 04 05 06 07 08 09 10 11 12 14 ";
    const RunContext context{history};
    const Form scanned = *BankerDragDetailForm(context, form.Name());
    std::size_t index = 0;
    while (scanned.itemText(index) != item) ++index;
    const Legend legend = BuildLegend(OccurrencesOf(scanned, index, 198), 198);
    ASSERT_TRUE(WriteBankerDragCache(
        cache_, 1,
        {{form.Name(),
          "198|" + item + "|" + legend.text + "|" + std::to_string(legend.occurrences) + "|715"}}));
    const auto rowOf = [&](const std::vector<StatisticsRow>& rows) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const StatisticsRow& r) { return r.formName == form.Name(); });
    };

    history.draws.push_back(DrawOf({1, 2, 3, 4, 5}, 199));  // no 15: a miss
    history.draws.push_back(DrawOf({6, 7, 8, 9, 10}, 200));
    const StatisticsRow kept = rowOf(Run(history, 1));
    EXPECT_EQ(kept.itemText, item);
    EXPECT_EQ(kept.currentOmission, std::to_string(legend.currentOmission + 2));
    EXPECT_EQ(kept.legend, LegendWithLastPiece(legend.text, legend.currentOmission + 2));

    history.draws.push_back(DrawOf({1, 2, 3, 4, 15}, 301));  // carries the cached item
    EXPECT_EQ(rowOf(Run(history, 1)), rowOf(Run(history, 1, false)));
}

TEST_F(BankerDragRuns, ACacheThatCannotBeWrittenIsReportedAndTheRowsStand) {
    const History history = LongHistory(200);
    RunContext context{history};
    context.bankerDragCache = dir_ / "absent" / "增量.ini";
    const FamilyRows result = EvaluateFamilies({BankerDragRunForms(context)}, context);
    EXPECT_FALSE(result.rows.empty());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_FALSE(result.warnings[0].empty());
    EXPECT_FALSE(fs::exists(context.bankerDragCache));
}

TEST_F(BankerDragRuns, WithoutACacheFileNothingIsReadOrWritten) {
    const History history = LongHistory(200);
    ASSERT_TRUE(WriteTextFile(cache_,
                              "[增量]\r\nt3=1\r\n胆1拖13=200|01 -02 03 04 05 06 07 08 09 10 11 12 "
                              "13 14 |199★|1|715\r\n"));
    const std::string before = ReadTextFile(cache_);
    const auto rows = Run(history, 1, false);
    EXPECT_EQ(ReadTextFile(cache_), before);
    for (const auto& row : rows) EXPECT_NE(row.legend, "199★");
}

}  // namespace
}  // namespace hd
