#include "stats/run.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "stats/item_scan.h"
#include "stats/parallel.h"
#include "store/ini.h"

namespace hd {

namespace {

std::string FailureWarning(const std::string& what, std::string_view error) {
    return what + "统计出错，本次未统计：" + std::string(error);
}

}  // namespace

long long OmissionWindowFromText(std::string_view text) {
    return LeadingInteger(text);
}

std::optional<std::string> RunRefusal(const History& history, long long window) {
    if (window == 0) return std::string(kZeroWindowRunMessage);
    if (history.empty()) return std::string(kEmptyHistoryRunMessage);
    return std::nullopt;
}

bool BestItemChoice::Replaces(std::int64_t score, std::int64_t currentOmission) const {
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
        if (auto row = form.presetRow()) return row;
    }
    if (form.itemCount == 0) return std::nullopt;
    const std::size_t drawCount = context.history.size();
    BestItemChoice choice(form.rules);
    VisitStandings(form, drawCount, context.window,
                   [&](std::size_t item, const ItemStanding& standing) {
                       return choice.Offer(item, standing, [&] { return form.comboCount(item); });
                   });
    const auto best = choice.Best();
    if (!best) return std::nullopt;

    // One list per thread, reused from form to form: a fresh one per form costs more in
    // allocation and page faults than the walk that fills it.
    thread_local std::vector<std::uint32_t> occurrences;
    occurrences.clear();
    AppendOccurrences(form, *best, drawCount, occurrences);
    auto legend = BuildLegend(occurrences, drawCount);
    const auto count = form.comboCount(*best);
    const auto shown = form.rules.shownDue == ShownDue::CountTimesCurrentOmission
                           ? count * legend.currentOmission
                           : choice.score();
    return ItemRow(form, *best, std::move(legend), shown);
}

FamilyRows EvaluateFamilies(std::vector<FamilyForms> families, const RunContext& context,
                            const RunProgress& progress) {
    std::vector<Form*> forms;
    for (auto& family : families) {
        for (auto& form : family.forms) forms.push_back(&form);
    }

    // The largest forms start first so that no thread is left with a big one at the end. The
    // order of work changes nothing in the result: every form has its own slot.
    std::vector<std::size_t> workOrder(forms.size());
    std::iota(workOrder.begin(), workOrder.end(), std::size_t{0});
    std::stable_sort(workOrder.begin(), workOrder.end(), [&](std::size_t a, std::size_t b) {
        return forms[a]->itemCount > forms[b]->itemCount;
    });

    std::vector<std::optional<StatisticsRow>> outcomes(forms.size());
    std::vector<std::string> failures(forms.size());
    std::mutex progressLock;
    std::size_t done = 0;
    // A row whose legend repeats an earlier row of the same pass (in run order) gets no row. It
    // is dropped as soon as both are known, so that the legends of the rows that go (megabytes
    // of them) are not all held to the end: per pass and legend, the earliest form so far.
    std::map<std::string, std::unordered_map<std::string_view, std::size_t>> earliestOfPass;
    std::mutex passLock;
    auto checkLegendPass = [&](std::size_t i) {
        const std::string& pass = forms[i]->rules.legendPass;
        if (!outcomes[i] || pass.empty()) return;
        std::lock_guard lock(passLock);
        auto& earliest = earliestOfPass[pass];
        const auto found = earliest.find(outcomes[i]->legend);
        if (found == earliest.end()) {
            earliest.emplace(outcomes[i]->legend, i);
        } else if (found->second < i) {
            outcomes[i].reset();
        } else {
            const std::size_t later = found->second;
            earliest.erase(found);  // its key is the legend about to go
            outcomes[later].reset();
            earliest.emplace(outcomes[i]->legend, i);
        }
    };
    ParallelFor(forms.size(), context.threads, [&](std::size_t next) {
        const auto i = workOrder[next];
        // A form that fails is skipped and named in a warning; the run goes on with the next.
        try {
            outcomes[i] = EvaluateForm(*forms[i], context);
        } catch (const std::exception& error) {
            outcomes[i].reset();
            failures[i] = FailureWarning("形态“" + forms[i]->name + "”", error.what());
        }
        checkLegendPass(i);
        // The form is done with: its item lists and tables go now, so that the memory they
        // held serves the legends of the forms still to come instead of new pages.
        *forms[i] = Form{};
        if (progress) {
            std::lock_guard lock(progressLock);
            progress(++done, forms.size());
        }
    });

    FamilyRows result;
    for (auto& failure : failures) {
        if (!failure.empty()) result.warnings.push_back(std::move(failure));
    }
    auto& rows = result.rows;
    std::size_t first = 0;
    for (const auto& family : families) {
        // Moved, not copied: a row's legend can run to thousands of characters.
        std::vector<std::optional<StatisticsRow>> own(
            std::make_move_iterator(outcomes.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(outcomes.begin() +
                                    static_cast<std::ptrdiff_t>(first + family.forms.size())));
        first += family.forms.size();
        if (family.afterRows) {
            auto warning = family.afterRows(own);
            if (!warning.empty()) result.warnings.push_back(std::move(warning));
        }
        for (auto& row : own) {
            if (row) rows.push_back(std::move(*row));
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].orderKey = OrderKey(r + 1, rows.size());
    return result;
}

BuiltSteps BuildSteps(std::span<const RunStep> steps, const RunContext& context) {
    // Families build their forms (per-draw classes of the whole history) on the worker
    // threads too, each into its own slot.
    std::vector<std::optional<FamilyForms>> built(steps.size());
    std::vector<std::string> errors(steps.size());
    ParallelFor(steps.size(), context.threads, [&](std::size_t i) {
        try {
            built[i] = steps[i].forms(context);
        } catch (const std::exception& error) {
            errors[i] = error.what();
        }
    });
    BuiltSteps result;
    for (std::size_t i = 0; i < steps.size(); ++i) {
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
    BuiltSteps built = BuildSteps(steps, context);
    result.warnings = context.warnings;
    // A family that cannot build its forms is skipped like a failed form, and named.
    for (const auto& failure : built.failures) {
        result.warnings.push_back(
            FailureWarning("“" + std::string(failure.title) + "”", failure.error));
    }
    auto evaluated = EvaluateFamilies(std::move(built.families), context, progress);
    result.rows = std::move(evaluated.rows);
    for (auto& warning : evaluated.warnings) result.warnings.push_back(std::move(warning));
    return result;
}

std::string OrderKey(std::size_t row, std::size_t rowCount) {
    char text[32];
    std::snprintf(text, sizeof text, "%05zu", rowCount + 1 - row);
    return text;
}

}  // namespace hd
