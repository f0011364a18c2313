// How a family of forms plugs into the statistics run and the detail view.
//
// The run walks the catalogue (forms/catalogue.cpp). For every form it scans the items over the
// history, ranks them, builds the best item's legend and writes one row; the detail view lists
// every item of one form with the same statistics. That machinery lives in stats/item_scan.h
// and stats/run.h and is written once: a family only describes its forms with the records
// below and never copies the loop.
//
// Adding a family:
//  1. In src/forms/<family>_forms.{h,cpp} write
//       FamilyForms XxxRunForms(const RunContext& context);
//     It returns the family's forms in run order. Derive per-draw classes (a pattern index, a
//     residue, a temperature order) once here and capture them, read-only, in the forms'
//     functions through a std::shared_ptr: forms are evaluated on several threads at once.
//  2. For the detail view write
//       std::optional<Form> XxxDetailForm(const RunContext& context, std::string_view name);
//     giving the form a selected name stands for (nullopt when the name is not one of them).
//     Its item list may differ from the run's (e.g. items with count 0 listed).
//  3. Add the family to Catalogue() (forms/catalogue.cpp) at its place in the run, with
//     XxxDetailForm and the name tests that lead to it at their places in the detail view's
//     dispatch. Nothing else changes.
//
// Choosing how draws carry items (Carrier): give `carries` always. Without more, the run scans
// item by item from the newest draw and stops at the N-th occurrence, and a form that gives up
// at an item that never occurs stops there: best for many items that each occur often, or when
// a never-seen item is likely (number sets). Give `carriedItems` too when one walk over the
// draws can cheaply say which items each draw carries (jump pairs, banker/drag sets enumerated
// from the draw): the run then walks the draws once for all items. Partition forms (a draw
// carries at most one item) use PartitionCarrier (stats/item_scan.h), the fastest path.
// Forms may refer to context.history: a form never outlives the run or view that built it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_row.h"
#include "store/history.h"

namespace hd {

// What every family can read during one run or one detail view.
struct RunContext {
    const History& history;  // oldest draw first; never empty during a run
    long long window = 1;    // N: the last N omissions count; <= 0 means all of them
    // The ten stored random orderings "随1".."随10" (index 0 = 随1), double spaces folded;
    // "" when missing.
    std::array<std::string, 10> randomOrderings{};
    // True where a stored ordering is not a valid one: the forms built on it are left out.
    std::array<bool, 10> orderingLeftOut{};
    // What went wrong while the context was prepared (a left-out ordering); the run reports
    // these first among its warnings.
    std::vector<std::string> warnings{};
    // The banker/drag cache file (data/增量.ini); empty: no cache is read or written.
    std::filesystem::path bankerDragCache{};
    // Worker threads for the run and the detail view; 0 = one per core. The output never
    // depends on it.
    unsigned threads = 0;
};

// Items in groups that only some draws can carry, for forms of hundreds of thousands of items:
// group g holds the items [g * itemsPerGroup, (g + 1) * itemsPerGroup). 胆拖: the candidates of
// one banker set, carried only by the draws that hold it.
struct ItemGroups {
    std::size_t groups = 0;
    std::size_t itemsPerGroup = 0;
    // The draws that can carry items of group g, ascending. Valid while the form lives.
    std::function<std::span<const std::uint32_t>(std::size_t group)> drawsOf;
    // The items of group g that draw t carries, as ranks within the group (0 .. itemsPerGroup),
    // ascending; t is one of drawsOf(g). Valid while the form lives.
    std::function<std::span<const std::uint16_t>(std::size_t group, std::size_t draw)> carriedRanks;
};

// Which draws carry which item. Draw indices are 0-based, oldest first.
struct Carrier {
    // Required: does the draw carry the item? Called from several threads.
    std::function<bool(std::size_t item, std::size_t draw)> carries;
    // Optional fast path: appends every item the draw carries to `items` (any order, no
    // repeats). When set, the run and the detail view walk the draws once for all items.
    std::function<void(std::size_t draw, std::vector<std::uint32_t>& items)> carriedItems;
    // Optional: appends the draws in [from, to) that carry the item, ascending. For carriers
    // that test one item over many draws in a tight loop; the best item's legend and the
    // detail view use it instead of calling `carries` draw by draw.
    std::function<void(std::size_t item, std::size_t from, std::size_t to,
                       std::vector<std::uint32_t>& draws)>
        occurrencesOf;
    // Optional, for listing forms of hundreds of thousands of items: the occurrences of the
    // items [first, end) at once, from the form's first scanned draw on. `starts` gets
    // end - first + 1 offsets into `draws`; item first + i's draws, ascending, are
    // draws[starts[i] .. starts[i + 1]). The detail view then holds one block's occurrences
    // at a time instead of the whole form's.
    std::function<void(std::size_t first, std::size_t end, std::vector<std::uint32_t>& starts,
                       std::vector<std::uint32_t>& draws)>
        occurrencesOfItems;
    // Optional, fastest: forms where a draw carries at most one item give it per draw (-1 for
    // none), one byte a draw: a partition form has at most kMaxPartitionItems items.
    // PartitionCarrier sets this and the members above.
    std::shared_ptr<const std::vector<std::int8_t>> itemOfDraw;
    // Optional, as fast and lighter: partition forms whose item follows from a per-draw class
    // that many forms share (a sum of numbers, say) give the class of every draw and the item
    // of every class (-1 for none) instead of a list of items per draw. ClassPartitionCarrier
    // sets these and carries, carriedItems.
    std::shared_ptr<const std::vector<std::uint8_t>> classOfDraw;
    std::shared_ptr<const std::array<std::int8_t, 256>> itemOfClass;
    // Optional, with carriedItems: the run walks one group's draws at a time, newest first,
    // with counts that stay in the processor's cache, and leaves a group as soon as all its
    // items are settled.
    std::shared_ptr<const ItemGroups> itemGroups;
};
inline constexpr std::size_t kMaxPartitionItems = 127;

// How the best item is chosen.
enum class Ranking {
    DueIndex,       // OmissionScore x comboCount
    OmissionScore,  // OmissionScore alone
};
enum class TieRule {
    GreaterCurrentOmission,  // an equal score wins with a greater current omission
    StrictlyGreater,         // only a greater score replaces the best
};
// What the row shows as its due index.
enum class ShownDue {
    RankingScore,               // the score the item was ranked by
    CountTimesCurrentOmission,  // comboCount x current omission
};

// The rules that tell one family from another; the defaults are the common rules.
struct FormRules {
    // Draws before this one are not scanned and count as omissions (1 for the forms that
    // compare a draw with the one before it).
    std::size_t firstScannedDraw = 0;
    Ranking ranking = Ranking::DueIndex;
    TieRule tie = TieRule::GreaterCurrentOmission;
    ShownDue shownDue = ShownDue::RankingScore;
    // The detail view shows comboCount x OmissionScore unless this says otherwise.
    ShownDue detailShownDue = ShownDue::RankingScore;

    // When the form gets no row:
    bool noRowWhenBestScoreZero = false;
    bool noRowWhenAnyItemNeverOccurs = false;  // the search gives up at such an item
    bool noRowWhenBestNeverOccurs = false;
    // Non-empty: no row when an earlier row of the same pass (forms with the same text here,
    // since the run began) holds exactly the same legend.
    std::string legendPass;
};

// One form: a family instance with its ordered items. Items are reached by index so that a form
// of 400,000 number sets needs no list of texts in memory.
struct Form {
    std::string name;
    std::size_t itemCount = 0;
    std::function<std::string(std::size_t item)> itemText;
    std::function<std::int64_t(std::size_t item)> comboCount;
    Carrier carrier;
    FormRules rules;

    // Optional: the row's name when it depends on the item (三分 appends the best composition,
    // 热冷 the best zone start; the detail view names every row this way). Unset: `name`.
    std::function<std::string(std::size_t item)> rowName;
    // Optional: a row the family settles without a scan (the banker/drag cache). nullopt means
    // "scan as usual". The run fills in the order key.
    std::function<std::optional<StatisticsRow>()> presetRow;
};

// A family's share of one run.
struct FamilyForms {
    std::vector<Form> forms;
    // Optional: called once, after the run has settled which forms got rows (same order as
    // `forms`; nullopt = no row), on the calling thread. For caches of the family's own.
    // Returns a warning for the user ("" when all went well), e.g. a cache it could not write.
    std::function<std::string(const std::vector<std::optional<StatisticsRow>>& rows)> afterRows;
};

// Helpers for forms whose items are a fixed list.
struct ItemList {
    std::vector<std::string> texts;
    std::vector<std::int64_t> counts;
};
// Sets itemCount, itemText and comboCount from the list (shared, not copied per call).
void SetItems(Form& form, ItemList items);

}  // namespace hd
