// Small builders the family modules share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stats/form.h"
#include "tables/combination_universe.h"

namespace hd {

// "○" everywhere but "●" at the given 1-based positions.
std::string PositionMarksOf(const std::vector<int>& positions);

// For every draw, the index of the item whose text equals the draw's class (-1 when none).
// At most kMaxPartitionItems items.
std::shared_ptr<const std::vector<std::int8_t>> ItemOfEachDraw(
    const History& history, const std::vector<std::string>& itemTexts,
    const std::function<std::string(const Combination&)>& classOf);

// A form in which a draw carries the item its class names.
Form ClassifiedForm(std::string name, ItemList items, const History& history,
                    const std::function<std::string(const Combination&)>& classOf,
                    FormRules rules = {});

// A form list of one.
FamilyForms SingleForm(Form form);

}  // namespace hd
