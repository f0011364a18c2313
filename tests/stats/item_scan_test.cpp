/*
 * Checks how the draws that carry an item turn into its omission score, current omission and
 * legend. Those draws split the history into pieces, runs of draws without the item: a window of N
 * adds the newest N pieces, a negative one adds them all, and the legend writes the pieces oldest
 * first with a star for each carrying draw. ScanItem works from a predicate and ScanItems from a
 * form's carrier, while OmissionScoreOf and BuildLegend take a list of occurrences. The later
 * tests hold these ways to the same results on seeded random draws, across carriers and thread
 * counts.
 */
#include "stats/item_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "stats_test_support.h"

namespace hd {
namespace {

// Ten draws, the item carried by draws 3, 4 and 8 (1-based): marks 0011000100.
const std::vector<std::uint32_t> kExample = {2, 3, 7};

// The pieces are, newest first, 2 (draws 8 and 9 counted from 0), 3, 0 and 2. N = 2 gives 2 + 3 =
// 5; N = 3 adds the empty piece between draws 2 and 3 and stays at 5; N = 4 reaches the oldest
// piece and gives 7.
TEST(ItemScanTest, WorkedExampleScoresTheLastNOmissions) {
    struct Case {
        long long window;
        std::int64_t score;
    };
    // N above the occurrences, and a negative N, count every draw that does not carry it.
    for (const auto& [window, score] :
         std::vector<Case>{{1, 2}, {2, 5}, {3, 5}, {4, 7}, {9, 7}, {-2, 7}}) {
        const auto standing =
            ScanItem([](std::size_t t) { return t == 2 || t == 3 || t == 7; }, 10, 0, window);
        EXPECT_EQ(standing.omissionScore, score) << "N = " << window;
        EXPECT_EQ(standing.currentOmission, 2);
        EXPECT_EQ(OmissionScoreOf(kExample, 10, window), score) << "N = " << window;
    }
}

TEST(ItemScanTest, WorkedExampleLegend) {
    // The empty piece between the neighbouring draws writes no 0, which leaves two stars side by
    // side.
    const auto legend = BuildLegend(kExample, 10);
    EXPECT_EQ(legend.text, "2★★3★2");
    EXPECT_EQ(legend.occurrences, 3);
    EXPECT_EQ(legend.currentOmission, 2);
}

TEST(ItemScanTest, ItemNeverSeenHasTheWholeHistoryAsItsOmission) {
    // Window 1 takes the only piece there is, all ten draws. Without an occurrence the legend is a
    // figure with no star.
    const auto standing = ScanItem([](std::size_t) { return false; }, 10, 0, 1);
    EXPECT_FALSE(standing.occurred);
    EXPECT_EQ(standing.omissionScore, 10);
    EXPECT_EQ(standing.currentOmission, 10);
    const auto legend = BuildLegend({}, 10);
    EXPECT_EQ(legend.text, "10");
    EXPECT_EQ(legend.occurrences, 0);
    EXPECT_EQ(legend.currentOmission, 10);
}

TEST(ItemScanTest, NewestAndOldestDrawCarryingTheItemGiveEmptyPieces) {
    // Draw 0 has nothing before it and draw 9 nothing after it, so the text begins and ends with a
    // star. Draws 1 to 3 and 5 to 8 give the 3 and the 4.
    const auto legend = BuildLegend(std::vector<std::uint32_t>{0, 4, 9}, 10);
    EXPECT_EQ(legend.text, "★3★4★");
    EXPECT_EQ(legend.currentOmission, 0);
    EXPECT_EQ(ScanItem([](std::size_t t) { return t == 9; }, 10, 0, 1).omissionScore, 0);
}

TEST(ItemScanTest, LegendRunsOfEveryWidth) {
    struct Case {
        std::vector<std::uint32_t> occurrences;
        std::size_t drawCount;
        std::string text;
    };
    // Each inner run is the distance between neighbouring occurrences less one: 19 - 9 - 1 = 9,
    // 119 - 19 - 1 = 99, 1119 - 119 - 1 = 999. The last run is 1129 - 1119 - 1 = 9. The runs lie
    // on both sides of a change in the number of digits, such as 9 and 10 or 999 and 1000.
    const std::vector<Case> cases = {
        {{9, 19, 119, 1119}, 1129, "9★9★99★999★9"},
        {{10, 111, 1112}, 11113, "10★100★1000★10000"},
        {{}, 123456, "123456"},
        {{9999, 19999}, 20009, "9999★9999★9"},
        {{0, 1, 2}, 3, "★★★"},
    };
    for (const auto& c : cases) {
        const auto legend = BuildLegend(c.occurrences, c.drawCount);
        EXPECT_EQ(legend.text, c.text);
        EXPECT_EQ(legend.occurrences, static_cast<std::int64_t>(c.occurrences.size()));
    }
}

TEST(ItemScanTest, ZeroWindowScoresNothingInTheDetailView) {
    // Zero adds no pieces, unlike a negative window, which adds them all.
    EXPECT_EQ(OmissionScoreOf(kExample, 10, 0), 0);
}

TEST(ItemScanTest, UnscannedFirstDrawCountsAsAnOmission) {
    // Draw 0 "carries" the item but is not scanned: the item never occurred.
    const auto standing = ScanItem([](std::size_t t) { return t == 0; }, 5, 1, 1);
    EXPECT_FALSE(standing.occurred);
    // The draw left out of the scan still counts in the length: draws 0 to 4 make an omission of
    // 5, not 4.
    EXPECT_EQ(standing.currentOmission, 5);
    EXPECT_EQ(standing.omissionScore, 5);

    FormRules rules;
    rules.firstScannedDraw = 1;
    const auto form = test::HandForm("f", {{"a", 1, {0, 2}}}, rules);
    // Draw 0 is dropped from the occurrences but stays in the first run, so draws 0 and 1 write
    // the 2 before the star and draws 3 and 4 the 2 after it.
    EXPECT_EQ(OccurrencesOf(form, 0, 5), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(BuildLegend(OccurrencesOf(form, 0, 5), 5).text, "2★2");
}

// The five ways a form can say which draws carry which item must agree.
TEST(ItemScanTest, PartitionWalkPerDrawWalkAndPerItemScanAgree) {
    // The fixed seed gives the same draws each time, so a failure can be repeated.
    std::mt19937 random(7);
    // Draws fall in 20 classes; classes 0..13 name items 0..6 two by two, the rest none.
    auto classOf = std::make_shared<std::vector<std::uint8_t>>();
    for (int t = 0; t < 400; ++t) classOf->push_back(static_cast<std::uint8_t>(random() % 20));
    auto itemOfClass = std::make_shared<std::array<std::int8_t, 256>>();
    itemOfClass->fill(-1);
    // Classes 2k and 2k + 1 name item k. The line after this one moves classes 10 and 11 from item
    // 5 to item 4, so the never-seen case is part of each comparison.
    for (std::size_t c = 0; c < 14; ++c) (*itemOfClass)[c] = static_cast<std::int8_t>(c / 2);
    (*itemOfClass)[10] = (*itemOfClass)[11] = 4;  // item 5 never occurs
    auto itemOf = std::make_shared<std::vector<std::int8_t>>();
    // A value of -1 marks a draw that carries none of the items, here one of classes 14 to 19.
    for (const auto c : *classOf) itemOf->push_back((*itemOfClass)[c]);

    Form partition;
    partition.itemCount = 7;
    partition.carrier = PartitionCarrier(itemOf);
    Form byClass = partition;
    byClass.carrier = ClassPartitionCarrier(classOf, itemOfClass);
    // From here each copy loses the most direct source its predecessor had: first the table of the
    // item per draw, then the list of items per draw, which leaves the test of one item against
    // one draw. The copies therefore have to be made in this order.
    Form perDraw = partition;
    perDraw.carrier.itemOfDraw.reset();
    Form perItem = perDraw;
    perItem.carrier.carriedItems = nullptr;
    // Scanned a block of draws at a time through occurrencesOf.
    Form byBlocks = perItem;
    // Appends the item's draws within [from, to), ascending and numbered in the whole history, not
    // relative to from. The captured pointer keeps the table alive as long as the function.
    byBlocks.carrier.occurrencesOf = [itemOf](std::size_t item, std::size_t from, std::size_t to,
                                              std::vector<std::uint32_t>& draws) {
        for (std::size_t t = from; t < to; ++t) {
            if ((*itemOf)[t] == static_cast<std::int8_t>(item)) {
                draws.push_back(static_cast<std::uint32_t>(t));
            }
        }
    };

    // 1000 is above the number of draws and so takes every piece, as -1 does.
    for (long long window : {1LL, 2LL, 10LL, 100LL, 300LL, 1000LL, -1LL}) {
        for (std::size_t first : {0u, 1u}) {
            // The first scanned draw belongs to a form's own rules, so it is set in all five;
            // otherwise their results could not be compared.
            for (Form* form : {&partition, &byClass, &perDraw, &perItem, &byBlocks})
                form->rules.firstScannedDraw = first;
            const auto a = ScanItems(partition, 400, window);
            const auto b = ScanItems(perDraw, 400, window);
            const auto c = ScanItems(perItem, 400, window);
            const auto d = ScanItems(byClass, 400, window);
            const auto e = ScanItems(byBlocks, 400, window);
            for (std::size_t item = 0; item < 7; ++item) {
                SCOPED_TRACE("N = " + std::to_string(window) + ", item " + std::to_string(item));
                // c, from the form that can only test one item against one draw, is the reference
                // for the other four.
                for (const auto* other : {&a, &b, &d, &e}) {
                    EXPECT_EQ((*other)[item].omissionScore, c[item].omissionScore);
                    EXPECT_EQ((*other)[item].currentOmission, c[item].currentOmission);
                    EXPECT_EQ((*other)[item].occurred, c[item].occurred);
                }
                const auto occurrences = OccurrencesOf(perItem, item, 400);
                EXPECT_EQ(OccurrencesOf(partition, item, 400), occurrences);
                EXPECT_EQ(OccurrencesOf(byClass, item, 400), occurrences);
                EXPECT_EQ(OccurrencesOfAll(byClass, 400)[item], occurrences);
                EXPECT_EQ(OccurrencesOfAll(perDraw, 400)[item], occurrences);
                EXPECT_EQ(OccurrencesOfAll(partition, 400)[item], occurrences);
                // The detail view's score from the legend agrees with the run's scan.
                if (window != 0) {
                    EXPECT_EQ(OmissionScoreOf(occurrences, 400, window), c[item].omissionScore);
                }
            }
        }
    }
}

// The table of every item's occurrences is filled by several threads, each from its own
// stretch of draws; the lists must come out whole and in order whatever the split.
TEST(ItemScanTest, OccurrenceTableIsTheSameForAnyNumberOfThreads) {
    std::mt19937 random(3);
    auto itemOf = std::make_shared<std::vector<std::int8_t>>();
    // The subtraction is unsigned, so a remainder of 0 wraps round, and the cast turns it into -1,
    // a draw without an item. The others give items 0 to 7.
    for (int t = 0; t < 5000; ++t) itemOf->push_back(static_cast<std::int8_t>(random() % 9 - 1));
    Form form;
    form.itemCount = 8;
    form.carrier = PartitionCarrier(itemOf);
    form.carrier.itemOfDraw.reset();  // the walk by draws
    for (std::size_t first : {0u, 1u, 4999u}) {
        form.rules.firstScannedDraw = first;
        for (std::size_t drawCount : {0u, 1u, 2500u, 5000u}) {
            // The scan must not start beyond the end. Where both are equal, as with 1 and 1, the
            // stretch is empty and is still checked; 4999 with 5000 leaves a single draw to share
            // among the threads.
            if (first > drawCount) continue;
            const auto one = OccurrenceTableOf(form, drawCount, 1);
            for (unsigned threads : {2u, 3u, 0u}) {
                const auto split = OccurrenceTableOf(form, drawCount, threads);
                // The starts are compared as well as the entries, since equal entries split at
                // other places would give items the wrong draws.
                EXPECT_EQ(split.starts, one.starts) << threads << " threads, " << drawCount;
                EXPECT_TRUE(std::ranges::equal(split.All(), one.All()))
                    << threads << " threads, " << drawCount;
            }
            for (std::size_t item = 0; item < form.itemCount; ++item) {
                // The one-thread table is checked against the per-item lists, and through the
                // equality above so are the split ones.
                const auto listed = one.Of(item);
                EXPECT_EQ(std::vector<std::uint32_t>(listed.begin(), listed.end()),
                          OccurrencesOf(form, item, drawCount));
            }
        }
    }
}

}  // namespace
}  // namespace hd
