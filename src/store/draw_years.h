// Which years a new draw may carry. The game's draws start in 2000, and next year's first draw
// must not be refused by a clock that is a day behind. A period outside these years is a typing
// or file mistake that, once stored, would make every real draw after it look out of order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/history.h"
#include "store/refusal.h"

namespace hd {

inline constexpr int kFirstDrawYear = 2000;

// The years kFirstDrawYear .. currentYear + 1, and any other year the history already holds
// (a generated history with later years keeps growing).
class PlausibleYears {
  public:
    PlausibleYears(const History& history, int currentYear);

    // Why a new draw of `period` (seven digits, year first) cannot be right; nullopt when its
    // year is plausible. The message has no "nothing changed": the caller says what happens.
    std::optional<Refusal> YearRefusal(std::string_view period) const;

  private:
    int lastYear_;
    std::vector<int> heldOutside_;  // held years outside the range, each once
};

}  // namespace hd
