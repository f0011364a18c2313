#include "forms/family_support.h"

#include "stats/item_scan.h"

namespace hd {

DrawMasks MasksOf(const History& history) {
    auto masks = std::make_shared<std::vector<NumberMask>>();
    masks->reserve(history.size());
    for (const Draw& draw : history.draws) masks->push_back(draw.mask);
    return masks;
}

Form PartitionForm(std::string name, ItemList items, DrawItems itemOfDraw, FormRules rules) {
    Form form;
    form.name = std::move(name);
    SetItems(form, std::move(items));
    form.carrier = PartitionCarrier(std::make_shared<const DrawItems>(std::move(itemOfDraw)));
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
    return carrier;
}

FormRules SetSearchRules() {
    FormRules rules;
    rules.noRowWhenAnyItemNeverOccurs = true;
    rules.noRowWhenBestScoreZero = true;
    return rules;
}

}  // namespace hd
