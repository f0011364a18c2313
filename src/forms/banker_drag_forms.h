// 胆拖 forms: an item is d banker numbers that must all be drawn and t drag numbers; a draw
// carries it when every banker is drawn and every drawn number is a banker or a drag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/number_sets.h"
#include "stats/form.h"
#include "stats/statistics_row.h"

namespace hd {

struct BankerDragForm {
    int bankers = 0;  // d
    int drags = 0;    // t

    std::string Name() const;  // 胆2拖5
    std::int32_t Count() const;
};

// The 24 forms in run order: 胆1拖6..13, 胆2拖4..12, 胆3拖3, 胆3拖6..11.
std::vector<BankerDragForm> BankerDragForms();
std::optional<BankerDragForm> BankerDragFormFromName(std::string_view name);

struct BankerDragItem {
    NumberMask bankers = 0;
    NumberMask drags = 0;

    std::string Text() const;  // "01 -02 03 04 05 06 07 "
    bool CarriedBy(NumberMask drawn) const {
        return (drawn & bankers) == bankers && (drawn & ~(bankers | drags)) == 0;
    }
};

// An item text back as masks, when it is a well-formed item of the form: d bankers, t drags,
// none shared, each set written ascending.
std::optional<BankerDragItem> ParseBankerDragItem(std::string_view text, BankerDragForm form);

// The candidates of a form in order: banker sets lexicographic, and for each the drag sets
// from the other numbers, lexicographic.
std::vector<NumberMask> BankerSets(BankerDragForm form);
std::vector<NumberMask> DragSets(BankerDragForm form, NumberMask bankers);
std::int64_t CandidateCount(BankerDragForm form);

// ---- the family in the run and the detail view ----------------------------------------------

// The candidates of one form by index: banker set rank * (drag sets per banker) + drag rank.
class BankerDragCandidates {
  public:
    explicit BankerDragCandidates(BankerDragForm form);
    std::size_t size() const { return bankerSets_.size() * dragsPerBanker_; }
    BankerDragItem Item(std::size_t index) const;
    // Appends the index of every candidate a draw carries.
    void CarriedBy(NumberMask drawn, std::vector<std::uint32_t>& items) const;
    // The drag ranks, ascending, of the candidates of banker set `bankerRank` that a draw of
    // five numbers holding it carries.
    std::span<const std::uint16_t> DragRanksCarriedBy(std::size_t bankerRank,
                                                      NumberMask drawn) const {
        if (choicesPerRest_ == 0) return {};
        return {DragRanksCarried(drawn, bankerSets_[bankerRank]), choicesPerRest_};
    }

    // The draws (of five numbers) that hold each banker set, ascending: the only draws that
    // can carry its candidates.
    struct DrawsByBanker {
        std::vector<std::uint32_t> starts;  // banker rank b: draws[starts[b] .. starts[b + 1])
        std::vector<std::uint32_t> draws;
    };
    DrawsByBanker DrawsOfBankerSets(std::span<const NumberMask> draws) const;
    // The occurrences of the candidates [first, end) in the form of
    // Carrier::occurrencesOfItems, walking only the draws of their banker sets.
    void OccurrencesOfItems(std::size_t first, std::size_t end, const DrawsByBanker& byBanker,
                            std::span<const NumberMask> draws, std::vector<std::uint32_t>& starts,
                            std::vector<std::uint32_t>& occurrences) const;

  private:
    // The drag ranks of the candidates with these bankers that a draw holding them carries:
    // choicesPerRest_ of them.
    const std::uint16_t* DragRanksCarried(NumberMask drawn, NumberMask bankers) const;

    BankerDragForm form_;
    std::vector<NumberMask> bankerSets_;
    std::vector<std::uint16_t> dragPatterns_;  // drag sets over the non-banker places, in order
    std::size_t dragsPerBanker_ = 0;
    // The drag ranks a draw's items take, given its other drawn numbers as a pattern: one row
    // of ranks per such pattern, in the order of the chosen numbers not drawn. The same for
    // every banker set, so made once per form.
    std::size_t choicesPerRest_ = 0;
    std::vector<std::uint16_t> ranksOfRest_;
};

// The row a cached value gives for the current history, when the cache still holds: the value
// is well formed and consistent, was made with this window over no more draws than there are
// now, on the same draws, and no newer draw carries its item. nullopt: search afresh.
// `digest` is the one written beside the value, compared with `prefixDigests` (PrefixDigests of
// the current history) at the value's draw count; a file of an older version has none, and its
// values are trusted on the other checks alone, as that version did.
std::optional<StatisticsRow> CachedBankerDragRow(
    BankerDragForm form, std::string_view value, const std::vector<NumberMask>& draws,
    long long window, std::optional<std::string_view> digest = std::nullopt,
    std::span<const std::uint64_t> prefixDigests = {});

// The 24 forms. With a cache file in the context, each form first tries its cached row, and the
// run's rows are written back to the file at the end (one write).
FamilyForms BankerDragRunForms(const RunContext& context);
std::optional<Form> BankerDragDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
