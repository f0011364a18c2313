// What the statistics run would have recommended for each of the last draws, had it been run on
// the history before each of them, and whether that draw then carried the recommended item.
//
// Rerunning the whole catalogue once per draw would repeat almost all of its work: the history
// grows by one draw per step. So every form is built once on the whole history and its items'
// standings are carried forward draw by draw: each item keeps its last N occurrences, and the
// best item of each step is chosen by the run's own rules (ranking, tie rule, the cases without a
// row, rows whose legend repeats an earlier one of the same pass). The banker/drag cache takes
// no part: every step is a run without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/form.h"

namespace hd {

// What one form did at one step.
struct Pick {
    static constexpr std::int32_t kNone = -1;
    std::int32_t item = kNone;     // the recommended item; kNone: the form wrote no row
    std::uint16_t comboCount = 0;  // its share of the 3003 combinations
    bool carried = false;          // the draw of the step carried the item
};

struct FormReplay {
    // The form's name; where the row's name follows the item, the part that varies is "*".
    std::string label;
    std::vector<Pick> picks;  // one per step
};

struct Replay {
    std::size_t firstDraw = 0;  // history index of the draw of step 0
    std::vector<FormReplay> forms;
    // Families or forms that could not be replayed and were left out.
    std::vector<std::string> warnings;
};

// Called after each form, one call at a time.
using ReplayProgress = std::function<void(std::size_t formsDone, std::size_t formsTotal)>;

// The last `steps` draws of the context's history (1 <= steps < history size, window != 0;
// the caller checks). The context's banker/drag cache is ignored.
Replay ReplayRecommendations(const RunContext& context, std::size_t steps,
                             const ReplayProgress& progress = {});

}  // namespace hd
