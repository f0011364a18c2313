/*
 * Turns families of forms into statistics rows. RunSteps and EvaluateFamilies both fill one slot
 * per family, let RunFamilySlots do the work and then have CollectRows gather the slots in run
 * order; they differ only in whether a slot starts with a step to build or with a finished family.
 * The pipeline calls back into EvaluateForm from its worker threads, where BestItemChoice picks
 * the item and the legend is built for that item alone. BuildSteps builds families without
 * evaluating them.
 */
#include "stats/run.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "stats/item_scan.h"
#include "stats/parallel.h"
#include "stats/run_pipeline.h"
#include "store/ini.h"

namespace hd {

long long OmissionWindowFromText(std::string_view text) {
    return LeadingInteger(text);
}

std::optional<Refusal> RunRefusal(const History& history, long long window) {
    // The window is tested first, so a zero window over an empty history reports the window.
    if (window == 0) return Refusal{std::string(kZeroWindowRunMessage)};
    if (history.empty()) return Refusal{std::string(kEmptyHistoryRunMessage)};
    return std::nullopt;
}

bool BestItemChoice::Replaces(std::int64_t score, std::int64_t currentOmission) const {
    // An equal score falls through to the tie rule. With 12 against 12, an item with current
    // omission 5 displaces one with 3 under GreaterCurrentOmission; otherwise the earlier item
    // stays.
    if (score > score_) return true;
    return rules_.tie == TieRule::GreaterCurrentOmission && score == score_ &&
           currentOmission > standing_.currentOmission;
}

std::optional<std::size_t> BestItemChoice::Best() const {
    if (!offered_ || givenUp_) return std::nullopt;
    if (rules_.noRowWhenBestScoreZero && score_ == 0) return std::nullopt;
    if (rules_.noRowWhenBestNeverOccurs && !standing_.occurred) return std::nullopt;
    return item_;
}

std::optional<StatisticsRow> EvaluateForm(const Form& form, const RunContext& context) {
    if (form.presetRow) {
        // A preset that yields nothing is not final: the form is then scanned like the others.
        if (auto row = form.presetRow()) return row;
    }
    if (form.itemCount == 0) return std::nullopt;
    const std::size_t drawCount = context.history.size();
    BestItemChoice choice(form.rules);
    VisitStandings(form, drawCount, context.window,
                   [&](std::size_t item, const ItemStanding& standing) {
                       // The count is passed as a callable, so comboCount runs during the scan
                       // only for forms whose ranking multiplies by it.
                       return choice.Offer(item, standing, [&] { return form.comboCount(item); });
                   });
    const auto best = choice.Best();
    if (!best) return std::nullopt;

    // One list per thread, reused from form to form: a fresh one per form costs more in
    // allocation and page faults than the walk that fills it.
    thread_local std::vector<std::uint32_t> occurrences;
    // Clearing keeps the capacity but drops the previous form's entries, which AppendOccurrences
    // would otherwise add to.
    occurrences.clear();
    AppendOccurrences(form, *best, drawCount, occurrences);
    auto legend = BuildLegend(occurrences, drawCount);
    const auto count = form.comboCount(*best);
    // The figure shown may differ from the one ranked by: a count of 6 and a current omission of 7
    // show 42, whatever the score. It is read from the legend before the legend is moved into the
    // row.
    const auto shown = form.rules.shownDue == ShownDue::CountTimesCurrentOmission
                           ? count * legend.currentOmission
                           : choice.score();
    return ItemRow(form, *best, std::move(legend), shown);
}

FamilyRows EvaluateFamilies(std::vector<FamilyForms> families, const RunContext& context,
                            const RunProgress& progress) {
    std::vector<FamilySlot> slots(families.size());
    // A slot that already holds a family goes straight to evaluation, so its step may stay null.
    for (std::size_t f = 0; f < families.size(); ++f) slots[f].family = std::move(families[f]);
    RunFamilySlots(slots, context, progress);
    return CollectRows(slots);
}

BuiltSteps BuildSteps(std::span<const RunStep> steps, const RunContext& context) {
    // Families build their forms (per-draw classes of the whole history) on the worker
    // threads too, each into its own slot.
    std::vector<std::optional<FamilyForms>> built(steps.size());
    std::vector<std::string> errors(steps.size());
    ParallelFor(steps.size(), context.threads, [&](std::size_t i) {
        try {
            // Each index writes only its own elements of built and errors, so no lock is needed.
            built[i] = steps[i].forms(context);
        } catch (const std::exception& error) {
            errors[i] = error.what();
        }
    });
    BuiltSteps result;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Success is judged by the family's presence, not by an empty error text, since an
        // exception's message may be empty.
        if (built[i]) {
            result.titles.push_back(steps[i].title);
            result.families.push_back(std::move(*built[i]));
        } else {
            result.failures.push_back({steps[i].title, std::move(errors[i])});
        }
    }
    return result;
}

RunResult RunSteps(std::span<const RunStep> steps, const RunContext& context,
                   const RunProgress& progress) {
    RunResult result;
    result.refusal = RunRefusal(context.history, context.window);
    if (result.refusal) return result;
    std::vector<FamilySlot> slots(steps.size());
    // The slots point into the caller's steps, which must stay alive until the warnings below are
    // made.
    for (std::size_t f = 0; f < steps.size(); ++f) slots[f].step = &steps[f];
    RunFamilySlots(slots, context, progress);
    result.warnings = context.warnings;
    // A family that cannot build its forms is skipped like a failed form, and named.
    for (const auto& slot : slots) {
        // CollectRows passes over slots without a family and doesn't report buildError, so those
        // failures are named here.
        if (!slot.family)
            result.warnings.push_back(
                FailureWarning("“" + std::string(slot.step->title) + "”", slot.buildError));
    }
    auto evaluated = CollectRows(slots);
    result.rows = std::move(evaluated.rows);
    for (auto& warning : evaluated.warnings) result.warnings.push_back(std::move(warning));
    return result;
}

std::string OrderKey(std::size_t row, std::size_t rowCount) {
    char text[32];
    // Keys count down: of 3000 rows, row 1 gets 03000 and row 3000 gets 00001.
    std::snprintf(text, sizeof text, "%05zu", rowCount + 1 - row);
    return text;
}

}  // namespace hd
