/*
 * Checks how a click on a form name becomes a detail view, from the choice of the form to its rows
 * and their listing as text. The first tests walk hand-made routes and the views built on them;
 * the later ones hand a form straight to DetailRows and ForEachDetailText. Most due figures rest
 * on a ten-draw history in which item "a" (3 combinations, draws 2, 3 and 7 counted from 0) leaves
 * gaps of 2, 0, 3 and 2 draws. The listing tests take DetailRows as the reference for the text,
 * then make the listing fail midway.
 */
#include "stats/detail_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "stats/run.h"
#include "stats/summary_file.h"
#include "stats_test_support.h"
#include "store/file_names.h"
#include "test_support/refusal_print.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

// Detail forms of hand-made routes: one item, none, two items.
std::optional<Form> OneItem(const RunContext&, std::string_view) {
    return test::HandForm("one", {{"a", 1, {1}}});
}
std::optional<Form> NoForm(const RunContext&, std::string_view) {
    return std::nullopt;
}
std::optional<Form> TwoItems(const RunContext&, std::string_view) {
    return test::HandForm("two", {{"a", 3, {2, 3, 7}}, {"b", 2, {}}});
}

// The tests overlap: "甲丁" passes the first and the fourth, "乙丁" the second and the fourth. Order
// therefore decides the outcome, and the cases below break if the entries are moved. The list is
// static, so the returned reference stays valid after the call.
const std::vector<DetailRoute>& HandRoutes() {
    using S = std::string_view;
    static const std::vector<DetailRoute> routes = {
        {[](S s) { return s.starts_with("甲"); }, OneItem},
        {[](S s) { return s.starts_with("乙"); }, NoForm},
        {[](S s) { return s.find("丙") != S::npos; }, nullptr},
        {[](S s) { return s.find("丁") != S::npos || s.starts_with("乙"); }, TwoItems},
    };
    return routes;
}

TEST(DetailViewTest, TheFirstRouteWhoseTestHoldsDecides) {
    const auto history = test::PlainHistory(10);
    const RunContext context{history};
    struct Case {
        const char* name;
        std::size_t items;  // 0: no form
    };
    const std::vector<Case> cases = {
        {"甲丁", 1}, {"乙丁", 0},  // its route has no form for it: later routes are not tried
        {"丙丁", 0},               // a route without a form function
        {"戊丁", 2}, {"戊", 0},
    };
    for (const auto& c : cases) {
        const auto form = DetailFormByRoutes(HandRoutes(), context, c.name);
        // Each hand-made form has one or two items, so 0 can only mean that no form came back.
        EXPECT_EQ(form ? form->itemCount : 0, c.items) << c.name;
        if (form) {
            // The hand-made forms are called "one" and "two"; the form comes back under the
            // selected text instead.
            EXPECT_EQ(form->name, c.name);
        }
    }
}

TEST(DetailViewTest, ViewsOfOneClick) {
    const testing_support::ScratchFolder scratch("hd_detail_routes");
    const auto dir = scratch / "app";
    const auto summary = files::In(dir, files::kSummaryFile);
    const auto history = test::PlainHistory(10);
    const RunContext context{history};
    // The window goes in as text, because both the refusal and the rounding happen inside the
    // call.
    auto view = [&](const char* selected, const char* window) {
        return ShowFormDetailByRoutes(HandRoutes(), selected, window, context, summary);
    };

    // This name has a route with a two-item form, so the refusal comes from the window alone.
    const auto refused = view("戊丁", "0");
    EXPECT_EQ(refused.kind, DetailView::Kind::Refused);
    EXPECT_EQ(refused.message, kZeroWindowDetailMessage);
    // NoList covers both a route without a form function and a name that no route takes.
    EXPECT_EQ(view("丙", "1").kind, DetailView::Kind::NoList);
    EXPECT_EQ(view("戊", "1").kind, DetailView::Kind::NoList);

    // The rows use the rounded window (2.5 -> 2) and are named by the selected text.
    const auto items = view("戊丁", "2.5");
    ASSERT_EQ(items.kind, DetailView::Kind::Items);
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0].formName, "戊丁");
    // Window 2 adds the two newest gaps of "a", 2 + 3 = 5, and its 3 combinations make 15.
    EXPECT_EQ(items.rows[0].dueIndex, "15");

    // The all-forms entry is shown from the summary file, not through a route. That file is not
    // written yet, and the view then holds a single default row rather than none.
    const auto missing = view(kAllFormsEntry.data(), "1");
    EXPECT_EQ(missing.kind, DetailView::Kind::Summary);
    EXPECT_EQ(missing.rows, std::vector<StatisticsRow>(1));
    std::vector<StatisticsRow> rows(3);
    // Distinct names make a lost, repeated or reordered row show up when the same click reads the
    // file back.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].formName = "形态" + std::to_string(i);
    ASSERT_TRUE(WriteSummaryFile(dir, rows));
    EXPECT_EQ(view(kAllFormsEntry.data(), "1").rows, rows);
}

// The text is judged before rounding: "0.4" passes although it rounds to window 0. Text without a
// number is refused with the zero-window message, and a negative window is allowed.
TEST(DetailViewTest, RefusalIsOnTheUnroundedWindow) {
    EXPECT_EQ(DetailRefusal("0"), Refusal{std::string(kZeroWindowDetailMessage)});
    EXPECT_EQ(DetailRefusal("abc"), Refusal{std::string(kZeroWindowDetailMessage)});
    EXPECT_FALSE(DetailRefusal("0.4"));
    EXPECT_FALSE(DetailRefusal("-1"));
}

// Rows of a hand-made form: the window rules of the view.
TEST(DetailViewTest, WindowRoundsAndNegativeTakesAllPieces) {
    const auto history = test::PlainHistory(10);
    const RunContext context{history};
    const auto form = test::HandForm("f", {{"a", 3, {2, 3, 7}}, {"b", 2, {}}});
    struct Case {
        const char* text;
        const char* dueA;
        const char* dueB;
    };
    // For "a": 3 x 2 = 6 with the newest gap, 3 x (2 + 3) = 15 with two, 3 x 0 = 0 for the window
    // rounded to 0, and 3 x (2 + 0 + 3 + 2) = 21 for the negative one. "b" never occurs, so its
    // single piece is the whole history and gives 2 x 10 = 20 unless the window is 0.
    for (const auto& c : std::vector<Case>{
             {"1", "6", "20"}, {"2.5", "15", "20"}, {"0.4", "0", "0"}, {"-3", "21", "20"}}) {
        RunContext rounded = context;
        rounded.window = OmissionWindowFromText(c.text);
        const auto rows = DetailRows(form, rounded);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].dueIndex, c.dueA) << c.text;
        EXPECT_EQ(rows[1].dueIndex, c.dueB) << c.text;
        // Legend and current omission do not depend on the window, so they are the same for each
        // case.
        EXPECT_EQ(rows[0].legend, "2★★3★2");
        EXPECT_EQ(rows[1].legend, "10");
        EXPECT_EQ(rows[1].currentOmission, "10");
        EXPECT_EQ(rows[0].orderKey, "");
    }
}

// The listing as text is the rows joined, across batches, with either due rule and with row
// names of the items' own.
TEST(DetailViewTest, TextListingIsTheRowsJoined) {
    const auto history = test::PlainHistory(40);
    constexpr std::uint32_t kItems = 20000;  // more than one batch
    Form form;
    form.name = "大";
    form.itemCount = kItems;
    form.itemText = [](std::size_t i) { return std::to_string(i) + " "; };
    form.comboCount = [](std::size_t i) { return static_cast<std::int64_t>(i % 7); };
    // 7 and 13 share no factor, so an item is carried by one draw in thirteen: three or four times
    // in 40 draws.
    const auto carries = [](std::size_t item, std::size_t draw) {
        return (item * 31 + draw * 7) % 13 == 0;
    };
    form.carrier.carries = carries;
    // The same relation told per draw. It must name the same items as carries, or the rows would
    // depend on which of the two is used.
    form.carrier.carriedItems = [carries](std::size_t draw, std::vector<std::uint32_t>& items) {
        for (std::uint32_t i = 0; i < kItems; ++i) {
            if (carries(i, draw)) items.push_back(i);
        }
    };
    for (const bool ownNames : {false, true}) {
        for (const auto due : {ShownDue::RankingScore, ShownDue::CountTimesCurrentOmission}) {
            // The form is reused by the passes, so the name function is cleared before each one.
            form.rowName = nullptr;
            if (ownNames)
                form.rowName = [](std::size_t i) { return "三分" + std::to_string(i % 3); };
            form.rules.detailShownDue = due;
            RunContext context{history};
            context.window = 2;
            // Each due rule thus runs once with one thread and once with two.
            context.threads = ownNames ? 2 : 1;
            std::string joined;
            for (const auto& row : DetailRows(form, context)) {
                AppendJoinedRow(joined, row);
                joined += '\n';
            }
            std::string text;
            std::size_t done = 0;
            // Every row ends with a newline, the last one included, as in the joined text. The
            // last progress call must give the full number of rows.
            ForEachDetailText(
                form, context, [&](std::string_view lines) { text += lines; },
                [&](std::size_t rows, std::size_t) { done = rows; });
            EXPECT_EQ(text, joined) << ownNames;
            EXPECT_EQ(done, kItems);
        }
    }
}

// A failure while listing, in the making of a row on a worker or in handing out the lines,
// stops the listing and reaches the caller; lines handed out before it are whole and in order.
TEST(DetailViewTest, AFailureStopsTheListingAndReachesTheCaller) {
    const auto history = test::PlainHistory(30);
    constexpr std::size_t kItems = 50000;  // many blocks, so that workers run ahead
    Form form;
    form.name = "大";
    form.itemCount = kItems;
    form.itemText = [](std::size_t i) {
        // The failure sits far into the items, so that lines have been handed out before it.
        if (i == 31000) throw std::runtime_error("item");
        return std::to_string(i) + " ";
    };
    form.comboCount = [](std::size_t) { return std::int64_t{1}; };
    form.carrier.carries = [](std::size_t item, std::size_t draw) {
        return (item + draw) % 9 == 0;
    };
    for (const unsigned threads : {1u, 2u}) {
        RunContext context{history};
        context.threads = threads;
        std::string text;
        EXPECT_THROW(
            ForEachDetailText(form, context, [&](std::string_view lines) { text += lines; }),
            std::runtime_error);
        // back() on an empty string is undefined, so an empty text has to end the test here.
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text.starts_with("|大|0 |")) << threads;
        EXPECT_EQ(text.back(), '\n');
        // The bound allows 40 bytes for each of the 31000 items before the failing one.
        EXPECT_LT(text.size(), std::size_t{31000} * 40);  // stopped before the failing item

        int calls = 0;
        EXPECT_THROW(ForEachDetailText(form, context,
                                       [&](std::string_view) {
                                           if (++calls == 3) throw std::runtime_error("emit");
                                       }),
                     std::runtime_error);
        // Both failures are runtime errors, so the type cannot tell them apart. Exactly three
        // calls show that the throwing callback was reached and that nothing was handed out after
        // it.
        EXPECT_EQ(calls, 3);
    }
}

}  // namespace
}  // namespace hd
