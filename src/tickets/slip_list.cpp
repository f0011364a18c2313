/*
 * Keeps the slip list in step with the view-state file that other programs also write, and turns
 * slip text into a coloured view. Saving is a three-way merge: `stored` is the common base, the
 * entries are this list's state, and the names on disk are the other side. After a successful save
 * the merged names become the list and the new base. Ticks and the current item exist in memory
 * only and are carried across by name, because places shift whenever names come or go.
 */
#include "tickets/slip_list.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "store/text_codec.h"
#include "store/view_state.h"
#include "tickets/slip_files.h"

namespace hd {

namespace {

// Characters before a byte offset.
std::size_t CharsBefore(std::string_view text, std::size_t byteOffset) {
    // Searches work in bytes but ranges count characters, so each position passes through here.
    // The offset must fall on a character boundary, or the cut would split a character.
    return CharCount(text.substr(0, byteOffset));
}

std::string WithNewlines(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF is dropped; a lone CR stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        shown += text[i];
    }
    return shown;
}

// The character after the line that `byteOffset` ends (the next line's start when a line
// break follows).
std::size_t PastLineBreak(std::string_view text, std::size_t byteOffset) {
    return byteOffset < text.size() && text[byteOffset] == '\n' ? byteOffset + 1 : byteOffset;
}

}  // namespace

std::vector<std::string> SlipList::Names() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const SlipEntry& entry : entries) names.push_back(entry.name);
    return names;
}

// The pointer looks into `entries`, so it must not be kept across a change to the list.
const SlipEntry* SlipList::Current() const {
    if (current < 0 || current >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(current)];
}

SlipList SlipListFromNames(const std::vector<std::string>& names) {
    SlipList list;
    for (const auto& name : names) list.entries.push_back({name, false});
    return list;
}

SlipList LoadSlipList(const std::filesystem::path& viewStateFile) {
    // The head alone: a saved view's rows may run to a hundred megabytes.
    const std::optional<ViewState> head = LoadViewStateHead(viewStateFile);
    SlipList list = SlipListFromNames(head ? head->slipNames : std::vector<std::string>{});
    list.stored = list.Names();
    return list;
}

// Example: with `stored` A B, entries A C and A B D on disk, B was dropped here, D came from
// elsewhere and C is new here, so the result is A D C.
std::vector<std::string> MergedSlipNames(const std::vector<std::string>& onDisk,
                                         const SlipList& list) {
    const std::unordered_set<std::string_view> stored(list.stored.begin(), list.stored.end());
    std::unordered_set<std::string_view> ours;
    for (const SlipEntry& entry : list.entries) ours.insert(entry.name);
    std::vector<std::string> merged;
    std::unordered_set<std::string_view> listed;
    for (const std::string& name : onDisk) {
        const bool dropped = stored.contains(name) && !ours.contains(name);
        // The insert also filters duplicates: a name that occurs twice on disk is kept at its
        // first place only.
        if (!dropped && listed.insert(name).second) merged.push_back(name);
    }
    // The sets look into the strings of `onDisk` and of the list, which stay where they are.
    for (const SlipEntry& entry : list.entries) {
        // An entry that is in `stored` but no longer on disk was removed by another program, so it
        // is not added back.
        if (!stored.contains(entry.name) && listed.insert(entry.name).second) {
            merged.push_back(entry.name);
        }
    }
    return merged;
}

void FollowStoredSlipNames(SlipList& list, const std::vector<std::string>& onDisk) {
    // Merging comes first because it needs the old entries and the old `stored`, both of which are
    // replaced at the end.
    std::vector<std::string> merged = MergedSlipNames(onDisk, list);
    std::unordered_map<std::string, bool> ticked;
    for (const SlipEntry& entry : list.entries) ticked.emplace(entry.name, entry.ticked);
    const std::string current = list.Current() ? list.Current()->name : std::string();
    SlipList followed;
    for (std::string& name : merged) {
        const auto tick = ticked.find(name);
        // The size before the push is the place this name is about to take. The comparison has to
        // come before the name is moved into the entry. If the current name did not survive the
        // merge, `current` stays -1.
        if (name == current) followed.current = static_cast<int>(followed.entries.size());
        followed.entries.push_back({std::move(name), tick != ticked.end() && tick->second});
    }
    // The base becomes what is on disk, not the merged names, so changes that are not saved yet
    // still count as this list's own at the next merge.
    followed.stored = onDisk;
    list = std::move(followed);
}

WriteResult SaveSlipNames(const std::filesystem::path& viewStateFile, SlipList& list) {
    std::vector<std::string> merged;
    const WriteResult written =
        ReplaceSlipNames(viewStateFile, [&merged, &list](const std::vector<std::string>& onDisk) {
            merged = MergedSlipNames(onDisk, list);
            return merged;
        });
    // The names just written serve as the new disk state, so nothing is left pending. After a
    // failed write the list and `stored` stay untouched and a later save can apply the same
    // changes.
    if (written) FollowStoredSlipNames(list, merged);
    return written;
}

void PutSlipName(SlipList& list, std::string_view name) {
    const auto at = std::find_if(list.entries.begin(), list.entries.end(),
                                 [name](const SlipEntry& entry) { return entry.name == name; });
    if (at == list.entries.end()) {
        list.entries.push_back({std::string(name), false});
        list.current = static_cast<int>(list.entries.size()) - 1;
    } else {
        list.current = static_cast<int>(at - list.entries.begin());
    }
}

void PutSlipNames(SlipList& list, const std::vector<std::string>& names) {
    // Room first: the map's keys look into the entries' names, which must not move after.
    list.entries.reserve(list.entries.size() + names.size());
    std::unordered_map<std::string_view, int> placeOf;
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        placeOf.emplace(list.entries[i].name, static_cast<int>(i));
    for (const std::string& name : names) {
        // One lookup does both jobs: a new name is entered with the place it will get, a known one
        // yields its existing place. For entries A B and names C A, C is appended at 2 and
        // `current` ends at 0, the place of the last name given. With no names, `current` is
        // unchanged.
        const auto [at, added] = placeOf.emplace(name, static_cast<int>(list.entries.size()));
        if (added) list.entries.push_back({name, false});
        list.current = at->second;
    }
}

void TickAllSlips(SlipList& list) {
    for (SlipEntry& entry : list.entries) entry.ticked = true;
    list.current = list.entries.empty() ? -1 : 0;
}

void InvertSlipTicks(SlipList& list) {
    for (SlipEntry& entry : list.entries) entry.ticked = !entry.ticked;
    list.current = list.entries.empty() ? -1 : 0;
}

std::vector<std::string> UntickedSlipNames(const SlipList& list) {
    std::vector<std::string> names;
    for (const SlipEntry& entry : list.entries) {
        if (!entry.ticked) names.push_back(entry.name);
    }
    return names;
}

std::optional<std::string> DeleteSlipFile(const std::filesystem::path& appDir,
                                          std::string_view name) {
    // A name that cannot be a slip file has no file in the slip folder: nothing to delete.
    const SlipFileName file = SlipFileOf(appDir, name);
    if (!file) return std::nullopt;
    std::error_code error;
    // Removing a file that does not exist is no error for this overload, so a slip whose file is
    // already gone counts as deleted and its item can leave the list.
    std::filesystem::remove(file.path, error);
    if (!error) return std::nullopt;
    return "投注单文件未能删除：" + file.path.string() + "：" + error.message();
}

void RemoveSlipNames(SlipList& list, const std::vector<std::string>& removed) {
    const std::unordered_set<std::string> gone(removed.begin(), removed.end());
    // Copied before the erase, which shifts the entries and would leave the old index or a pointer
    // on another item.
    const std::string currentName = list.Current() ? list.Current()->name : std::string();
    std::erase_if(list.entries,
                  [&gone](const SlipEntry& entry) { return gone.contains(entry.name); });
    list.current = -1;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (!currentName.empty() && list.entries[i].name == currentName)
            list.current = static_cast<int>(i);
    }
}

// Files go first and names after: only names without a problem reach `removed`, so an item whose
// file could not be deleted stays listed and can be tried again. The loop runs over copied names,
// so moving them out leaves the entries intact.
SlipClearing ClearUntickedSlips(SlipList& list, const std::filesystem::path& appDir) {
    SlipClearing clearing;
    for (std::string& name : UntickedSlipNames(list)) {
        if (auto problem = DeleteSlipFile(appDir, name)) {
            clearing.problems.push_back(std::move(*problem));
        } else {
            clearing.removed.push_back(std::move(name));
        }
    }
    RemoveSlipNames(list, clearing.removed);
    return clearing;
}

// For the text "a=", a line break and "01", the black range starts at 0 with length 2 and the red
// one at 3 with length 2; the break belongs to neither. A text without "=" gets no ranges.
SlipView SlipViewOf(std::string_view fileText) {
    SlipView view;
    view.text = WithNewlines(fileText);
    const std::string_view text = view.text;
    const std::size_t lastEquals = text.rfind('=');
    if (lastEquals == std::string_view::npos) return view;

    const std::size_t headEnd = CharsBefore(text, lastEquals + 1);
    view.ranges.push_back({0, headEnd, kSlipHeadColour, kSlipHeadPointSize});
    const std::size_t linesStart = CharsBefore(text, PastLineBreak(text, lastEquals + 1));
    const std::size_t total = CharCount(text);
    view.ranges.push_back({linesStart, total - linesStart, kSlipLinesColour, 0});

    if (!IsOptimisedSlip(text)) return view;
    constexpr std::string_view kSourcesStart = "分别为：";
    constexpr std::string_view kSourcesEnd = "总计需投：";
    // IsOptimisedSlip has just found this same label, so the search cannot fail here.
    const std::size_t from = PastLineBreak(text, text.find(kSourcesStart) + kSourcesStart.size());
    const std::size_t to = text.find(kSourcesEnd, from);
    if (to != std::string_view::npos && to > from) {
        const std::size_t start = CharsBefore(text, from);
        // Added last so that blue wins over the black header range that already covers these
        // lines. Without the end label the sources stay black.
        view.ranges.push_back({start, CharsBefore(text, to) - start, kSlipSourceColour, 0});
    }
    return view;
}

// A refused name and a file that is neither read nor unreadable both leave the view and the
// message empty, so callers have to handle a result that holds neither.
SlipShown ShowSlip(const std::filesystem::path& appDir, std::string_view name) {
    SlipShown shown;
    const SlipFileName file = SlipFileOf(appDir, name);
    if (!file) return shown;
    const FileRead read = ReadSlipText(file.path);
    if (read.state == FileState::Unreadable) {
        shown.unreadable = "投注单文件无法读取：" + file.path.string() + "：" + read.error;
    } else if (read.state == FileState::Read) {
        shown.view = SlipViewOf(read.text);
    }
    return shown;
}

}  // namespace hd
