/*
 * Backs a form's per-item lookups with one immutable list.
 */
#include "stats/form.h"

namespace hd {

void SetItems(Form& form, ItemList items) {
    auto shared = std::make_shared<const ItemList>(std::move(items));
    // Sized by texts alone, so counts must be at least as long.
    form.itemCount = shared->texts.size();
    form.itemText = [shared](std::size_t item) { return shared->texts[item]; };
    form.comboCount = [shared](std::size_t item) { return shared->counts[item]; };
}

}  // namespace hd
