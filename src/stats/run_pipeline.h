// How a run does its work: families built and their forms evaluated on a few threads. Used by
// the run (run.cpp) alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/run.h"

namespace hd {

// One family of a run: built by its step (or given built), then its forms evaluated, each
// into its own slot.
struct FamilySlot {
    const RunStep* step = nullptr;  // null: given built
    std::optional<FamilyForms> family;
    std::string buildError;  // what the step threw
    std::vector<std::optional<StatisticsRow>> outcomes;
    std::vector<std::string> failures;
};

// "<what>统计出错，本次未统计：<error>": the warning for a family or form left out.
std::string FailureWarning(const std::string& what, std::string_view error);

// Builds the slots' families (those without one) and evaluates every form into its slot, on
// the context's threads: a family's forms are evaluated as soon as it is built. A step that
// throws leaves its slot without a family and with buildError; a form that throws leaves no
// row and a failure. An exception of the progress callback stops the work and is rethrown
// here once every thread has stopped. Progress is told from the moment every family is built.
void RunFamilySlots(std::vector<FamilySlot>& slots, const RunContext& context,
                    const RunProgress& progress);

// The rows and warnings of the slots, in run order, with order keys R..1: the forms'
// failures, then what each family's afterRows says (called on this thread).
FamilyRows CollectRows(std::vector<FamilySlot>& slots);

}  // namespace hd
