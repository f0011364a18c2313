// Pieces the value and group families share when they describe their forms to the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/number_sets.h"
#include "stats/form.h"
#include "store/history.h"

namespace hd {

using DrawMasks = std::shared_ptr<const std::vector<NumberMask>>;
DrawMasks MasksOf(const History& history);

// The item of every draw as the run takes it for partition forms (-1: none).
using DrawItems =
    std::remove_const_t<std::remove_reference_t<decltype(*std::declval<Carrier>().itemOfDraw)>>;

// A form in which every draw carries exactly one item (or none).
Form PartitionForm(std::string name, ItemList items, DrawItems itemOfDraw, FormRules rules = {});

// Items are number sets; a draw carries a set when lo <= (its numbers among them) <= hi. Only
// the single test: the run then scans set by set and gives up at the first never-seen one.
Carrier HitRangeCarrier(DrawMasks draws, std::shared_ptr<const std::vector<NumberMask>> sets,
                        int lo, int hi);

// Carrier::occurrencesOf from a test of one item and draw, called directly in the loop over
// the draws: the best item's legend and the detail view then make no call per draw through
// `carries`.
template <class Carries>
auto OccurrencesBy(Carries carries) {
    return [carries](std::size_t item, std::size_t from, std::size_t to,
                     std::vector<std::uint32_t>& out) {
        for (std::size_t t = from; t < to; ++t) {
            if (carries(item, t)) out.push_back(static_cast<std::uint32_t>(t));
        }
    };
}

// The rules of the number-set searches: ranked by the score, giving up (no row) at a set that
// never occurs, and no row for a best score of 0.
FormRules SetSearchRules();

}  // namespace hd
