// Forms with hand-made occurrences, for testing the run's machinery without a family.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stats/form.h"
#include "store/history.h"

namespace hd::test {

// A history of `count` draws; their numbers do not matter to hand-made forms.
inline History PlainHistory(std::size_t count) {
    History history;
    for (std::size_t i = 0; i < count; ++i) {
        history.draws.push_back(Draw::Make(2026, static_cast<int>(i + 1), {1, 2, 3, 4, 5}));
    }
    return history;
}

// Item i is carried by the draws (0-based) listed in occurrences[i].
struct HandItem {
    std::string text;
    std::int64_t count = 1;
    std::vector<std::uint32_t> occurrences;
};

inline Form HandForm(std::string name, std::vector<HandItem> items, FormRules rules = {}) {
    auto shared = std::make_shared<const std::vector<HandItem>>(std::move(items));
    Form form;
    form.name = std::move(name);
    form.itemCount = shared->size();
    form.itemText = [shared](std::size_t i) { return (*shared)[i].text; };
    form.comboCount = [shared](std::size_t i) { return (*shared)[i].count; };
    form.carrier.carries = [shared](std::size_t item, std::size_t draw) {
        for (auto t : (*shared)[item].occurrences) {
            if (t == draw) return true;
        }
        return false;
    };
    form.rules = std::move(rules);
    return form;
}

}  // namespace hd::test
