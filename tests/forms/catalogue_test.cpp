// The catalogue: the run over every family and the detail view's dispatch.
#include "forms/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/sample_history.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

// A test in the wrong place changes which view a name gets without any other sign.
TEST(CatalogueTest, EveryDispatchPlaceIsTakenOnce) {
    // Sorted, the places must read 1, 2, 3 and on without a gap or a double: 1, 2, 2, 4 would fail
    // at index 2, where 3 is expected.
    std::vector<int> places;
    for (const auto& family : Catalogue()) {
        for (const auto& name : family.names) places.push_back(name.place);
    }
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i + 1));
    // The dispatch must be as long as the list of places, so a name left out of it shows up here
    // even when the numbering is sound.
    EXPECT_EQ(DetailDispatch().size(), places.size());
}

TEST(CatalogueTest, EveryFamilyHasARunStepAndADetailForm) {
    std::set<std::string_view> titles;
    for (const auto& family : Catalogue()) {
        EXPECT_TRUE(family.step.forms) << family.step.title;
        EXPECT_TRUE(family.detailForm) << family.step.title;
        // insert gives false in second for a title already in the set, so two families sharing a
        // title fail at the later one.
        EXPECT_TRUE(titles.insert(family.step.title).second) << family.step.title;
    }
    EXPECT_EQ(RunCatalogue().size(), Catalogue().size());
}

TEST(CatalogueTest, DispatchChoosesTheFamilyByTheSelectedText) {
    const auto history = GenerateHistory(40, 3);
    const RunContext context{history};
    struct Case {
        const char* name;
        std::size_t items;  // 0: no list
        const char* firstItem;
    };
    // Count and first item are needed together to tell families apart: 连号状态 and 首位分布 both list 6
    // items, but one starts with 000 and the other with 00000.
    const std::vector<Case> cases = {
        {"定位五分出球数", 5, "1"},
        {"定位1码○○●○○", 7, "05 "},
        {"定位2码●○●○○", 196, "01 02 -05 06 "},
        {"定位3码○○○○●", 35, "09 10 11 "},
        {"出号再现1位", 5, "●○○○○"},
        {"出号再现2位", 10, "●●○○○"},
        {"出号再现3位", 0, ""},
        {"连号状态", 6, "000"},
        {"空区形态", 36, "01-01"},
        {"首位分布", 6, "00000"},
        {"隔3号出现", 11, "00011"},
        {"隔5号出现", 0, ""},
        {"跳变分布", 81, "0000"},
        {"三码跳变", 60, "11"},
        {"四码跳变", 274, "111"},
        // Names that several tests catch go to the first of them.
        {"空区形态连号状态", 6, "000"},
        {"四码跳变首位分布", 6, "00000"},
        {"首位分布空区形态", 36, "01-01"},
        {"位差跳变分布", 81, "0000"},
        {"三分三码跳变", 60, "11"},
        {"不是形态", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        const auto form = DetailFormFor(context, c.name);
        if (c.items == 0) {
            EXPECT_FALSE(form) << c.name;
            // An empty result has no form to read, so the case ends here; ASSERT_TRUE below guards
            // the dereferences that follow it.
            continue;
        }
        ASSERT_TRUE(form) << c.name;
        EXPECT_EQ(form->itemCount, c.items) << c.name;
        EXPECT_EQ(form->itemText(0), c.firstItem) << c.name;
        // The form keeps the selected text whole: 空区形态连号状态 gets the six items of 连号状态 but is not
        // renamed to it.
        EXPECT_EQ(form->name, c.name);
    }
}

TEST(CatalogueTest, ZoneHitItemsAndTheirCounts) {
    const auto history = GenerateHistory(25, 5);
    const auto view = ShowFormDetail("定位五分出球数", "1", RunContext{history}, "");
    ASSERT_EQ(view.kind, DetailView::Kind::Items);
    std::vector<std::string> counts;
    for (const auto& row : view.rows) counts.push_back(row.itemText + ":" + row.comboCount);
    // The five counts add up to 3003, the number of ways to draw 5 numbers from 15.
    EXPECT_EQ(counts, (std::vector<std::string>{"1:429", "2:792", "3:891", "4:648", "5:243"}));
}

TEST(CatalogueTest, RepeatPairsShowCountTimesCurrentOmission) {
    const auto history = GenerateHistory(60, 9);
    RunContext context{history};
    context.window = 3;
    const auto form = DetailFormFor(context, "出号再现2位");
    ASSERT_TRUE(form);
    for (const auto& row : DetailRows(*form, context)) {
        // The product takes the current omission alone, even at window 3. FixedHistoryTest shows
        // the contrast: 连号状态 at window 2 scores item 100 as 1320 x (0 + 4) = 5280 although its
        // current omission is 0; a pair in that state must score 0 here.
        EXPECT_EQ(std::stoll(row.dueIndex),
                  std::stoll(row.comboCount) * std::stoll(row.currentOmission))
            << row.itemText;
    }
}

TEST(CatalogueTest, ViewsOfOneClick) {
    const testing_support::ScratchFolder scratch("hd_detail_view");
    const auto dir = scratch / "app";
    const auto history = GenerateHistory(50, 4);
    RunContext context{history};
    const auto summary = files::In(dir, files::kSummaryFile);

    EXPECT_EQ(ShowFormDetail("连号状态", "0", context, summary).kind, DetailView::Kind::Refused);
    EXPECT_EQ(ShowFormDetail("未知", "1", context, summary).kind, DetailView::Kind::NoList);
    // This has to run before WriteSummaryFile below: with no file written yet the view is still a
    // Summary, holding a single row.
    const auto missing = ShowFormDetail(kAllFormsEntry, "1", context, summary);
    EXPECT_EQ(missing.kind, DetailView::Kind::Summary);
    EXPECT_EQ(missing.rows.size(), 1u);

    // Right after a run the summary shows the run's rows, order keys included.
    const auto run = RunStatistics(context);
    // The file goes into the folder that summary points into. The next comparison reads it back,
    // so a failed write ends the test here.
    ASSERT_TRUE(WriteSummaryFile(dir, run.rows));
    EXPECT_EQ(ShowFormDetail(kAllFormsEntry, "1", context, summary).rows, run.rows);
    EXPECT_EQ(DetailStatusText("连号状态", 6), "▲当前显示项目：连号状态 共6条");
    std::filesystem::remove_all(dir);
}

TEST(CatalogueTest, OutputDoesNotDependOnTheThreads) {
    const auto history = GenerateHistory(300, 11);
    RunContext one{history};
    one.window = 3;
    one.threads = 1;
    // Copying the first context leaves the thread count as the one difference between the two
    // runs.
    RunContext two = one;
    two.threads = 2;
    const auto a = RunStatistics(one).rows;
    const auto b = RunStatistics(two).rows;
    // Two empty lists would compare equal, and front() and back() on an empty vector are
    // undefined, so rows must exist before the checks below.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.front().orderKey, OrderKey(1, a.size()));
    EXPECT_EQ(a.back().orderKey, "00001");
}

}  // namespace
}  // namespace hd
