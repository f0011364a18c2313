#include "forms/banker_drag_forms.h"

#include "stats/counting.h"
#include "tables/count_tables.h"

namespace hd {

std::string BankerDragForm::Name() const {
    return "胆" + std::to_string(bankers) + "拖" + std::to_string(drags);
}

std::int32_t BankerDragForm::Count() const {
    return BankerDragCount(bankers, drags);
}

std::vector<BankerDragForm> BankerDragForms() {
    std::vector<BankerDragForm> forms;
    for (int d = 1; d <= 3; ++d) {
        for (int t = 6 - d; t <= 14 - d; ++t) {
            const bool left_out = (d == 1 && t == 5) || (d == 3 && (t == 4 || t == 5));
            if (!left_out) forms.push_back({d, t});
        }
    }
    return forms;
}

std::optional<BankerDragForm> BankerDragFormFromName(std::string_view name) {
    for (BankerDragForm form : BankerDragForms()) {
        if (form.Name() == name) return form;
    }
    return std::nullopt;
}

std::string BankerDragItem::Text() const {
    return MaskText(bankers) + "-" + MaskText(drags);
}

std::optional<BankerDragItem> ParseBankerDragItem(std::string_view text, BankerDragForm form) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const BankerDragItem item{MaskOf(text.substr(0, dash)), MaskOf(text.substr(dash + 1))};
    // Written back, the masks must give the same text: no stray fields, repeats or disorder.
    if (item.Text() != text) return std::nullopt;
    if (__builtin_popcount(item.bankers) != form.bankers ||
        __builtin_popcount(item.drags) != form.drags || (item.bankers & item.drags) != 0)
        return std::nullopt;
    return item;
}

std::vector<NumberMask> BankerSets(BankerDragForm form) {
    return SubsetMasksExcluding(form.bankers, 0);
}

std::vector<NumberMask> DragSets(BankerDragForm form, NumberMask bankers) {
    return SubsetMasksExcluding(form.drags, bankers);
}

std::int64_t CandidateCount(BankerDragForm form) {
    return Choose(15, form.bankers) * Choose(15 - form.bankers, form.drags);
}

}  // namespace hd
