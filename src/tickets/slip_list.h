// The slip list (Listtzd) as plain data: names with check boxes and a current item, the bulk
// operations of its menu, and the slip view (tzh) of the current slip as text with coloured
// ranges. The list is not read from the folder: its names live in the view-state file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/text_codec.h"

namespace hd {

inline constexpr std::string_view kSlipViewHint =
    "点击上面一份投注单，在此查看该投注单中的投注号码";

struct SlipEntry {
    std::string name;
    bool ticked = false;
    bool operator==(const SlipEntry&) const = default;
};

struct SlipList {
    std::vector<SlipEntry> entries;
    int current = -1;  // -1: none
    // The names as this program last read them from the folder or wrote them there. Other
    // programs change the list on disk too: only what differs from these is this list's own
    // change, and only that is applied to the list on disk.
    std::vector<std::string> stored;

    std::vector<std::string> Names() const;
    const SlipEntry* Current() const;
};

// Ticks are not kept: every restored name starts unticked, with no current item.
SlipList SlipListFromNames(const std::vector<std::string>& names);

// Line 3 of the view-state file: the list as the window restores it at start.
SlipList LoadSlipList(const std::filesystem::path& viewStateFile);
// The names on disk with the list's own changes since `stored` applied: names it dropped leave,
// names it added join at the end in its order; whatever else another program changed stays.
std::vector<std::string> MergedSlipNames(const std::vector<std::string>& onDisk,
                                         const SlipList& list);
// The list after another program changed the names on disk: the merged names, ticks and the
// current item kept by name, and `onDisk` as the names last read.
void FollowStoredSlipNames(SlipList& list, const std::vector<std::string>& onDisk);
// Line 3 of the view-state file rewritten with the merged names (the rest of the file kept, the
// empty view when none was saved), and the list follows it. A file that is there but cannot be
// read, or that holds no view, is left alone and the result says why. The caller holds the data
// folder's lock.
WriteResult SaveSlipNames(const std::filesystem::path& viewStateFile, SlipList& list);

// A name already listed becomes the current item; a new one is appended and becomes current.
void PutSlipName(SlipList& list, std::string_view name);
// The same for many names in turn (a run's slips), without a search of the list per name.
void PutSlipNames(SlipList& list, const std::vector<std::string>& names);
// 全选 and 反选: every tick set or inverted; the first item becomes current.
void TickAllSlips(SlipList& list);
void InvertSlipTicks(SlipList& list);

// 清除未选: every unticked item leaves the list and its slip file is deleted when there is one.
// Only files of names that may be slip files are touched (SlipFileOf): the list never deletes
// anything outside the slip folder. A file that cannot be deleted keeps its item.
struct SlipClearing {
    std::vector<std::string> removed;   // names that left the list
    std::vector<std::string> problems;  // what could not be deleted, and why
};
SlipClearing ClearUntickedSlips(SlipList& list, const std::filesystem::path& appDir);
// The same in parts, for a clearing that runs on a worker: the unticked names, the file of one
// name deleted (why not, when it could not be), and the removed names leaving the list with the
// current item kept by name.
std::vector<std::string> UntickedSlipNames(const SlipList& list);
std::optional<std::string> DeleteSlipFile(const std::filesystem::path& appDir,
                                          std::string_view name);
void RemoveSlipNames(SlipList& list, const std::vector<std::string>& removed);

// The slip view: the text as shown (line ends "\n") and its colours. Positions and lengths count
// characters; a later range wins where ranges overlap.
struct ColouredRange {
    std::size_t start = 0;
    std::size_t length = 0;
    std::uint32_t colour = 0;  // &H00BBGGRR
    int pointSize = 0;         // 0: the view's own size
    bool operator==(const ColouredRange&) const = default;
};
struct SlipView {
    std::string text;
    std::vector<ColouredRange> ranges;
};
inline constexpr std::uint32_t kSlipHeadColour = 0x000000;    // black, 11 points
inline constexpr std::uint32_t kSlipLinesColour = 0x0000FF;   // red
inline constexpr std::uint32_t kSlipSourceColour = 0xFF0000;  // blue: an optimised slip's sources
inline constexpr int kSlipHeadPointSize = 11;

// The view of a slip file's text (as read: UTF-8, CR LF): the text up to the last "=" black at
// 11 points, the combinations red, and an optimised slip's "▲" source lines blue.
SlipView SlipViewOf(std::string_view fileText);

// The view of a listed slip's file: nullopt when the name cannot be a slip file or the file is
// gone; `unreadable` says why a file that is there could not be read.
struct SlipShown {
    std::optional<SlipView> view;
    std::string unreadable;
};
SlipShown ShowSlip(const std::filesystem::path& appDir, std::string_view name);

}  // namespace hd
