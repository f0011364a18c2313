/*
 * Pins the tables that say how many of the 3003 ways to pick five numbers out of 01 to 15 fall
 * into each class. A group key such as "135" names positions in the sorted pick. Tables come as
 * text, with a bar after each count, which TableEntries splits and RowTotal adds up, and also as
 * plain numbers; one test holds the two forms together. Reference rows fix order and values, while
 * totals of 3003 catch a class that is missing or counted twice. Names and keys without a table
 * must give empty text or zero.
 */
#include "tables/count_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

namespace hd {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// The 64-bit start value makes std::accumulate add in 64 bits; a plain 0 would make it add in int.
std::int64_t RowTotal(std::string_view text) {
    const auto entries = TableEntries(text);
    return std::accumulate(entries.begin(), entries.end(), std::int64_t{0});
}

// The entry brings its own bar, so the result ends in a bar as the table rows do.
std::string Repeat(std::string_view entry, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += entry;
    return text;
}

// The views point at string literals, so a row needs no storage of its own.
struct FormRow {
    std::string_view table, key, text;
};

// A pattern digit is a residue modulo 3 or a parity, and the counts follow the patterns in
// ascending order. For positions 1 and 2 the first count, 127, is the picks with both numbers
// divisible by 3. For parity over all five positions, 21 = C(7,5) is the all-even picks and the
// last 56 = C(8,5) the all-odd ones.
TEST(FormTableTextTest, ReferenceRowsMatchCharacterForCharacter) {
    const FormRow rows[] = {
        {"项目", "2", "12131415232425343545"},
        {"项目", "3", "123124125134135145234235245345"},
        {"项目", "4", "12341235124513452345"},
        {"项目", "5", "12345"},
        {"除三分布项目", "2", "000102101112202122"},
        {"除三分布项目", "3",
         "000001002010011012020021022100101102110111112120121122200201202210211212220221222"},
        {"除三分布注数", "12", "127|307|202|452|307|647|452|307|202|"},
        {"除三分布注数", "45", "307|307|307|452|127|452|647|202|202|"},
        {"除三分布注数", "123",
         "24|64|39|99|64|144|99|64|39|99|209|144|99|64|144|294|209|144|99|209|144|99|64|144|99|64|"
         "39|"},
        {"奇偶分布项目", "3", "000001010011100101110111"},
        {"奇偶分布项目", "4", "0000000100100011010001010110011110001001101010111100110111101111"},
        {"奇偶分布项目", "5",
         "00000000010001000011001000010100110001110100001001010100101101100011010111001111"
         "10000100011001010011101001010110110101111100011001110101101111100111011111011111"},
        {"奇偶分布注数", "123", "189|294|434|294|434|630|434|294|"},
        {"奇偶分布注数", "12345",
         "21|56|56|56|56|126|56|56|56|126|126|126|56|126|56|56|56|126|126|126|126|252|126|126|56|"
         "126|126|126|56|126|56|56|"},
        {"质合分布注数", "123", "334|240|615|323|493|354|469|175|"},
        {"质合分布注数", "2345", "316|129|327|55|322|118|137|17|438|196|372|78|258|106|112|22|"},
        {"连号注数", "1", "330|330|165|330|165|220|330|165|165|220|121|"},
        {"连号注数", "2", "321|321|100|321|100|129|321|100|100|129|65|"},
        {"连号注数", "3", "285|285|57|285|57|69|285|57|57|69|27|"},
        {"连号注数", "4", "234|234|29|234|29|32|234|29|29|32|6|"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormTableText(row.table, row.key), row.text) << row.table << " " << row.key;
}

TEST(FormTableTextTest, DifferenceRowsDependOnlyOnTheDistance) {
    // Entry d counts the picks whose two positions differ by exactly d, from 0 to 15. Neighbouring
    // positions differ by 1 in C(14,4) = 1001 picks; positions two apart differ by at least 2,
    // which starts their row at C(13,3) = 286.
    const std::string_view byDistance[] = {
        "0|1001|715|495|330|210|126|70|35|15|5|1|0|0|0|0|",
        "0|0|286|440|495|480|420|336|245|160|90|40|11|0|0|0|",
        "0|0|0|66|165|270|360|420|441|420|360|270|165|66|0|0|",
        "0|0|0|0|11|40|90|160|245|336|420|480|495|440|286|0|",
    };
    for (std::string_view pair : {"12", "13", "14", "15", "23", "24", "25", "34", "35", "45"}) {
        // Subtracting the digit characters gives the distance between the positions: "25" gives 3
        // and so the third row.
        const int distance = pair[1] - pair[0];
        EXPECT_EQ(FormTableText("位差注数", pair), byDistance[distance - 1]) << pair;
    }
}

TEST(FormTableTextTest, UnknownNamesAndKeysGiveNoTable) {
    // The lookup is exact: a group of a size the table does not serve, digits out of order or a
    // leading blank finds nothing.
    const FormRow rows[] = {
        {"项目", "1", ""},
        {"项目", "6", ""},
        {"除三分布项目", "4", ""},
        {"除三分布注数", "1234", ""},
        {"除三分布注数", "12345", ""},
        {"奇偶分布项目", "2", ""},
        {"奇偶分布注数", "12", ""},
        {"质合分布注数", "12", ""},
        {"质合分布注数", "12345", ""},
        {"位差注数", "123", ""},
        {"连号注数", "0", ""},
        {"连号注数", "5", ""},
        {"连号注数", "01", ""},
        {"奇偶分布注数", " 123", ""},
        {"奇偶分布注数", "132", ""},
        {"不存在", "12", ""},
        {"", "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FormTableText(row.table, row.key), "") << row.table << " " << row.key;
}

// Each group-keyed table has a row exactly for the group sizes it serves, and every row covers
// the 3003 combinations once.
TEST(FormTableTextTest, GroupRowsExistForTheirSizesAndSumToAllCombinations) {
    struct Table {
        std::string_view name;
        std::size_t minSize, maxSize;
        int base;  // entries = base ^ group size; 0 for the sixteen differences
    };
    const Table tables[] = {{"除三分布注数", 2, 3, 3},
                            {"奇偶分布注数", 3, 5, 2},
                            {"质合分布注数", 3, 4, 2},
                            {"位差注数", 2, 2, 0}};
    for (const auto& table : tables) {
        for (const std::string& group : PositionGroups()) {
            const std::string& text = FormTableText(table.name, group);
            if (group.size() < table.minSize || group.size() > table.maxSize) {
                EXPECT_EQ(text, "") << table.name << " " << group;
                continue;
            }
            // Base 3 over three positions makes 27 patterns. A difference row has 16 entries, for
            // 0 to 15, whatever the pair.
            const std::size_t entries =
                table.base ? static_cast<std::size_t>(std::pow(table.base, group.size())) : 16;
            EXPECT_EQ(TableEntries(text).size(), entries) << table.name << " " << group;
            EXPECT_EQ(RowTotal(text), 3003) << table.name << " " << group;
        }
    }
}

TEST(FormTableTextTest, StepLinkRowsLeaveOutCombinationsWithoutAMark) {
    // Picks in which no two neighbouring numbers are exactly step apart. Inclusion and exclusion
    // over the four gaps gives them: for step 2, 3003 - 2860 + 990 - 144 + 7 = 996.
    const int unmarked[] = {462, 996, 1470, 1881};
    for (int step = 1; step <= 4; ++step) {
        const std::string key = std::to_string(step);
        EXPECT_EQ(RowTotal(FormTableText("连号注数", key)), 3003 - unmarked[step - 1]) << step;
    }
    EXPECT_EQ(RowTotal(FormTableText("连号注数", "1")), 2541);
    // The first state is "000", no consecutive numbers at all, so it must hold just the 462 picks
    // that the step 1 row leaves out.
    EXPECT_EQ(3003 - 2541, ConsecutiveStateCounts().front().count);
}

TEST(PositionGroupsTest, TwentySixGroupsBySizeThenLexicographic) {
    // The count is C(5,2) + C(5,3) + C(5,4) + C(5,5) = 10 + 10 + 5 + 1. ElementsAre checks the
    // order too.
    EXPECT_THAT(PositionGroups(),
                ElementsAre("12", "13", "14", "15", "23", "24", "25", "34", "35", "45", "123",
                            "124", "125", "134", "135", "145", "234", "235", "245", "345", "1234",
                            "1235", "1245", "1345", "2345", "12345"));
}

TEST(SumModTableTextTest, ReferenceRows) {
    // Entry r counts the picks whose numbers at the given positions add up to r modulo n. The row
    // for 50 below holds the plain sums of positions 1 and 2, which end at 11 + 12 = 23; folding
    // it by ten gives this row, with 286 + 126 + 1 = 413 at residue 3.
    EXPECT_EQ(SumModTableText("和除10", "12"), "200|210|126|413|290|455|320|404|275|310|");
    EXPECT_EQ(SumModTableText("和除10", "12345"), "299|302|298|302|298|304|298|302|298|302|");
    // The eleven residues share the picks evenly: 3003 / 11 = 273.
    EXPECT_EQ(SumModTableText("和除11", "12345"), Repeat("273|", 11));
    EXPECT_EQ(SumModTableText("和除50", "12"),
              "0|0|0|286|220|385|285|369|260|295|195|205|125|126|70|70|35|35|15|15|5|5|1|1|" +
                  Repeat("0|", 26));
}

TEST(SumModTableTextTest, EveryModulusAndGroupHasNEntriesSummingToAll) {
    for (int n = 10; n <= 50; ++n) {
        const std::string name = "和除" + std::to_string(n);
        for (const std::string& group : PositionGroups()) {
            const std::string& text = SumModTableText(name, group);
            ASSERT_EQ(TableEntries(text).size(), static_cast<std::size_t>(n)) << name << group;
            EXPECT_EQ(RowTotal(text), 3003) << name << " " << group;
        }
    }
}

TEST(SumModTableTextTest, OtherNamesAndKeysGiveNoTable) {
    // The modulus must be 10 to 50, written without a leading zero or blanks, and the key must be
    // one of the position groups.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"和除9", "12"}, {"和除51", "12"}, {"和除010", "12"}, {"和除 10", "12"}, {"和除10 ", "12"},
        {"和除", "12"},  {"和10", "12"},   {"和除10", "1"},   {"和除10", "21"},  {"和除10", ""},
    };
    for (const auto& [name, group] : cases)
        EXPECT_EQ(SumModTableText(name, group), "") << name << " / " << group;
}

TEST(ResidueSumTableTextTest, ReferenceRows) {
    // Entry s counts the picks whose residues at the given positions add up to s. It agrees with
    // the modulo 3 patterns of the same group: sum 1 is 01 and 10, 307 + 452 = 759. Two residues
    // reach at most 4 here, and zeros fill the rest of the row.
    EXPECT_EQ(ResidueSumTableText(3, 12), "127|759|961|954|202|0|0|0|0|0|0|");
    EXPECT_EQ(ResidueSumTableText(3, 12345), "1|25|125|350|625|751|625|350|125|25|1|");
    EXPECT_EQ(ResidueSumTableText(4, 12), "37|398|502|946|608|448|64|0|0|0|0|0|0|0|0|0|");
}

// Residues of 01..15 modulo 15 are 0..14 once each, so only 01 02 03 04 15 reaches 10 and only
// 10 11 12 13 14 reaches 60.
TEST(ResidueSumTableTextTest, FifteenCountsNumberFifteenAsResidueZero) {
    const auto entries = TableEntries(ResidueSumTableText(15, 12345));
    // Sums run from 0 to 5 * 14 = 70. The size is asserted because the lines below index up to the
    // last entry.
    ASSERT_EQ(entries.size(), 71u);
    for (int s = 0; s <= 9; ++s) EXPECT_EQ(entries[s], 0) << s;
    for (int s = 61; s <= 70; ++s) EXPECT_EQ(entries[s], 0) << s;
    EXPECT_EQ(entries[10], 1);
    EXPECT_EQ(entries[60], 1);
}

TEST(ResidueSumTableTextTest, EveryRowHasFivePMinusFourEntriesSummingToAll) {
    for (int p = 3; p <= 15; ++p) {
        for (const std::string& group : PositionGroups()) {
            const std::string& text = ResidueSumTableText(p, std::stoi(group));
            // Five residues of at most p - 1 add up to 0 .. 5p - 5, hence 5p - 4 entries. Smaller
            // groups keep the same length.
            ASSERT_EQ(TableEntries(text).size(), static_cast<std::size_t>(5 * p - 4)) << p << group;
            EXPECT_EQ(RowTotal(text), 3003) << p << " " << group;
        }
    }
    // The modulus lies outside 3 to 15, or the number is not a position group; zero and negative
    // numbers are refused as well.
    for (auto [p, group] : {std::pair{2, 12}, {16, 12}, {3, 21}, {3, 1}, {3, 0}, {3, -12}})
        EXPECT_EQ(ResidueSumTableText(p, group), "") << p << " " << group;
}

TEST(GapPairTableTextTest, ReferenceRowsTogetherCoverAllCombinations) {
    // Row p holds the picks whose second largest gap between neighbours is p, ties included, and
    // entry i those whose largest gap is i + 1. In row 1 the other three gaps are 1: a largest gap
    // of 2 can stand in 4 places with 10 starting numbers, which makes 40. Row p opens with p - 1
    // zeros, as the largest gap cannot be below the second.
    const std::string_view rows[] = {
        "11|40|36|32|28|24|20|16|12|8|4|",    "0|93|204|176|148|120|92|64|36|12|0|",
        "0|0|183|332|256|180|108|48|12|0|0|", "0|0|0|174|228|120|48|12|0|0|0|",
        "0|0|0|0|60|48|12|0|0|0|0|",          "0|0|0|0|0|6|0|0|0|0|0|",
    };
    std::int64_t total = 0;
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(GapPairTableText(p), rows[p - 1]) << p;
        total += RowTotal(GapPairTableText(p));
    }
    EXPECT_EQ(total, 3003);
    // Only 01 .. 15 with the differences 6, 6, 1, 1 in some order.
    EXPECT_EQ(TableEntries(GapPairTableText(6))[5], 6);
    EXPECT_EQ(GapPairTableText(0), "");
    EXPECT_EQ(GapPairTableText(7), "");
}

TEST(TensPatternCountTest, SortedPatternsAndNothingElse) {
    // A 0 stands for a number from 01 to 09 and a 1 for one from 10 to 15, so "00011" is C(9,3) *
    // C(6,2) = 84 * 15 = 1260. A sorted pick cannot have a 0 after a 1.
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"00000", 126}, {"00001", 756}, {"00011", 1260}, {"00111", 720},
        {"01111", 135}, {"11111", 6},   {"10000", 0},    {"00101", 0},
        {"0001", 0},    {"000011", 0},  {"0001x", 0},    {"", 0},
    };
    for (const auto& [pattern, count] : cases)
        EXPECT_EQ(TensPatternCount(pattern), count) << pattern;
}

TEST(GroupHitCountTest, ReferenceValuesAndRefusals) {
    struct Case {
        int g, lo, hi;
        std::int32_t count;
    };
    // Counts the picks with lo to hi of their numbers inside a group of g: the sum of C(g,k) *
    // C(15-g,5-k). For 5, 2, 3 that is 10 * 120 + 10 * 45 = 1650. With g = 15 all five numbers
    // hit, so 0 to 4 hits gives 0.
    const Case cases[] = {
        {1, 1, 1, 1001},
        {4, 0, 0, 462},
        {4, 1, 1, 1320},
        {4, 2, 2, 990},
        {5, 2, 3, 1650},
        {10, 5, 5, 252},
        {15, 5, 5, 3003},
        {15, 0, 4, 0},
        // hi above g is refused, not clipped, even when lo fits.
        {3, 1, 4, 0},
        {0, 0, 0, 0},
        {16, 0, 5, 0},
        {4, -1, 2, 0},
        {4, 3, 2, 0},
        {4, 5, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupHitCount(c.g, c.lo, c.hi), c.count) << c.g << " " << c.lo << " " << c.hi;
}

TEST(GroupHitCountTest, AllHitCountsOfAGroupCoverEveryCombination) {
    // For groups under five hi must stop at g, since a larger hi is refused and would give 0.
    for (int g = 1; g <= 15; ++g) EXPECT_EQ(GroupHitCount(g, 0, std::min(g, 5)), 3003) << g;
}

// The families read the numbers, the texts are made from them: both must say the same for
// every key, the keys without a table included.
TEST(TableEntriesTest, NumbersAgreeWithTheTextOfEveryTable) {
    auto same = [](std::span<const std::int32_t> numbers, std::string_view text) {
        return std::vector<std::int32_t>(numbers.begin(), numbers.end()) == TableEntries(text);
    };
    std::vector<std::string> keys = PositionGroups();
    // These add the keys of the step and item tables, a group with its digits reversed, and keys
    // that fit no table.
    for (const char* other : {"1", "2", "3", "4", "5", "21", "", "x"}) keys.push_back(other);
    for (const std::string& key : keys) {
        // The item table has text but no counts, so its number form must be empty.
        for (const char* table :
             {"除三分布注数", "奇偶分布注数", "质合分布注数", "位差注数", "连号注数", "项目"})
            EXPECT_TRUE(same(FormTableEntries(table, key),
                             table == std::string_view("项目") ? "" : FormTableText(table, key)))
                << table << " " << key;
        // The range goes one past each end, so that both forms must also agree where there is no
        // table.
        for (int n = 9; n <= 51; ++n)
            EXPECT_TRUE(
                same(SumModEntries(n, key), SumModTableText("和除" + std::to_string(n), key)))
                << n << " " << key;
        for (int p = 2; p <= 16; ++p) {
            // std::stoi throws when the text holds no number, so these two keys are passed as 0,
            // which is no group either.
            const int group = key.empty() || key == "x" ? 0 : std::stoi(key);
            EXPECT_TRUE(same(ResidueSumEntries(p, key), ResidueSumTableText(p, group)))
                << p << " " << key;
        }
    }
    for (int p = 0; p <= 7; ++p) EXPECT_TRUE(same(GapPairEntries(p), GapPairTableText(p))) << p;
}

TEST(TableEntriesTest, SplitsAtBarsAndDropsTheTrailingEmptyPiece) {
    EXPECT_THAT(TableEntries("1|22|0|"), ElementsAre(1, 22, 0));
    EXPECT_TRUE(TableEntries("").empty());
    // A last piece without a bar still counts.
    EXPECT_THAT(TableEntries("7"), ElementsAre(7));
}

// ---- counts kept beside the families' item lists ---------------------------------------

TEST(FamilyCountsTest, ConsecutiveStatesPartitionTheCombinations) {
    // The digits count separate pairs, runs of three, and runs of four or five consecutive
    // numbers. "110" is a pair beside a run of three, and the 121 of "001" is 110 picks with a run
    // of exactly four or a wholly consecutive tail end, 11 of them runs of five.
    std::vector<std::pair<std::string, std::int32_t>> got;
    for (const auto& entry : ConsecutiveStateCounts()) got.emplace_back(entry.item, entry.count);
    EXPECT_THAT(got, ElementsAre(std::pair<std::string, std::int32_t>{"000", 462},
                                 std::pair<std::string, std::int32_t>{"100", 1320},
                                 std::pair<std::string, std::int32_t>{"200", 495},
                                 std::pair<std::string, std::int32_t>{"010", 495},
                                 std::pair<std::string, std::int32_t>{"110", 110},
                                 std::pair<std::string, std::int32_t>{"001", 121}));
}

TEST(FamilyCountsTest, ZoneHits) {
    // A hit is a position whose number lies in its own block of three: 01 to 03 for the first, 13
    // to 15 for the fifth. Five hits leave three choices each, 3^5 = 243. Zero hits cannot happen
    // in a sorted pick, and six is out of range.
    const std::int32_t expected[] = {0, 429, 792, 891, 648, 243, 0};
    for (int hits = 0; hits <= 6; ++hits) EXPECT_EQ(ZoneHitCount(hits), expected[hits]) << hits;
}

TEST(FamilyCountsTest, JumpResiduesTellingValues) {
    const auto& counts = JumpResidueCounts();
    auto at = [&](std::string_view digits) {
        int index = 0;
        // The four digits, gaps between neighbours modulo 3, are read as a base 3 number: "0120"
        // is 9 + 6 = 15. "0000" needs four gaps of 3, which span 12 and leave 3 starting numbers.
        for (char d : digits) index = index * 3 + (d - '0');
        return counts[static_cast<std::size_t>(index)];
    };
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"0000", 3},   {"0001", 13}, {"0002", 8},  {"0120", 18},
        {"1111", 133}, {"1212", 63}, {"2101", 48}, {"2222", 33},
    };
    for (const auto& [item, count] : cases) EXPECT_EQ(at(item), count) << item;
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3003);
    EXPECT_EQ(*std::min_element(counts.begin(), counts.end()), 3);
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), 133);
}

TEST(FamilyCountsTest, SpanRows) {
    // These are the difference rows without their zeros: row k covers differences k to k + 10
    // between positions k apart.
    EXPECT_EQ(SpanTableText(1), "1001|715|495|330|210|126|70|35|15|5|1|");
    EXPECT_EQ(SpanTableText(2), "286|440|495|480|420|336|245|160|90|40|11|");
    EXPECT_EQ(SpanTableText(3), "66|165|270|360|420|441|420|360|270|165|66|");
    EXPECT_EQ(SpanTableText(4), "11|40|90|160|245|336|420|480|495|440|286|");
    EXPECT_EQ(SpanTableText(0), "");
    EXPECT_EQ(SpanTableText(5), "");
}

TEST(FamilyCountsTest, ThreeWaySplitCompositions) {
    std::string items;
    std::vector<std::int32_t> counts;
    // The digits say how many numbers come from each of three sets of five, so they add up to 5.
    // "113" is 5 * 5 * 10 = 250.
    for (const auto& entry : ThreeWaySplitCounts()) {
        items += entry.item + " ";
        counts.push_back(entry.count);
    }
    EXPECT_EQ(items,
              "005 014 023 032 041 050 104 113 122 131 140 203 212 221 230 302 311 320 401 410 "
              "500 ");
    EXPECT_THAT(counts, ElementsAre(1, 25, 100, 100, 25, 1, 25, 250, 500, 250, 25, 100, 500, 500,
                                    100, 100, 250, 100, 25, 25, 1));
}

TEST(FamilyCountsTest, BankerDragCounts) {
    // The value is C(drags, 5 - bankers): the bankers are fixed and the drags fill the other
    // places. One banker with 6 drags gives C(6,4) = 15.
    const std::vector<std::int32_t> expected[] = {
        {5, 15, 35, 70, 126, 210, 330, 495, 715},
        {4, 10, 20, 35, 56, 84, 120, 165, 220},
        {3, 6, 10, 15, 21, 28, 36, 45, 55},
    };
    for (int bankers = 1; bankers <= 3; ++bankers) {
        std::vector<std::int32_t> got;
        // Bankers and drags together run from 6 to 14 numbers, which makes nine columns for each
        // banker count.
        for (int drags = 6 - bankers; drags <= 14 - bankers; ++drags)
            got.push_back(BankerDragCount(bankers, drags));
        EXPECT_EQ(got, expected[bankers - 1]) << bankers;
    }
    // Two bankers need three more numbers, and two drags cannot supply them.
    EXPECT_EQ(BankerDragCount(2, 2), 0);
    EXPECT_EQ(BankerDragCount(-1, 10), 0);
    EXPECT_EQ(BankerDragCount(6, 10), 0);
}

}  // namespace
}  // namespace hd
