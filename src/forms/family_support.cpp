#include "forms/family_support.h"

#include <stdexcept>

#include "stats/item_scan.h"

namespace hd {

DrawMasks MasksOf(const History& history) {
    auto masks = std::make_shared<std::vector<NumberMask>>();
    masks->reserve(history.size());
    for (const Draw& draw : history.draws) masks->push_back(draw.mask);
    return masks;
}

Form PartitionForm(std::string name, ItemList items, DrawItems itemOfDraw, FormRules rules) {
    if (items.texts.size() > kMaxPartitionItems)
        throw std::length_error("too many items for a partition form: " + name);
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
    carrier.occurrencesOf = [draws, sets, lo, hi](std::size_t item, std::size_t from,
                                                  std::size_t to, std::vector<std::uint32_t>& out) {
        if (from >= to) return;
        const NumberMask set = (*sets)[item];
        // Every draw is written and the end moves on only past a carrier: no branch to
        // mispredict.
        const std::size_t start = out.size();
        out.resize(start + (to - from));
        std::uint32_t* end = out.data() + start;
        for (std::size_t t = from; t < to; ++t) {
            const int hits = HitCount((*draws)[t], set);
            *end = static_cast<std::uint32_t>(t);
            end += lo <= hits && hits <= hi;
        }
        out.resize(static_cast<std::size_t>(end - out.data()));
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
