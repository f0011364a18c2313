#include "forms/family_support.h"

#include "stats/item_scan.h"

namespace hd {

DrawMasks MasksOf(const History& history) {
    auto masks = std::make_shared<std::vector<NumberMask>>();
    masks->reserve(history.size());
    for (const Draw& draw : history.draws) masks->push_back(draw.mask);
    return masks;
}

Form PartitionForm(std::string name, ItemList items, std::vector<std::int32_t> itemOfDraw,
                   FormRules rules) {
    Form form;
    form.name = std::move(name);
    SetItems(form, std::move(items));
    form.carrier =
        PartitionCarrier(std::make_shared<const std::vector<std::int32_t>>(std::move(itemOfDraw)));
    form.rules = std::move(rules);
    return form;
}

Carrier HitRangeCarrier(DrawMasks draws, std::shared_ptr<const std::vector<NumberMask>> sets,
                        int lo, int hi) {
    Carrier carrier;
    carrier.carries = [draws, sets, lo, hi](std::size_t item, std::size_t draw) {
        const int hits = HitCount((*draws)[draw], (*sets)[item]);
        return lo <= hits && hits <= hi;
    };
    carrier.carriedItems = [draws, sets, lo, hi](std::size_t draw,
                                                 std::vector<std::uint32_t>& items) {
        const NumberMask drawn = (*draws)[draw];
        for (std::size_t item = 0; item < sets->size(); ++item) {
            const int hits = HitCount(drawn, (*sets)[item]);
            if (lo <= hits && hits <= hi) items.push_back(static_cast<std::uint32_t>(item));
        }
    };
    return carrier;
}

FormRules SetSearchRules() {
    FormRules rules;
    rules.noRowWhenAnyItemNeverOccurs = true;
    rules.noRowWhenBestScoreZero = true;
    return rules;
}

}  // namespace hd
