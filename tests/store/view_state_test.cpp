#include "store/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/scratch_folder.h"

namespace hd {
namespace {

TEST(ViewState, ParsesPanelsSlipsAndRows) {
    const auto state = ParseViewState(
        "★统计截止期号：2026041\r\n▲当前显示项目：全部形态 "
        "共2条\r\n2026042期自选单-1|2026042期优选单-1\r\n"
        "√|连号状态|100|2640|1320|3|2|2★★3★2|00002\r\n|空区形态|x|1\r\n");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->cutoffText, "★统计截止期号：2026041");
    EXPECT_EQ(state->formText, "▲当前显示项目：全部形态 共2条");
    EXPECT_EQ(state->slipNames,
              (std::vector<std::string>{"2026042期自选单-1", "2026042期优选单-1"}));
    ASSERT_EQ(state->rows.size(), 2u);
    EXPECT_EQ(state->rows[0],
              (SavedGridRow{"√", "连号状态", "100", "2640", "1320", "3", "2", "2★★3★2", "00002"}));
    // Missing fields are empty.
    EXPECT_EQ(state->rows[1], (SavedGridRow{"", "空区形态", "x", "1", "", "", "", "", ""}));
}

TEST(ViewState, TooShortTextIsNoSavedView) {
    for (const char* text : {"", "a", "a\r\nb", "a\r\nb\r\nc"}) {
        EXPECT_FALSE(ParseViewState(text)) << text;
    }
    // Three full lines: the panels and slips come back; the grid keeps one blank row.
    const auto state = ParseViewState("a\r\nb\r\n\r\n");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->slipNames.empty());
    EXPECT_EQ(state->rows, std::vector<SavedGridRow>{SavedGridRow{}});
}

TEST(ViewState, RoundTripsThroughTheFile) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    ViewState state;
    state.cutoffText = "统计截止期号：2026041";
    state.formText = "当前显示项目：全部形态 共1条";
    state.slipNames = {"2026042期自选单-1"};
    state.rows = {SavedGridRow{"", "胆1拖2", "01 02 -03 ", "5", "6", "7", "8", "★1", "00001"}};
    ASSERT_TRUE(SaveViewState(path, state));
    const ViewState back = LoadViewState(path);
    EXPECT_EQ(back.cutoffText, state.cutoffText);
    EXPECT_EQ(back.formText, state.formText);
    EXPECT_EQ(back.slipNames, state.slipNames);
    EXPECT_EQ(back.rows, state.rows);

    // The empty view writes one blank row and reads back the same.
    ASSERT_TRUE(SaveViewState(path, EmptyViewState()));
    const ViewState empty = LoadViewState(path);
    EXPECT_EQ(empty.cutoffText, kNoCutoffText);
    EXPECT_EQ(empty.formText, kNoFormText);
    EXPECT_TRUE(empty.slipNames.empty());
    EXPECT_EQ(empty.rows.size(), 1u);
    std::filesystem::remove(path);

    // A missing file is the empty view.
    EXPECT_EQ(LoadViewState(path).cutoffText, kNoCutoffText);
}

}  // namespace
}  // namespace hd
