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

struct Best {
    std::size_t item = 0;
    std::int64_t score = 0;
    std::int64_t currentOmission = 0;
};

std::int64_t RankingScore(const Form& form, const ItemStanding& standing, std::size_t item) {
    if (form.rules.ranking == Ranking::OmissionScore) return standing.omissionScore;
    return standing.omissionScore * form.comboCount(item);
}

bool Replaces(TieRule tie, const Best& best, std::int64_t score, std::int64_t currentOmission) {
    if (score > best.score) return true;
    return tie == TieRule::GreaterCurrentOmission && score == best.score &&
           currentOmission > best.currentOmission;
}

std::string FailureWarning(const std::string& what, const std::exception& error) {
    return what + "统计出错，本次未统计：" + error.what();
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

std::optional<StatisticsRow> EvaluateForm(const Form& form, const RunContext& context) {
    if (form.presetRow) {
        if (auto row = form.presetRow()) return row;
    }
    if (form.itemCount == 0) return std::nullopt;
    const std::size_t drawCount = context.history.size();
    Best best;
    ItemStanding bestStanding;
    bool givenUp = false;
    VisitStandings(
        form, drawCount, context.window, [&](std::size_t item, const ItemStanding& standing) {
            // Such an item has the highest OmissionScore there is; the family gives up the form.
            if (form.rules.noRowWhenAnyItemNeverOccurs && !standing.occurred) {
                givenUp = true;
                return false;
            }
            const auto score = RankingScore(form, standing, item);
            // The first item stands until one beats it. Against the starting point of a best
            // score 0 and omission 0 this ranks alike, and a form whose items all score 0 with
            // no omission behind them shows its first item instead of none.
            if (item == 0 || Replaces(form.rules.tie, best, score, standing.currentOmission)) {
                best = {item, score, standing.currentOmission};
                bestStanding = standing;
            }
            return true;
        });
    if (givenUp) return std::nullopt;

    if (form.rules.noRowWhenBestScoreZero && best.score == 0) return std::nullopt;
    if (form.rules.noRowWhenBestNeverOccurs && !bestStanding.occurred) return std::nullopt;

    // One list per thread, reused from form to form: a fresh one per form costs more in
    // allocation and page faults than the walk that fills it.
    thread_local std::vector<std::uint32_t> occurrences;
    occurrences.clear();
    AppendOccurrences(form, best.item, drawCount, occurrences);
    auto legend = BuildLegend(occurrences, drawCount);
    const auto count = form.comboCount(best.item);
    const auto shown = form.rules.shownDue == ShownDue::CountTimesCurrentOmission
                           ? count * legend.currentOmission
                           : best.score;
    return ItemRow(form, best.item, std::move(legend), shown);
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
            failures[i] = FailureWarning("形态“" + forms[i]->name + "”", error);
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

RunResult RunSteps(std::span<const RunStep> steps, const RunContext& context,
                   const RunProgress& progress) {
    RunResult result;
    result.refusal = RunRefusal(context.history, context.window);
    if (result.refusal) return result;
    // Families build their forms (per-draw classes of the whole history) on the worker
    // threads too, each into its own slot.
    std::vector<std::optional<FamilyForms>> built(steps.size());
    std::vector<std::string> failures(steps.size());
    ParallelFor(steps.size(), context.threads, [&](std::size_t i) {
        // A family that cannot build its forms is skipped like a failed form, and named.
        try {
            built[i] = steps[i].forms(context);
        } catch (const std::exception& error) {
            failures[i] = FailureWarning("“" + std::string(steps[i].title) + "”", error);
        }
    });
    result.warnings = context.warnings;
    std::vector<FamilyForms> families;
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (built[i]) families.push_back(std::move(*built[i]));
        if (!failures[i].empty()) result.warnings.push_back(std::move(failures[i]));
    }
    auto evaluated = EvaluateFamilies(std::move(families), context, progress);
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
