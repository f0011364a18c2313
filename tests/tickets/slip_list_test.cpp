// The slip list's operations, its round trip through the view-state file, and the slip view.
#include "tickets/slip_list.h"

#include <gtest/gtest.h>

#include "store/file_names.h"
#include "store/text_codec.h"
#include "store/view_state.h"
#include "test_support/scratch_folder.h"
#include "tickets/slip_files.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

std::string Ticks(const SlipList& list) {
    std::string ticks;
    for (const SlipEntry& entry : list.entries) ticks += entry.ticked ? 'x' : '.';
    return ticks;
}

TEST(SlipList, PuttingANameSelectsItOrAppendsIt) {
    SlipList list = SlipListFromNames({"a", "b"});
    // A current value of -1 means that no item is selected; a freshly built list starts that way.
    EXPECT_EQ(list.current, -1);
    PutSlipName(list, "c");
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.current, 2);
    // The name is already there, so the selection moves back to index 0 and no second "a" is
    // added.
    PutSlipName(list, "a");
    EXPECT_EQ(list.Names().size(), 3u);
    EXPECT_EQ(list.Current()->name, "a");

    // Many at once: the same as one after the other.
    SlipList one = list;
    SlipList many = list;
    const std::vector<std::string> names = {"d", "b", "d", "e", "a"};
    for (const auto& name : names) PutSlipName(one, name);
    // Step by step this appends d, selects b, selects d again, appends e and selects a. The name
    // put last decides the current item, hence five names and index 0.
    PutSlipNames(many, names);
    EXPECT_EQ(many.entries, one.entries);
    EXPECT_EQ(many.current, one.current);
    EXPECT_EQ(many.Names(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(many.current, 0);
}

TEST(SlipList, TickAllAndInvertMakeTheFirstItemCurrent) {
    SlipList list = SlipListFromNames({"a", "b", "c"});
    list.entries[1].ticked = true;
    list.current = 2;
    // The ticks go from ".x." to "x.x", and the current item moves from the last entry to the
    // first.
    InvertSlipTicks(list);
    EXPECT_EQ(Ticks(list), "x.x");
    EXPECT_EQ(list.current, 0);
    list.current = 2;
    TickAllSlips(list);
    EXPECT_EQ(Ticks(list), "xxx");
    EXPECT_EQ(list.current, 0);

    SlipList empty;
    TickAllSlips(empty);
    InvertSlipTicks(empty);
    // An empty list has no first item, so the index must stay at -1; 0 would point past the end.
    EXPECT_EQ(empty.current, -1);
}

TEST(SlipList, ClearingDeletesOnlyUntickedSlipsInsideTheSlipFolder) {
    testing_support::ScratchFolder folder("hd_sliplist");
    const fs::path slips = SlipFolder(folder.path());
    fs::create_directories(slips);
    // ASSERT_TRUE returns from the lambda and not from the test, so a failed write is reported
    // here and the test still runs on.
    const auto make = [](const fs::path& path) { ASSERT_TRUE(WriteFileAtomic(path, "x")); };
    make(slips / "keep.t");
    make(slips / "drop.t");
    // A name read back from a damaged view-state file that would point outside the folder.
    make(folder / "data/victim.t");
    // A slip that cannot be deleted: a folder stands where its file would be.
    fs::create_directories(slips / "stuck.t/inside");

    // The five names cover a ticked slip, a plain deletion, a name leading out of the folder, a
    // file that does not exist and a deletion that fails. The last one fails because stuck.t is a
    // folder with something in it; an empty folder could be removed.
    SlipList list = SlipListFromNames({"keep", "drop", "../victim", "gone", "stuck"});
    list.entries[0].ticked = true;
    list.current = 0;
    const SlipClearing clearing = ClearUntickedSlips(list, folder.path());

    // "stuck" keeps its entry because its file is still there. Dropping it would leave a slip on
    // disk that the list no longer shows.
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"keep", "stuck"}));
    EXPECT_EQ(list.current, 0);  // the current item stayed
    // Removed refers to the list entry and not to the file: "../victim" loses its entry while its
    // file stays, and "gone" had no file to delete. Neither of them counts as a problem.
    EXPECT_EQ(clearing.removed, (std::vector<std::string>{"drop", "../victim", "gone"}));
    EXPECT_TRUE(fs::exists(slips / "keep.t"));
    EXPECT_FALSE(fs::exists(slips / "drop.t"));
    EXPECT_TRUE(fs::exists(folder / "data/victim.t"));
    ASSERT_EQ(clearing.problems.size(), 1u);
    EXPECT_NE(clearing.problems[0].find("stuck.t"), std::string::npos);
}

TEST(SlipList, NamesGoThroughLineThreeOfTheViewStateFile) {
    testing_support::ScratchFolder folder("hd_sliplist");
    const fs::path file = folder / "data";
    ViewState saved = EmptyViewState();
    saved.cutoffText = "★统计截止期号：2026041";
    saved.rows = {SavedGridRow{"√", "连号状态", "100", "1", "2", "3", "4", "5", "00001"}};
    // The file is saved with a cutoff text and a row but no slip names, so the later checks can
    // tell whether saving names disturbs the rest.
    ASSERT_TRUE(SaveViewState(file, saved));

    SlipList list = LoadSlipList(file);
    EXPECT_TRUE(list.entries.empty());
    PutSlipName(list, "2026042期连号状态→100");
    PutSlipName(list, "2026042期自选单-1");
    list.entries[0].ticked = true;  // ticks are not kept
    ASSERT_TRUE(SaveSlipNames(file, list));

    // Saving the names rewrites the file, so whatever else it held must be read first and written
    // back unchanged.
    const ViewState after = LoadViewState(file);
    EXPECT_EQ(after.cutoffText, saved.cutoffText);
    EXPECT_EQ(after.rows, saved.rows);
    EXPECT_EQ(after.slipNames, list.Names());
    EXPECT_EQ(ReadTextFile(file).find("\r\n2026042期连号状态→100|2026042期自选单-1\r\n") !=
                  std::string::npos,
              true);
    const SlipList restored = LoadSlipList(file);
    EXPECT_EQ(restored.Names(), list.Names());
    // The first entry was ticked before saving, yet both come back unticked, since names alone are
    // stored.
    EXPECT_EQ(Ticks(restored), "..");

    // A file that is there but cannot be read is not replaced.
    const fs::path blocked = folder / "blocked";
    fs::create_directories(blocked);
    // A folder stands at this path, so the old content can't be read. Saving must stop there,
    // because writing without it would lose the cutoff text and the rows.
    EXPECT_FALSE(SaveSlipNames(blocked, list));
}

TEST(SlipList, SavingAppliesOnlyTheListsOwnChangesToTheListOnDisk) {
    struct Case {
        const char* what;
        std::vector<std::string> stored;  // as this program read them
        std::vector<std::string> ours;    // as it shows them now
        std::vector<std::string> onDisk;  // as another program has left them since
        std::vector<std::string> merged;
    };
    // The merge starts from the names on disk, takes out those that are in stored but no longer in
    // ours, and appends those in ours that are neither stored nor on disk. In the third case "a"
    // stays away: it was stored before, so its absence on disk means the other program dropped it.
    const Case cases[] = {
        {"both added", {"a"}, {"a", "mine"}, {"a", "theirs"}, {"a", "theirs", "mine"}},
        {"we dropped one they kept", {"a", "b"}, {"a"}, {"a", "b", "theirs"}, {"a", "theirs"}},
        {"they dropped one we kept", {"a", "b"}, {"a", "b", "mine"}, {"b"}, {"b", "mine"}},
        {"both added the same", {}, {"x"}, {"x"}, {"x"}},
        {"a list never read adds to what is there", {}, {"x", "y"}, {"a"}, {"a", "x", "y"}},
        {"nothing changed here", {"a"}, {"a"}, {"c", "a"}, {"c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlipList list = SlipListFromNames(c.ours);
        // The stored names are the common starting point. Without them a name missing on one side
        // could mean either an addition or a removal.
        list.stored = c.stored;
        EXPECT_EQ(MergedSlipNames(c.onDisk, list), c.merged);
    }

    // Through the file: the ticks and the current item follow their names.
    testing_support::ScratchFolder folder("hd_sliplist");
    const fs::path file = folder / "data";
    ViewState theirs = EmptyViewState();
    theirs.slipNames = {"a", "theirs"};
    ASSERT_TRUE(SaveViewState(file, theirs));
    SlipList list = SlipListFromNames({"a", "b", "mine"});
    list.stored = {"a", "b"};
    list.entries[2].ticked = true;
    list.current = 2;
    // The disk has lost "b", which this list did not add itself, so "b" goes. "theirs" takes the
    // second place, and "mine" is appended third with its tick and the selection.
    ASSERT_TRUE(SaveSlipNames(file, list));
    EXPECT_EQ(LoadViewState(file).slipNames, (std::vector<std::string>{"a", "theirs", "mine"}));
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "theirs", "mine"}));
    // The starting point has to move on with each save. If "mine" were not in it, dropping "mine"
    // later would not be seen as a removal, and the name would remain on disk.
    EXPECT_EQ(list.stored, list.Names());
    EXPECT_EQ(Ticks(list), "..x");
    ASSERT_NE(list.Current(), nullptr);
    EXPECT_EQ(list.Current()->name, "mine");
}

TEST(SlipList, ReadsAnyLineEndAndLeavesAFileThatHoldsNoListAlone) {
    testing_support::ScratchFolder folder("hd_sliplist");
    const fs::path file = folder / "data";
    // Panels, names, one row: as another editor may have left them.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // PrintToString writes the control characters as escapes, so a failure shows which line
        // end was in use.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e(end);
        // The names are the third line, so a reader that misses one kind of line end would see a
        // single long line and find no list.
        const std::string text = "★统计截止期号：2026041" + e + "当前显示项目：连号状态 共1条" + e +
                                 "a|b" + e + "√|连号状态|100|1|2|3|4|5|00001" + e;
        ASSERT_TRUE(WriteTextFile(file, text));
        SlipList list = LoadSlipList(file);
        EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "b"}));
        PutSlipName(list, "c");
        ASSERT_TRUE(SaveSlipNames(file, list));
        const ViewState after = LoadViewState(file);
        EXPECT_EQ(after.slipNames, (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(after.cutoffText, "★统计截止期号：2026041");
        ASSERT_EQ(after.rows.size(), 1u);
        EXPECT_EQ(after.rows[0][1], "连号状态");
        // The first "\n" must be the second half of the first "\r\n", which shows that saving
        // writes CRLF whatever line end the file had before.
        EXPECT_EQ(ReadTextFile(file).find('\n'), ReadTextFile(file).find("\r\n") + 1);
    }

    // Two lines are no list: refused, and not one byte changes.
    const std::string noList = "这不是投单列表\r\n第二行\r\n";
    ASSERT_TRUE(WriteTextFile(file, noList));
    SlipList list = SlipListFromNames({"x"});
    const WriteResult refused = SaveSlipNames(file, list);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("不是可以识别的投单列表"), std::string::npos) << refused.error;
    // The content is compared after the refusal, because an error alone would not prove that the
    // file was left untouched.
    EXPECT_EQ(ReadTextFile(file), noList);
}

TEST(SlipView, HeadBlackLinesRedSourcesBlue) {
    const std::string sep(kSlipSeparator);
    const std::string complete = "华东15选5投注单\r\n" + sep + "\r\n投注形态：连号状态\r\n" + sep +
                                 "\r\n01 02 03 04 05 \r\n01 02 03 04 06 \r\n";
    const SlipView view = SlipViewOf(complete);
    EXPECT_EQ(view.text.find('\r'), std::string::npos);
    ASSERT_EQ(view.ranges.size(), 2u);
    const auto piece = [&view](const ColouredRange& r) {
        // Ranges are counted in characters, so the piece is cut with CharSubstr;
        // std::string::substr would count bytes and split the Chinese text.
        return CharSubstr(view.text, r.start, r.length);
    };
    EXPECT_EQ(view.ranges[0].start, 0u);
    // The head reaches to the last "=" of the second separator. The line break behind it belongs
    // to neither range, as the next one starts with the first combination.
    EXPECT_TRUE(piece(view.ranges[0]).ends_with("投注形态：连号状态\n" + sep));
    EXPECT_EQ(view.ranges[0].colour, kSlipHeadColour);
    EXPECT_EQ(view.ranges[0].pointSize, 11);
    EXPECT_EQ(piece(view.ranges[1]), "01 02 03 04 05 \n01 02 03 04 06 \n");
    // The low byte is the red part, so 0x0000FF is red and 0xFF0000 further down is blue.
    EXPECT_EQ(view.ranges[1].colour, 0x0000FFu);

    const std::string optimised = "华东15选5优选单\r\n" + sep +
                                  "\r\n投注项目：2个组合项目1-2，分别为：\r\n▲连号状态→100\r\n"
                                  "▲自选单-1\r\n总计需投：3注×2元/注=6元\r\n" +
                                  sep + "\r\n01 02 03 04 05 \r\n";
    const SlipView best = SlipViewOf(optimised);
    // The source lines lie inside the head's range, so their own range comes last and is laid over
    // the head's colour.
    ASSERT_EQ(best.ranges.size(), 3u);
    EXPECT_EQ(CharSubstr(best.text, best.ranges[2].start, best.ranges[2].length),
              "▲连号状态→100\n▲自选单-1\n");
    EXPECT_EQ(best.ranges[2].colour, 0xFF0000u);
    EXPECT_EQ(CharSubstr(best.text, best.ranges[1].start), "01 02 03 04 05 \n");
}

TEST(SlipView, MissingUnreadableAndRefusedSlips) {
    testing_support::ScratchFolder folder("hd_sliplist");
    const fs::path slips = SlipFolder(folder.path());
    // A folder with a slip's name exists but can't be read as a file, which sets it apart from a
    // missing slip.
    fs::create_directories(slips / "folder.t");
    ASSERT_TRUE(WriteTextFile(slips / "shown.t", "头\r\n===\r\n01 02 03 04 05 \r\n"));

    const SlipShown shown = ShowSlip(folder.path(), "shown");
    ASSERT_TRUE(shown.view);
    EXPECT_EQ(shown.view->text, "头\n===\n01 02 03 04 05 \n");

    const SlipShown gone = ShowSlip(folder.path(), "gone");
    EXPECT_FALSE(gone.view);
    // A missing slip gives neither a view nor an error text, so a caller can tell it from an
    // unreadable one, where the text names the file.
    EXPECT_TRUE(gone.unreadable.empty());

    const SlipShown unreadable = ShowSlip(folder.path(), "folder");
    EXPECT_FALSE(unreadable.view);
    EXPECT_NE(unreadable.unreadable.find("folder.t"), std::string::npos);

    ASSERT_TRUE(WriteTextFile(folder / "data/outside.t", "x"));
    // The file exists this time, so the absent view comes from the refused name. The result looks
    // the same as for a missing slip.
    const SlipShown outside = ShowSlip(folder.path(), "../outside");
    EXPECT_FALSE(outside.view);
    EXPECT_TRUE(outside.unreadable.empty());
}

}  // namespace
}  // namespace hd
