#include "store/draw_years.h"

#include <algorithm>

namespace hd {

// A clock set years back must not shut out the real draws: the range never ends before it
// starts.
PlausibleYears::PlausibleYears(const History& history, int currentYear)
    : lastYear_(std::max(currentYear + 1, kFirstDrawYear)) {
    for (const Draw& draw : history.draws) {
        const bool inRange = draw.year >= kFirstDrawYear && draw.year <= lastYear_;
        if (!inRange && (heldOutside_.empty() || heldOutside_.back() != draw.year)) {
            heldOutside_.push_back(draw.year);
        }
    }
}

std::optional<Refusal> PlausibleYears::YearRefusal(std::string_view period) const {
    const int year = std::stoi(std::string(period.substr(0, 4)));
    if (year >= kFirstDrawYear && year <= lastYear_) return std::nullopt;
    if (std::find(heldOutside_.begin(), heldOutside_.end(), year) != heldOutside_.end()) {
        return std::nullopt;
    }
    return Refusal{"期号不对：" + std::string(period) + "期的年份应在" +
                   std::to_string(kFirstDrawYear) + "年至" + std::to_string(lastYear_) +
                   "年之间。"};
}

}  // namespace hd
