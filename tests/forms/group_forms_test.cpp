/*
 * Tests the forms that ask how many numbers of a set were drawn: fixed sets, windows over an
 * ordering, blocks of a grid and zones of a temperature order. The first tests pin the building
 * blocks, namely hit ranges, names read back into forms, wrapping sets and orders. Later ones
 * build the run forms from a history and compare their carriers draw by draw with hits counted
 * independently. The last two pass forms on to EvaluateForm and EvaluateFamilies, where a form may
 * yield no row or lose it as a repeat. Shape lists and form lists are matched by index, so both
 * must keep the same order.
 */
#include "forms/group_forms.h"

#include <gtest/gtest.h>

#include <set>

#include "form_test_support.h"
#include "stats/run.h"
#include "store/sample_history.h"
#include "tables/count_tables.h"
#include "tables/game.h"

namespace hd {
namespace {

using test::HistoryOf;

// Writes the two bounds of a range side by side, so 1 to 2 becomes "12 ". This stays readable
// without a separator because the bounds tested here are single digits.
std::string RangeText(const std::vector<HitRange>& ranges) {
    std::string text;
    for (HitRange r : ranges) text += std::to_string(r.lo) + std::to_string(r.hi) + " ";
    return text;
}

TEST(GroupForms, RangesPerSetSize) {
    EXPECT_EQ(RangeText(RangesOf(1)), "00 11 ");
    EXPECT_EQ(RangeText(RangesOf(2)), "00 11 22 12 ");
    EXPECT_EQ(RangeText(RangesOf(3)), "00 11 22 33 12 23 ");
    // The exact hit counts come first, from 0 up to the set size, then the spans of two
    // neighbouring counts starting at 1-2; there is no 0-1 span.
    EXPECT_EQ(RangeText(RangesOf(4)), "00 11 22 33 44 12 23 34 ");
    EXPECT_EQ(RangeText(RangesOf(5)), "00 11 22 33 44 55 12 23 34 45 ");
    // A draw has five numbers, so a larger set cannot be hit more than five times and gets the
    // same ranges as a set of five.
    EXPECT_EQ(RangeText(RangesOf(12)), RangeText(RangesOf(5)));
    // Sizes 1 to 4 have 2, 4, 6 and 8 ranges and sizes 5 to 10 have 10 each: 20 + 60 = 80.
    EXPECT_EQ(SetHitForms().size(), 80u);
    EXPECT_EQ(HotColdForms().size(), 80u);
    // Windows hold 2 to 12 numbers: sizes 2, 3 and 4 give 4, 6 and 8 ranges, and the eight sizes
    // from 5 give 10 each. That is 98 per ordering and 1960 for twenty orderings.
    EXPECT_EQ(WindowForms().size(), 20u * (4 + 6 + 8 + 8 * 10));
}

TEST(GroupForms, NamesAndTheirReadingBack) {
    const std::vector<Ordering> orderings = GroupOrderings({});
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((SetHitForm{5, {2, 3}}.Name()), "5码出2-3");
    EXPECT_EQ((SetHitForm{10, {4, 5}}.Name()), "10码出4-5");
    EXPECT_EQ((HotColdForm{5, {2, 3}}.Name(3)), "热冷3区5码出2-3");
    EXPECT_EQ((WindowForm{0, 5, {2, 3}}.Name(orderings)), "隔1分组5码出2-3");
    // The ordering index counts from 0 with the ten fixed orderings first, so index 12 is the
    // third random one.
    EXPECT_EQ((WindowForm{12, 12, {4, 5}}.Name(orderings)), "随机3分组12码出4-5");
    EXPECT_EQ(PalaceName(2), "四宫出码2-2");

    for (const SetHitForm& form : SetHitForms())
        EXPECT_TRUE(SetHitFormFromName(form.Name()).has_value()) << form.Name();
    for (const WindowForm& form : WindowForms()) {
        // Reading a window name back needs the same orderings that produced it, since the name
        // carries the ordering's label and not its index.
        const auto back = WindowFormFromName(form.Name(orderings), orderings);
        ASSERT_TRUE(back.has_value()) << form.Name(orderings);
        EXPECT_EQ(back->Name(orderings), form.Name(orderings));
    }
    const auto hot = HotColdFormFromName("热冷15区10码出4-5");
    ASSERT_TRUE(hot.has_value());
    EXPECT_EQ(hot->g, 10);
    EXPECT_EQ(PalaceHitsFromName("四宫出码4-4"), 4);

    // In turn: bounds in reverse, more hits than the set has numbers, a set size above 10, text
    // after the end, and no size at all.
    for (const char* wrong : {"5码出5-4", "1码出2-2", "11码出0-0", "5码出2-3x", "码出1-1"})
        EXPECT_FALSE(SetHitFormFromName(wrong).has_value()) << wrong;
    // Here the label 隔11 is beyond the ten fixed orderings, and the sizes 1 and 13 lie just
    // outside 2 to 12.
    for (const char* wrong : {"隔11分组5码出2-3", "隔1分组1码出0-0", "隔1分组13码出1-1"})
        EXPECT_FALSE(WindowFormFromName(wrong, orderings).has_value()) << wrong;
    EXPECT_FALSE(HotColdFormFromName("热冷16区5码出2-3").has_value());
    EXPECT_FALSE(PalaceHitsFromName("四宫出码2-3").has_value());
}

TEST(GroupForms, PalacesWrapAtTheEdgesOfTheGrid) {
    // The grid has three rows of five. A palace lists its base, the right neighbour, then the two
    // numbers below them. Base 5 wraps to column one (05 01 10 06), base 11 wraps from the last
    // row to the first (11 12 01 02), and base 15 does both.
    const std::pair<int, const char*> cases[] = {{1, "01 02 06 07 "},  {5, "05 01 10 06 "},
                                                 {10, "10 06 15 11 "}, {11, "11 12 01 02 "},
                                                 {14, "14 15 04 05 "}, {15, "15 11 05 01 "}};
    for (const auto& [base, text] : cases) EXPECT_EQ(NumbersText(PalaceOf(base)), text);
}

TEST(GroupForms, OrderingsAndWrappingWindows) {
    // Ordering 隔N starts at 01 and moves on by N until it passes 15, then restarts at the lowest
    // number not yet taken. With N = 9 that gives 01 10, 02 11, up to 06 15, and then 07 08 09
    // alone.
    const char* fixed[] = {"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 ",
                           "01 03 05 07 09 11 13 15 02 04 06 08 10 12 14 ",
                           "01 04 07 10 13 02 05 08 11 14 03 06 09 12 15 ",
                           "01 05 09 13 02 06 10 14 03 07 11 15 04 08 12 ",
                           "01 06 11 02 07 12 03 08 13 04 09 14 05 10 15 ",
                           "01 07 13 02 08 14 03 09 15 04 10 05 11 06 12 ",
                           "01 08 15 02 09 03 10 04 11 05 12 06 13 07 14 ",
                           "01 09 02 10 03 11 04 12 05 13 06 14 07 15 08 ",
                           "01 10 02 11 03 12 04 13 05 14 06 15 07 08 09 ",
                           "01 11 02 12 03 13 04 14 05 15 06 07 08 09 10 "};
    RandomOrderings random;
    random[0] = "15 14 13 12 11 10 09 08 07 06 05 04 03 02 01 ";
    const std::vector<Ordering> orderings = GroupOrderings(random);
    // All twenty places exist although just one random ordering was supplied, so an index means
    // the same ordering whichever ones are filled. The assertion also guards the indexing below.
    ASSERT_EQ(orderings.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(NumbersText(orderings[i].numbers), fixed[i]);
        EXPECT_EQ(orderings[i].label, "隔" + std::to_string(i + 1));
    }
    EXPECT_EQ(orderings[10].label, "随机1");
    EXPECT_EQ(NumbersText(WindowOf(orderings[0].numbers, 14, 3)), "14 15 01 ");
    // The start is a position in the ordering, counted from 1, and not a number: position 15 of 隔2
    // holds 14, and the window then wraps to position 1, which holds 01.
    EXPECT_EQ(NumbersText(WindowOf(orderings[1].numbers, 15, 2)), "14 01 ");
    EXPECT_EQ(NumbersText(WindowOf(orderings[10].numbers, 13, 4)), "03 02 01 15 ");
    EXPECT_TRUE(orderings[11].numbers.empty());  // 随2 missing
}

TEST(GroupForms, TemperatureWalkStopsOnceAllNumbersAreSeen) {
    // At the last draw the walk takes draws 5, 4, 3 (all fifteen numbers) and stops: 11-15 weigh
    // 3, 06-10 weigh 4, 01-05 weigh 5. Walking on to draw 2 would tie everything at 5.
    const History history = HistoryOf({{6, 7, 8, 9, 10},
                                       {11, 12, 13, 14, 15},
                                       {11, 12, 13, 14, 15},
                                       {6, 7, 8, 9, 10},
                                       {1, 2, 3, 4, 5}});
    const std::vector<TemperatureOrder> orders = TemperatureOrders(history);
    ASSERT_EQ(orders.size(), 5u);
    // Lower weights come first and equal weights go by number, so the zone starting at 1 with
    // length 15 shows the complete order.
    EXPECT_EQ(NumbersText(ZoneOf(orders[4], 1, 15)),
              "11 12 13 14 15 06 07 08 09 10 01 02 03 04 05 ");
    // After the first draw only it is known: the numbers it lacks weigh 0 and come first.
    EXPECT_EQ(NumbersText(ZoneOf(orders[0], 1, 15)),
              "01 02 03 04 05 11 12 13 14 15 06 07 08 09 10 ");
    // Zones wrap as windows do: positions 14, 15 and 1 of the order above hold 04, 05 and 11.
    EXPECT_EQ(NumbersText(ZoneOf(orders[4], 14, 3)), "04 05 11 ");
}

// A carrier must agree with the hit rule read from the item's own text, and its one-pass list
// (when it has one) with its single test.
void ExpectCarrierMatchesItemTexts(const Form& form, const History& history, HitRange range) {
    // The sets are read from the item texts once, so the expected hits do not depend on the sets
    // the carrier works with.
    std::vector<NumberMask> sets;
    for (std::size_t item = 0; item < form.itemCount; ++item)
        sets.push_back(MaskOf(form.itemText(item)));
    std::vector<std::uint32_t> listed;
    for (std::size_t t = 0; t < history.size(); ++t) {
        listed.clear();
        // The one-pass list is optional. Without it the list stays empty, and the membership check
        // further down is skipped for that form.
        if (form.carrier.carriedItems) form.carrier.carriedItems(t, listed);
        const std::set<std::uint32_t> fast(listed.begin(), listed.end());
        // The set would swallow a repeated item, so its size is compared with the raw list to
        // expose one.
        ASSERT_EQ(fast.size(), listed.size()) << form.name << ": an item listed twice";
        const NumberMask drawn = history[t].mask;
        for (std::size_t item = 0; item < form.itemCount; ++item) {
            const int hits = HitCount(drawn, sets[item]);
            const bool expected = range.lo <= hits && hits <= range.hi;
            ASSERT_EQ(form.carrier.carries(item, t), expected) << form.name << " item " << item;
            if (!form.carrier.carriedItems) continue;
            ASSERT_EQ(fast.contains(static_cast<std::uint32_t>(item)), expected)
                << form.name << " item " << form.itemText(item) << " draw " << t;
        }
    }
}

TEST(GroupForms, SetHitCarriersListExactlyTheSetsInRange) {
    const History history = GenerateHistory(12, 5);
    const RunContext context{history};
    const FamilyForms family = SetHitRunForms(context);
    const std::vector<SetHitForm> shapes = SetHitForms();
    ASSERT_EQ(family.forms.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Form& form = family.forms[i];
        EXPECT_EQ(form.name, shapes[i].Name());
        // A form has one item per possible set of its size, so 105 items for pairs out of fifteen
        // numbers.
        EXPECT_EQ(form.itemCount, static_cast<std::size_t>(Binomial(kMaxNumber, shapes[i].g)));
        EXPECT_EQ(form.comboCount(0),
                  GroupHitCount(shapes[i].g, shapes[i].range.lo, shapes[i].range.hi));
        ExpectCarrierMatchesItemTexts(form, history, shapes[i].range);
    }
    EXPECT_EQ(family.forms[0].itemText(0), "01 ");
    EXPECT_EQ(family.forms.back().itemText(family.forms.back().itemCount - 1),
              "06 07 08 09 10 11 12 13 14 15 ");
}

TEST(GroupForms, WindowAndPalaceCarriersFollowTheirSets) {
    const History history = GenerateHistory(40, 8);
    RunContext context{history};
    context.randomOrderings[4] = "03 01 02 05 04 06 07 08 09 10 11 12 13 14 15 ";
    const FamilyForms windows = WindowRunForms(context);
    const std::vector<WindowForm> shapes = WindowForms();
    ASSERT_EQ(windows.forms.size(), shapes.size());
    // Takes each seventh form, 280 of the 1960. The size check above matters here: forms of
    // orderings that were not supplied must keep their places, or an index would pair a form with
    // the wrong range.
    for (std::size_t i = 0; i < shapes.size(); i += 7) {
        ExpectCarrierMatchesItemTexts(windows.forms[i], history, shapes[i].range);
    }
    const FamilyForms palaces = PalaceRunForms(context);
    ASSERT_EQ(palaces.forms.size(), 5u);
    // A palace has four numbers, so the hits run from 0 to 4 and there is one form for each count.
    for (int j = 0; j <= 4; ++j) {
        const Form& form = palaces.forms[static_cast<std::size_t>(j)];
        // Item indexes start at 0 and bases at 1, so item 4 is the palace of base 5, which wraps
        // to the first column.
        EXPECT_EQ(form.itemText(4), "05 01 10 06 ");
        EXPECT_EQ(form.comboCount(0), GroupHitCount(4, j, j));
        ExpectCarrierMatchesItemTexts(form, history, {j, j});
    }
}

TEST(GroupForms, HotColdZonesComeFromTheOrderBeforeEachDraw) {
    const History history = GenerateHistory(30, 3);
    const RunContext context{history};
    const std::vector<TemperatureOrder> orders = TemperatureOrders(history);
    const FamilyForms family = HotColdRunForms(context);
    const std::vector<HotColdForm> shapes = HotColdForms();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Form& form = family.forms[i];
        const HotColdForm& shape = shapes[i];
        for (std::size_t s = 0; s < 15; ++s) {
            // Items count from 0 but zone starts count from 1.
            const int start = static_cast<int>(s) + 1;
            ASSERT_EQ(form.rowName(s), shape.Name(start));
            // The row shows the zone that applies to the next draw.
            ASSERT_EQ(form.itemText(s), NumbersText(ZoneOf(orders.back(), start, shape.g)));
            ASSERT_FALSE(form.carrier.carries(s, 0)) << "the first draw has no earlier order";
            for (std::size_t t = 1; t < history.size(); ++t) {
                // Draw t is judged by the order that stood after draw t - 1. Using orders[t] would
                // let the draw shape the very zone it is tested against.
                const NumberMask zone = MaskOf(NumbersText(ZoneOf(orders[t - 1], start, shape.g)));
                const int hits = HitCount(history[t].mask, zone);
                ASSERT_EQ(form.carrier.carries(s, t),
                          shape.range.lo <= hits && hits <= shape.range.hi)
                    << form.rowName(s) << " draw " << t;
            }
        }
    }
}

TEST(GroupForms, SetSearchesGiveUpAtASetThatNeverOccurs) {
    // Fifteen never drawn: the set {15} never has one hit, so 1码出1-1 has no row; 1码出0-0 has
    // every set occurring (each number is missing from some draw).
    const History history = HistoryOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {10, 11, 12, 13, 14}});
    const RunContext context{history};
    const FamilyForms family = SetHitRunForms(context);
    // The forms follow the order of RangesOf(1): index 0 asks for no hit and index 1 for exactly
    // one.
    EXPECT_FALSE(EvaluateForm(family.forms[1], context).has_value());  // 1码出1-1
    const auto row = EvaluateForm(family.forms[0], context);           // 1码出0-0
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->formName, "1码出0-0");
    // 10 was last missing from the first draw: two draws ago, the longest of all.
    EXPECT_EQ(row->itemText, "10 ");
    // For 0-0 an occurrence is a draw that lacks the number. 10 was lacking in draw 1 and then
    // drawn twice, so two draws have passed; 11 to 14 were last lacking in draw 2, so one has
    // passed.
    EXPECT_EQ(row->legend, "★2");
    EXPECT_EQ(row->dueIndex, std::to_string(2 * GroupHitCount(1, 0, 0)));
}

TEST(GroupForms, WindowRowsWithARepeatedLegendAreDropped) {
    // Random orderings equal to 隔1 repeat 隔1's forms exactly: all their rows are dropped.
    const History history = GenerateHistory(400, 11);
    RunContext context{history};
    for (auto& ordering : context.randomOrderings)
        ordering = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 ";
    // Evaluating the family as a whole matters here, because a repeated legend can only be noticed
    // by comparing rows with each other.
    const std::vector<StatisticsRow> rows =
        EvaluateFamilies({WindowRunForms(context)}, context).rows;
    std::set<std::string> legends;
    std::size_t fromFirstOrdering = 0;
    for (const StatisticsRow& row : rows) {
        EXPECT_TRUE(legends.insert(row.legend).second) << row.formName;
        EXPECT_FALSE(row.formName.starts_with("随机")) << row.formName;
        fromFirstOrdering += row.formName.starts_with("隔1分组");
    }
    // Without this check an empty result would pass the loop above; the rows of the first ordering
    // must survive while their copies go.
    EXPECT_GT(fromFirstOrdering, 0u);
}

}  // namespace
}  // namespace hd
