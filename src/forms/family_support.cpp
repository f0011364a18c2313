/*
 * Supplies what forms over number sets have in common: the draws as bit masks, the hit-range test
 * of a set against a draw, and the shared search rules. Masks and sets are held by shared pointers
 * that the carriers copy into their lambdas, so a form stays usable after its builder returns and
 * many forms can share one list.
 */
#include "forms/family_support.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "stats/item_scan.h"

namespace hd {

DrawMasks MasksOf(const History& history) {
    // Masks keep the order of the history, so an index into them is also the index of the draw.
    auto masks = std::make_shared<std::vector<NumberMask>>();
    masks->reserve(history.size());
    for (const Draw& draw : history.draws) masks->push_back(draw.mask);
    return masks;
}

Form PartitionForm(std::string name, ItemList items, DrawItems itemOfDraw, FormRules rules) {
    // Checked before anything is moved, while the name is still whole for the message.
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
        // Block by block: first whether each draw carries, in a loop the compiler runs on
        // several draws at once (the hits counted by halving, no table), then the carriers
        // written out. Every draw is written and the end moves on only past a carrier: no
        // branch to mispredict.
        constexpr std::size_t kBlock = 256;
        std::array<std::uint8_t, kBlock> carried;
        const NumberMask* drawn = draws->data();
        const auto low = static_cast<std::uint16_t>(lo);
        // Needs lo <= hi. With lo 2 and hi 3 the width is 1: 3 hits give 1 and pass, while 1 hit
        // wraps round to 65535 and fails.
        const auto width = static_cast<std::uint16_t>(hi - lo);
        const std::size_t start = out.size();
        // Room for the case that every draw carries. It is taken before the pointer below is
        // formed, since growing later could move the buffer; entries already in `out` are kept.
        out.resize(start + (to - from));
        std::uint32_t* end = out.data() + start;
        for (std::size_t first = from; first < to; first += kBlock) {
            const std::size_t count = std::min(kBlock, to - first);
            for (std::size_t i = 0; i < count; ++i) {
                auto x = static_cast<std::uint16_t>(drawn[first + i] & set);
                // For bits 10110 the pairs become 1, 1, 1, the groups of four 1 and 2, and the
                // total 3.
                x = static_cast<std::uint16_t>(x - ((x >> 1) & 0x5555u));
                x = static_cast<std::uint16_t>((x & 0x3333u) + ((x >> 2) & 0x3333u));
                x = static_cast<std::uint16_t>((x + (x >> 4)) & 0x0F0Fu);
                x = static_cast<std::uint16_t>((x + (x >> 8)) & 0x1Fu);
                // lo <= hits <= hi as one unsigned comparison.
                carried[i] = static_cast<std::uint16_t>(x - low) <= width;
            }
            for (std::size_t i = 0; i < count; ++i) {
                *end = static_cast<std::uint32_t>(first + i);
                end += carried[i];
            }
        }
        // Cuts off the unused room, including a last index written for a draw that does not carry.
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
