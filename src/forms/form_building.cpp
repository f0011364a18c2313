/*
 * Turns a text classifier into a complete form: each draw is classified once while the form is
 * built, and only the resulting item index is kept.
 */
#include "forms/form_building.h"

#include <stdexcept>
#include <unordered_map>

#include "forms/consecutive_forms.h"
#include "stats/item_scan.h"

namespace hd {

std::string PositionMarksOf(const std::vector<int>& positions) {
    std::string marks;
    for (int p = 1; p <= 5; ++p) {
        bool marked = false;
        // Positions {1, 3} give "●○●○○"; order and repeats do not matter, and a position outside
        // 1..5 marks nothing.
        for (int q : positions) marked = marked || q == p;
        marks += marked ? "●" : "○";
    }
    return marks;
}

std::shared_ptr<const std::vector<std::int8_t>> ItemOfEachDraw(
    const History& history, const std::vector<std::string>& itemTexts,
    const std::function<std::string(const Combination&)>& classOf) {
    // Must come before the casts below, as the indexes are stored in eight signed bits and -1 is
    // taken for "none".
    if (itemTexts.size() > kMaxPartitionItems)
        throw std::length_error("too many items for a partition form");
    std::unordered_map<std::string, std::int8_t> indexOf;
    for (std::size_t i = 0; i < itemTexts.size(); ++i) {
        // emplace keeps the first entry, so a repeated text would stand for its earliest item.
        indexOf.emplace(itemTexts[i], static_cast<std::int8_t>(i));
    }
    auto items = std::make_shared<std::vector<std::int8_t>>();
    items->reserve(history.size());
    for (const auto& draw : history.draws) {
        const auto found = indexOf.find(classOf(CombinationOf(draw)));
        items->push_back(found == indexOf.end() ? -1 : found->second);
    }
    return items;
}

Form ClassifiedForm(std::string name, ItemList items, const History& history,
                    const std::function<std::string(const Combination&)>& classOf,
                    FormRules rules) {
    Form form;
    form.name = std::move(name);
    // Reads items.texts, so it has to come before SetItems, which is given the list by move.
    form.carrier = PartitionCarrier(ItemOfEachDraw(history, items.texts, classOf));
    form.rules = std::move(rules);
    SetItems(form, std::move(items));
    return form;
}

FamilyForms SingleForm(Form form) {
    FamilyForms family;
    family.forms.push_back(std::move(form));
    return family;
}

}  // namespace hd
