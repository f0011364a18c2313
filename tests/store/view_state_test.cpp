#include "store/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string_view>
#include <tuple>
#include <vector>

#include "test_support/non_regular_files.h"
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

// The one-pass load gives what decoding the whole file and parsing the text gives, for texts
// with CJK, symbols, damaged bytes, a "|" that is the second byte of a GBK character, lines
// without a final CR LF and files too short to be a view.
TEST(ViewState, LoadMatchesParsingTheDecodedFile) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    const std::string gbkCases[] = {
        "a\r\nb\r\nc\r\n",
        "a\r\nb\r\nc",
        "a\r\nb\r\n\r\n|x|y\r\n\r\n",
        "\xa1\xef\xcd\xb3\r\n\xa1\xfa\r\n\xd1\xa1\r\n\xa1\xcc|\xc1\xac|1|2|3|4|5|6|7|8|9\r\n",
        // 乇 is 81 7C in GBK: its second byte is "|".
        "p\r\nq\r\nr\r\n|\x81\x7c|1\r\n",
        // Bytes that are no GBK: a lone lead byte at a line end, 0x80, 0xFF.
        "\x81\r\n\x80z\r\n\xff\r\n\xd1|\x81\r\nlast\xd1",
    };
    for (const std::string& bytes : gbkCases) {
        ASSERT_TRUE(WriteFileAtomic(path, bytes));
        const auto expected = ParseViewState(ReadTextFile(path));
        const ViewState loaded = LoadViewState(path);
        const ViewState fallback = EmptyViewState();
        const ViewState& want = expected ? *expected : fallback;
        EXPECT_EQ(loaded.cutoffText, want.cutoffText) << bytes;
        EXPECT_EQ(loaded.formText, want.formText) << bytes;
        EXPECT_EQ(loaded.slipNames, want.slipNames) << bytes;
        EXPECT_EQ(loaded.rows, want.rows) << bytes;
        // The head alone: the same panels and slips, no rows.
        const auto head = LoadViewStateHead(path);
        ASSERT_EQ(head.has_value(), expected.has_value()) << bytes;
        if (head) {
            EXPECT_EQ(head->cutoffText, want.cutoffText);
            EXPECT_EQ(head->slipNames, want.slipNames);
            EXPECT_TRUE(head->rows.empty());
        }
    }
}

TEST(ViewState, LargeFilesReadInChunksGiveTheSameRows) {
    // Rows of odd lengths, so that line ends and GBK characters fall across the chunk borders.
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    ViewState state = EmptyViewState();
    state.rows.clear();
    for (int r = 0; r < 40000; ++r) {
        std::string legend;
        for (int k = 0; k < r % 37; ++k) legend += (k % 3 ? "★" : "12");
        state.rows.push_back(SavedGridRow{r % 5 ? "" : "√", "胆3拖6", std::to_string(r), "7", "8",
                                          "9", "10", legend, "0000" + std::to_string(r % 10)});
    }
    ASSERT_TRUE(SaveViewState(path, state));
    ASSERT_GT(std::filesystem::file_size(path), 2u << 20);
    std::size_t reports = 0;
    const ViewState loaded = LoadViewState(path, [&](std::size_t, std::size_t) { ++reports; });
    EXPECT_EQ(loaded.rows, ParseViewState(ReadTextFile(path))->rows);
    EXPECT_EQ(loaded.rows, state.rows);
    EXPECT_GE(reports, 3u);
}

TEST(ViewState, SaveWritesTheFileAsTheTextCodecWould) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    ViewState state;
    state.cutoffText = "★统计截止期号：2026041";
    state.formText = "▲当前显示项目：胆3拖6 共2条";
    state.slipNames = {"2026042期自选单-1", "2026042期优选单-1"};
    state.rows = {SavedGridRow{"√", "胆3拖6", "01 02 03 -04 ", "5", "6", "7", "8", "1★★3", ""},
                  SavedGridRow{"", "连号状态", "×→●○", "", "", "", "", "", "00001"}};
    ASSERT_TRUE(SaveViewState(path, state));
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk(ViewStateText(state)));

    // Rows held elsewhere, with progress.
    std::vector<std::size_t> told;
    ASSERT_TRUE(SaveViewState(
        path, state, 2,
        [&](std::size_t r) {
            SavedRowCells cells;
            for (std::size_t f = 0; f < 9; ++f) cells[f] = state.rows[1 - r][f];
            return cells;
        },
        [&](std::size_t done, std::size_t) { told.push_back(done); }));
    std::swap(state.rows[0], state.rows[1]);
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk(ViewStateText(state)));
}

TEST(ViewState, SaveThatCannotStoreOrReplaceChangesNothing) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    ViewState state = EmptyViewState();
    ASSERT_TRUE(SaveViewState(path, state));
    const auto before = ReadFileBytes(path);

    // A character outside the file encoding.
    state.rows[0][1] = "形态😀";
    WriteResult result = SaveViewState(path, state);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("无法保存的字符"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), before);

    // A stop asked for on the way (a cancelled job).
    struct Stop {};
    state = EmptyViewState();
    state.rows.assign(10000, SavedGridRow{"", "形态", "1"});
    EXPECT_THROW(SaveViewState(
                     path, state, state.rows.size(),
                     [&](std::size_t r) {
                         SavedRowCells cells;
                         for (std::size_t f = 0; f < 9; ++f) cells[f] = state.rows[r][f];
                         return cells;
                     },
                     [](std::size_t, std::size_t) { throw Stop{}; }),
                 Stop);
    EXPECT_EQ(ReadFileBytes(path), before);

    // A folder in the file's place cannot be read: it is not replaced, and the reason is ours.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "kept");
    result = SaveViewState(path, EmptyViewState());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("是一个文件夹"), std::string::npos) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(path / "kept"));
}

// Saving the slip list rewrites line 3 alone: the file comes out as a whole save of the view
// with the new names would write it, and a view larger than the whole-file reader takes is no
// obstacle.
TEST(ViewState, SlipNamesAreReplacedAndTheRowsCopiedAsTheyAre) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    ViewState state;
    state.cutoffText = "★统计截止期号：2026041";
    state.formText = "▲当前显示项目：胆3拖6 共2条";
    state.slipNames = {"2026042期自选单-1"};
    state.rows = {SavedGridRow{"√", "胆3拖6", "01 02 03 -04 ", "5", "6", "7", "8", "1★★3", ""},
                  SavedGridRow{"", "连号状态", "×→●○", "", "", "", "", "", "00001"}};
    ASSERT_TRUE(SaveViewState(path, state));
    std::vector<std::string> seen;
    const auto change = [&seen](const std::vector<std::string>& onDisk) {
        seen = onDisk;
        auto names = onDisk;
        names.push_back("2026042期连号状态→200");
        return names;
    };
    ASSERT_TRUE(ReplaceSlipNames(path, change));
    EXPECT_EQ(seen, state.slipNames);
    state.slipNames.push_back("2026042期连号状态→200");
    EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk(ViewStateText(state)));

    // Over the whole-file reader's limit: the rows come through byte for byte.
    state.rows.assign(20000, SavedGridRow{"", "胆3拖6", "01 02 03 -04 ", "5", "6", "7", "8",
                                          std::string(1800, '1'), ""});
    ASSERT_TRUE(SaveViewState(path, state));
    const auto large = ReadFileChecked(path, kRowsFileReadLimit).text;
    ASSERT_GT(static_cast<long long>(large.size()), kFileReadLimit);
    ASSERT_TRUE(ReplaceSlipNames(path, change));
    state.slipNames.push_back("2026042期连号状态→200");
    const auto after = ReadFileChecked(path, kRowsFileReadLimit).text;
    EXPECT_EQ(LoadViewStateHead(path)->slipNames, state.slipNames);
    const std::size_t rows = large.find("\r\n", large.find("\r\n", large.find("\r\n") + 2) + 2);
    const std::size_t rowsAfter =
        after.find("\r\n", after.find("\r\n", after.find("\r\n") + 2) + 2);
    EXPECT_TRUE(std::string_view(after).substr(rowsAfter) == std::string_view(large).substr(rows));

    // A head without rows gets the grid's one blank row; a missing or empty file the empty view.
    ASSERT_TRUE(WriteFileAtomic(path, "a\r\nb\r\n\r\n"));
    ASSERT_TRUE(ReplaceSlipNames(path, change));
    EXPECT_EQ(ReadFileBytes(path),
              "a\r\nb\r\n" + *Utf8ToGbk("2026042期连号状态→200") + "\r\n||||||||\r\n");
    for (const bool empty : {true, false}) {
        std::filesystem::remove(path);
        if (empty) {
            ASSERT_TRUE(WriteFileAtomic(path, ""));
        }
        ASSERT_TRUE(ReplaceSlipNames(path, change));
        ViewState fresh = EmptyViewState();
        fresh.slipNames = {"2026042期连号状态→200"};
        EXPECT_EQ(ReadFileBytes(path), Utf8ToGbk(ViewStateText(fresh)));
    }

    // Two lines are no saved view, and a name outside the file encoding is no name: refused, and
    // not a byte changes.
    for (const auto& [text, names, says] :
         std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
             {"甲\r\n乙\r\n", {"x"}, "不是可以识别的投单列表"},
             {"a\r\nb\r\nc\r\n", {"形态😀"}, "无法保存的字符"}}) {
        ASSERT_TRUE(WriteTextFile(path, text));
        const auto before = ReadFileBytes(path);
        const WriteResult refused = ReplaceSlipNames(path, [&](const auto&) { return names; });
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error.find(says), std::string::npos) << refused.error;
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// The saved view is read in chunks, not through the whole-file reader, and has a limit of its
// own: the same refusals hold for it, and the shutdown's save leaves the thing where it is.
TEST(ViewState, OnlyARegularFileWithinItsLimitIsReadOrReplaced) {
    const testing_support::ScratchFolder scratch("hd_view_state");
    const auto path = scratch / "data";
    for (const auto& special : testing_support::SpecialFiles(kRowsFileReadLimit)) {
        SCOPED_TRACE(special.what);
        if (!special.make(path)) {
            std::cout << "skipped: " << special.what << " cannot be made here\n";
            continue;
        }
        const std::string before = testing_support::Identity(path);
        std::size_t rows = 0;
        const RowSink sink{{}, [&rows](SavedGridRow&&) { ++rows; }};
        EXPECT_FALSE(ReadViewState(path, sink));
        EXPECT_EQ(rows, 0u);
        EXPECT_FALSE(LoadViewStateHead(path));
        EXPECT_EQ(LoadViewState(path).formText, kNoFormText);
        const WriteResult saved = SaveViewState(path, EmptyViewState());
        EXPECT_FALSE(saved);
        EXPECT_NE(saved.error.find(special.reason), std::string::npos) << saved.error;
        EXPECT_EQ(testing_support::Identity(path), before);
        const WriteResult named = ReplaceSlipNames(path, [](const auto& names) { return names; });
        EXPECT_FALSE(named);
        EXPECT_NE(named.error.find(special.reason), std::string::npos) << named.error;
        EXPECT_EQ(testing_support::Identity(path), before);
        std::filesystem::remove_all(path);
    }
}

TEST(ViewStatus, PanelTextsComeFromTheFactsAndTheRowCount) {
    struct Case {
        const char* cutoff;
        const char* form;
        std::size_t rows;
        const char* cutoffAfter;
        const char* formAfter;
    };
    const Case cases[] = {
        {"★统计截止期号：2026150", "▲当前显示项目：全部形态 共3942条", 3942,
         "★统计截止期号：2026150", "▲当前显示项目：全部形态 共3942条"},
        {"统计截止期号：没有数据", "当前显示项目：没有形态 共0条", 0, "统计截止期号：没有数据",
         "当前显示项目：没有形态 共0条"},
        // After 清除未选, in this version and as an older one saved it.
        {"★统计截止期号：2026150 共有6个组合形态", "▲当前显示项目：胆3拖6 共420420条", 6,
         "★统计截止期号：2026150 共有6个组合形态", "▲当前显示项目：胆3拖6 共6条"},
        {"共有6个组合形态", "▲当前显示项目：胆3拖6 共420420条", 6,
         "★统计截止期号：未知 共有6个组合形态", "▲当前显示项目：胆3拖6 共6条"},
        // A form whose name holds " 共" itself, and a text of no known shape.
        {"x", "▲当前显示项目：甲 共乙 共12条", 3, "x", "▲当前显示项目：甲 共乙 共3条"},
        {"", "别的", 1, "", "别的 共1条"},
    };
    for (const Case& c : cases) {
        const ViewStatus status = ViewStatusFromTexts(c.cutoff, c.form);
        EXPECT_EQ(CutoffPanelText(status, c.rows), c.cutoffAfter) << c.cutoff;
        EXPECT_EQ(FormPanelText(status, c.rows), c.formAfter) << c.form;
    }
    ViewStatus cleared{"★统计截止期号：2026150", "▲当前显示项目：", "全部形态", true};
    EXPECT_EQ(CutoffPanelText(cleared, 0), "★统计截止期号：2026150 共有0个组合形态");
    // The count replaces what followed the cut-off's first blank.
    cleared.cutoff = "★统计截止期号：2026041 的统计";
    EXPECT_EQ(CutoffPanelText(cleared, 2), "★统计截止期号：2026041 共有2个组合形态");
}

}  // namespace
}  // namespace hd
