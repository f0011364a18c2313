// 胆拖 forms: an item is d banker numbers that must all be drawn and t drag numbers; a draw
// carries it when every banker is drawn and every drawn number is a banker or a drag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/number_sets.h"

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

}  // namespace hd
