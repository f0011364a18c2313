/*
 * Checks the forms built on the gaps between neighbouring numbers of a five-number draw.
 * Hand-worked draws pin the residue class and the pair and triple predicates. The catalogue's item
 * lists are then checked for size and content, and a run over all combinations ties each item's
 * carrying rule to its combination count.
 */
#include "forms/jump_forms.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "forms/catalogue.h"
#include "stats/item_scan.h"

namespace hd {
namespace {

Combination C(int a, int b, int c, int d, int e) {
    return {a, b, c, d, e};
}

TEST(JumpFormsTest, TellingDraws) {
    struct Case {
        Combination draw;
        const char* residues;
        std::vector<const char*> pairs;    // every 三码跳变 item carried
        std::vector<const char*> triples;  // every 四码跳变 item carried
    };
    // The gaps of 1 2 3 5 7 are 1, 1, 2, 2: modulo 3 they give 1122, and neighbouring gaps give
    // pairs 11, 12, 22 and triples 112, 122. In 1 12 13 14 15 the first gap, 11, leaves residue 2
    // but fits no one-digit item, so only 11 and 111 remain.
    const std::vector<Case> cases = {
        {C(1, 2, 3, 4, 5), "1111", {"11"}, {"111"}},
        {C(1, 4, 7, 10, 13), "0000", {"33"}, {"333"}},
        {C(1, 2, 3, 5, 7), "1122", {"11", "12", "22"}, {"112", "122"}},
        {C(1, 12, 13, 14, 15), "2111", {"11"}, {"111"}},
        {C(1, 11, 12, 13, 15), "1112", {"11", "12"}, {"112"}},
        {C(1, 11, 13, 14, 15), "1211", {"11", "21"}, {"211"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.draw));
        EXPECT_EQ(JumpResidueClass(c.draw), c.residues);
        std::vector<std::string> pairs;
        // Ascending loops meet an item once, so expected lists must be sorted without repeats: 1 2
        // 3 4 5 has gaps 1, 1 three times over but lists 11 once.
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                if (CarriesJumpPair(c.draw, a, b)) pairs.push_back(std::to_string(a * 10 + b));
        EXPECT_EQ(pairs, std::vector<std::string>(c.pairs.begin(), c.pairs.end()));
        std::vector<std::string> triples;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int d = 1; d <= 9; ++d)
                    if (CarriesJumpTriple(c.draw, a, b, d))
                        triples.push_back(std::to_string(a * 100 + b * 10 + d));
        EXPECT_EQ(triples, std::vector<std::string>(c.triples.begin(), c.triples.end()));
    }
}

TEST(JumpFormsTest, ItemListsLeaveOutImpossibleJumps) {
    const History none;
    const RunContext context{none};
    auto texts = [&](const char* name) {
        std::vector<std::string> all;
        const auto form = DetailFormFor(context, name);
        for (std::size_t i = 0; i < form->itemCount; ++i) all.push_back(form->itemText(i));
        return all;
    };
    const auto pairs = texts("三码跳变");
    const auto triples = texts("四码跳变");
    // Four gaps of at least 1 span at most 14, so a pair sums to at most 12 and a triple to at
    // most 13. Of 81 digit pairs 21 exceed 12, which leaves 60; 49 sums to 13 and 555 to 15.
    EXPECT_EQ(pairs.size(), 60u);
    EXPECT_EQ(triples.size(), 274u);
    for (const char* missing : {"49", "99"}) {
        EXPECT_EQ(std::count(pairs.begin(), pairs.end(), missing), 0) << missing;
    }
    EXPECT_EQ(std::count(triples.begin(), triples.end(), "555"), 0);
    // Index 5 in four base-3 digits is 0012 (1 * 3 + 2), so this pins the item's place as well as
    // its text.
    EXPECT_EQ(texts("跳变分布")[5], "0012");
}

// Every combination counted by the items it carries gives the items' counts.
TEST(JumpFormsTest, CountsAgreeWithTheCombinations) {
    History all;
    for (const auto& draw : test::EveryCombination()) all.draws.push_back(draw);
    const RunContext context{all};
    for (const char* name : {"跳变分布", "三码跳变", "四码跳变"}) {
        const auto form = DetailFormFor(context, name);
        const auto occurrences = OccurrencesOfAll(*form, all.size());
        for (std::size_t item = 0; item < form->itemCount; ++item) {
            EXPECT_EQ(static_cast<std::int64_t>(occurrences[item].size()), form->comboCount(item))
                << name << " " << form->itemText(item);
        }
    }
}

}  // namespace
}  // namespace hd
