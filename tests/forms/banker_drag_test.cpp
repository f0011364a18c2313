#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <set>

#include "form_test_support.h"
#include "forms/banker_drag_cache.h"
#include "forms/banker_drag_forms.h"
#include "stats/detail_view.h"
#include "stats/item_scan.h"
#include "stats/run.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "tables/count_tables.h"
#include "tables/game.h"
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
            Binomial(5, form.bankers) * Binomial(10, form.drags - (5 - form.bankers)));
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

// The listing's blocks of candidates, whatever banker sets they start, end or span, hold for
// each candidate exactly the draws that carry it, ascending.
TEST(BankerDragForms, BlocksOfCandidatesHoldExactlyTheirOccurrences) {
    const History history = GenerateHistory(120, 5);
    std::vector<NumberMask> draws;
    for (const Draw& draw : history.draws) draws.push_back(draw.mask);
    std::mt19937_64 rng(7);
    for (const BankerDragForm form :
         {BankerDragForm{1, 13}, BankerDragForm{1, 6}, BankerDragForm{2, 4}, BankerDragForm{3, 3},
          BankerDragForm{3, 11}}) {
        const BankerDragCandidates candidates(form);
        const auto byBanker = candidates.DrawsOfBankerSets(draws);
        const std::size_t perBanker = candidates.size() / BankerSets(form).size();
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size());
        std::vector<std::pair<std::size_t, std::size_t>> ranges = {
            {0, candidates.size()},                           // everything
            {perBanker - 1, perBanker + 1},                   // across two banker sets
            {perBanker, 2 * perBanker},                       // exactly one
            {3, 3},                                           // none
            {candidates.size() - 5, candidates.size() + 9}};  // past the end: cut there
        for (int round = 0; round < 4; ++round) {
            auto [a, b] = std::pair(pick(rng), pick(rng));
            ranges.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::vector<std::uint32_t> starts, occurrences;
        for (const auto& [first, end] : ranges) {
            candidates.OccurrencesOfItems(first, end, byBanker, draws, starts, occurrences);
            const std::size_t last = std::min(end, candidates.size());
            ASSERT_EQ(starts.size(), last - first + 1) << form.Name();
            for (std::size_t item = first; item < last; ++item) {
                std::vector<std::uint32_t> expected;
                for (std::uint32_t t = 0; t < draws.size(); ++t) {
                    if (candidates.Item(item).CarriedBy(draws[t])) expected.push_back(t);
                }
                const std::vector<std::uint32_t> listed(
                    occurrences.begin() + starts[item - first],
                    occurrences.begin() + starts[item - first + 1]);
                ASSERT_EQ(listed, expected) << form.Name() << " item " << item;
            }
            ASSERT_EQ(starts.back(), occurrences.size()) << form.Name();
        }
    }
}

// The detail view lists by blocks of candidates; the rows are those of the item-by-item scan.
TEST(BankerDragForms, TheListingIsTheScanOfEveryCandidate) {
    const History history = GenerateHistory(150, 9);
    for (const char* name : {"胆1拖6", "胆3拖11"}) {
        RunContext context{history};
        context.window = 2;
        context.threads = 2;
        const Form listed = *BankerDragDetailForm(context, name);
        ASSERT_TRUE(listed.carrier.occurrencesOfItems);
        Form scanned = listed;
        scanned.carrier.occurrencesOfItems = nullptr;
        scanned.carrier.carriedItems = nullptr;
        EXPECT_EQ(DetailRows(listed, context), DetailRows(scanned, context)) << name;
    }
}

// The run walks the candidates banker set by banker set, each over the draws that hold it; the
// standings are those of the walk over every draw (and of the item-by-item scan, for the forms
// of fewer candidates), for every form, windows within and beyond the draws, all omissions, and
// a first scanned draw.
TEST(BankerDragForms, TheWalkByBankerSetGivesTheStandingsOfTheOtherScans) {
    const History history = GenerateHistory(80, 5);
    RunContext context{history};
    const FamilyForms family = BankerDragRunForms(context);
    // The first item whose standings differ; the item count when none does.
    auto firstDifference = [](const std::vector<ItemStanding>& a,
                              const std::vector<ItemStanding>& b) {
        std::size_t item = 0;
        while (item < std::min(a.size(), b.size()) &&
               a[item].omissionScore == b[item].omissionScore &&
               a[item].currentOmission == b[item].currentOmission &&
               a[item].occurred == b[item].occurred)
            ++item;
        return a.size() == b.size() ? item : std::min(a.size(), b.size());
    };
    for (const Form& form : family.forms) {
        ASSERT_TRUE(form.carrier.itemGroups) << form.name;
        for (const std::size_t firstScanned : {std::size_t{0}, std::size_t{30}}) {
            Form grouped = form;
            grouped.rules.firstScannedDraw = firstScanned;
            Form byDraw = grouped;
            byDraw.carrier.itemGroups = nullptr;
            Form byItem = byDraw;
            byItem.carrier.carriedItems = nullptr;
            for (const long long window : {1LL, 3LL, 0LL, 100LL}) {
                const auto draws = history.size();
                const auto walked = ScanItems(grouped, draws, window);
                const auto expected = ScanItems(byDraw, draws, window);
                EXPECT_EQ(firstDifference(walked, expected), form.itemCount)
                    << form.name << " N=" << window << " from " << firstScanned;
                // The item-by-item scan where it takes no long: forms of fewer candidates.
                if (form.itemCount <= 5000) {
                    EXPECT_EQ(firstDifference(ScanItems(byItem, draws, window), expected),
                              form.itemCount)
                        << form.name << " N=" << window << " from " << firstScanned;
                }
            }
            // A legend's draws come from the item's banker set alone.
            for (std::size_t item = 0; item < form.itemCount; item += 997) {
                EXPECT_EQ(OccurrencesOf(grouped, item, history.size()),
                          OccurrencesOf(byItem, item, history.size()))
                    << form.name << " item " << item << " from " << firstScanned;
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
          "",
          // Forged figures: each must be refused before any sum is taken.
          "10|01 -02 03 04 05 06 07 |99999999999999999999★99999999999999999999★|2|15",
          "10|01 -02 03 04 05 06 07 |9223372036854775807★9223372036854775807★7|2|15",
          "10|01 -02 03 04 05 06 07 |11★|1|15",            // a piece above n
          "10|01 -02 03 04 05 06 07 |★★★★★★★★★★★★|12|15",  // occurrences above n
          "-1|01 -02 03 04 05 06 07 ||0|15",
          "-9223372036854775808|01 -02 03 04 05 06 07 |3★★5|2|15",
          "99999999999999999999|01 -02 03 04 05 06 07 |3★★5|2|15"}) {
        EXPECT_FALSE(CachedBankerDragRow(form, value, Draws(12), 1).has_value()) << value;
    }
}

TEST(BankerDragCache, TheDigestBesideAValueMustBeThatOfItsDraws) {
    const BankerDragForm form{1, 6};
    const std::string value = "10|01 -02 03 04 05 06 07 |3★★5|2|15";
    const History history = GenerateHistory(12, 3);
    const std::vector<std::uint64_t> prefixes = PrefixDigests(history);
    const std::vector<NumberMask> draws = Draws(12);  // the masks the row is checked against
    struct Case {
        const char* what;
        std::optional<std::string> digest;
        bool taken;
    };
    for (const Case& c : {Case{"none (an older version's file)", std::nullopt, true},
                          Case{"its first 10 draws", DigestText(prefixes[10]), true},
                          Case{"9 draws", DigestText(prefixes[9]), false},
                          Case{"all 12 draws", DigestText(prefixes[12]), false},
                          Case{"not a digest", "x", false}, Case{"empty", "", false}}) {
        EXPECT_EQ(CachedBankerDragRow(form, value, draws, 1, c.digest, prefixes).has_value(),
                  c.taken)
            << c.what;
    }
    // A digest with no prefixes to compare it with is not taken on trust.
    EXPECT_FALSE(CachedBankerDragRow(form, value, draws, 1, DigestText(prefixes[10]), {}));
}

TEST(BankerDragCache, PrefixDigestsFollowThePeriodsAndBallsOfEveryPrefix) {
    const History history = GenerateHistory(30, 5);
    const std::vector<std::uint64_t> digests = PrefixDigests(history);
    ASSERT_EQ(digests.size(), 31u);
    for (std::size_t k = 0; k <= 30; ++k) {
        History prefix = history;
        prefix.draws.resize(k);
        EXPECT_EQ(PrefixDigests(prefix).back(), digests[k]) << k;
    }
    EXPECT_EQ(std::set<std::uint64_t>(digests.begin(), digests.end()).size(), digests.size());

    // Another period or other balls in draw 10 change the digest of every prefix that holds it.
    const Draw& original = history.draws[10];
    std::array<std::uint8_t, 5> otherBalls = original.balls;
    otherBalls[0] = 1;
    while (original.mask & BitOf(otherBalls[0])) ++otherBalls[0];
    for (const Draw& replaced : {Draw::Make(original.year + 1, original.sequence, original.balls),
                                 Draw::Make(original.year, original.sequence, otherBalls)}) {
        History other = history;
        other.draws[10] = replaced;
        const std::vector<std::uint64_t> changed = PrefixDigests(other);
        for (std::size_t k = 0; k <= 30; ++k)
            EXPECT_EQ(changed[k] == digests[k], k <= 10) << replaced.PeriodText() << " " << k;
    }
    EXPECT_EQ(DigestText(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(DigestText(0xf), "000000000000000f");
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
    // Pieces no history has: the sums stop at the limit instead of overflowing.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    EXPECT_EQ(SumOfLastPieces("99999999999999999999★99999999999999999999", 0), kMax);
    EXPECT_EQ(LegendDrawCount("99999999999999999999★99999999999999999999★"), kMax);
}

TEST(BankerDragCache, ALegendSpansExactlyItsDraws) {
    struct Case {
        const char* legend;
        long long draws;
        bool spans;
    };
    const Case cases[] = {
        {"2★★3★2", 10, true},
        {"2★★3★2", 9, false},
        {"2★★3★2", 11, false},
        {"", 0, true},
        {"", 1, false},
        {"★", 1, true},
        {"★", 0, false},
        {"★★★", 2, false},  // more occurrences than draws
        {"007★", 8, true},
        {"3★a★5", 11, false},
        {"3★-1★5", 9, false},
        {"3★★5", -1, false},
        {"99999999999999999999★", 10, false},
        {"9223372036854775807", std::numeric_limits<long long>::max(), true},
        {"9223372036854775807★", std::numeric_limits<long long>::max(), false},
        {"9223372036854775808", std::numeric_limits<long long>::max(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(LegendSpans(c.legend, c.draws), c.spans) << c.legend;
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
    EXPECT_EQ(cache.digests.size(), first.size());
    EXPECT_EQ(cache.digests.at(first[0].formName), DigestText(PrefixDigests(history).back()));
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
    // the row keeps it; a draw that hits it sends the form back to the full search. The same
    // for a file of an older version, which has no digests, and for one with the digest of the
    // 198 draws the value covers.
    for (const bool withDigest : {false, true}) {
        SCOPED_TRACE(withDigest ? "with digest" : "older version's file");
        History history = LongHistory(198);
        const BankerDragForm form{1, 13};
        const std::string item = "15 -01 02 03 04 05 06 07 08 09 10 11 12 14 ";
        const RunContext context{history};
        const Form scanned = *BankerDragDetailForm(context, form.Name());
        std::size_t index = 0;
        while (scanned.itemText(index) != item) ++index;
        const Legend legend = BuildLegend(OccurrencesOf(scanned, index, 198), 198);
        ASSERT_TRUE(
            WriteBankerDragCache(cache_, 1,
                                 {{form.Name(), "198|" + item + "|" + legend.text + "|" +
                                                    std::to_string(legend.occurrences) + "|715"}},
                                 withDigest ? DigestText(PrefixDigests(history).back()) : ""));
        ASSERT_EQ(ReadBankerDragCache(cache_).digests.size(), withDigest ? 1u : 0u);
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
        EXPECT_NE(kept, rowOf(Run(history, 1, false)));  // so the row did come from the cache

        history.draws.push_back(DrawOf({1, 2, 3, 4, 15}, 301));  // carries the cached item
        EXPECT_EQ(rowOf(Run(history, 1)), rowOf(Run(history, 1, false)));
    }
}

// The file's text without its digest keys, as an older version writes it.
std::string WithoutDigests(std::string_view text) {
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        end = end == std::string_view::npos ? text.size() : end + 2;
        const std::string_view line = text.substr(start, end - start);
        if (line.find(std::string(kCacheDigestSuffix) + "=") == std::string_view::npos)
            kept += line;
        start = end;
    }
    return kept;
}

// The history replaced under a cache of the old one (generated anew, copied in, corrected by
// hand): the rows are those of a full search. Each case is one the old values would get wrong,
// as the same file without its digests shows.
TEST_F(BankerDragRuns, ACacheOfAReplacedHistoryGivesTheFullSearchsRows) {
    const History original = LongHistory(200);
    const auto originalRows = Run(original, 1, false);
    ASSERT_FALSE(originalRows.empty());
    // The newest draw rewritten to numbers the first row's item carries.
    History corrected = original;
    {
        const BankerDragItem item = *ParseBankerDragItem(
            originalRows[0].itemText, *BankerDragFormFromName(originalRows[0].formName));
        std::array<std::uint8_t, 5> balls{};
        std::size_t k = 0;
        for (const NumberMask set : {item.bankers, item.drags})
            for (std::uint8_t n = 1; n <= 15 && k < 5; ++n)
                if (set & BitOf(n)) balls[k++] = n;
        Draw& newest = corrected.draws.back();
        newest = Draw::Make(newest.year, newest.sequence, balls);
    }
    struct Case {
        const char* what;
        History replaced;
    };
    const Case cases[] = {{"generated anew, as many draws", GenerateHistory(200, 32)},
                          {"generated anew, one draw more", GenerateHistory(201, 32)},
                          {"the newest draw corrected", corrected}};
    for (const Case& c : cases) {
        fs::remove(cache_);
        Run(original, 1);
        const std::string written = ReadTextFile(cache_);
        const auto fresh = Run(c.replaced, 1, false);
        EXPECT_EQ(Run(c.replaced, 1), fresh) << c.what;

        ASSERT_TRUE(WriteTextFile(cache_, WithoutDigests(written)));
        EXPECT_NE(Run(c.replaced, 1), fresh) << c.what;
    }
}

// Forged figures in an older version's file (no digests, so nothing but the figures stands in
// the way): every form falls back to the full search, and no sum overflows.
TEST_F(BankerDragRuns, ForgedFiguresGiveTheFullSearchsRows) {
    const History history = LongHistory(200);
    const auto fresh = Run(history, 1, false);
    struct Forged {
        const char* draws;
        const char* legend;
        const char* occurrences;
    };
    const Forged forged[] = {
        {"200", "99999999999999999999★99999999999999999999★", "2"},
        {"200", "9223372036854775807★9223372036854775807★", "2"},
        {"200", "201", "0"},                  // a piece above n
        {"3", "★★★★★", "5"},                  // occurrences above n
        {"-1", "", "0"},                      // negative n
        {"99999999999999999999", "5★", "1"},  // n above the draw count
    };
    ASSERT_GE(fresh.size(), std::size(forged));
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Forged& f = forged[i % std::size(forged)];
        values.emplace_back(fresh[i].formName, std::string(f.draws) + "|" + fresh[i].itemText +
                                                   "|" + f.legend + "|" + f.occurrences + "|" +
                                                   fresh[i].comboCount);
    }
    ASSERT_TRUE(WriteBankerDragCache(cache_, 1, values));
    EXPECT_EQ(Run(history, 1), fresh);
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
