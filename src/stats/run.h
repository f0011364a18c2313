// The statistics run's machinery: the steps given (families, each listing its forms) evaluated
// over the history, one row per form with its most due item. Pure: history, N, orderings in;
// rows out. Re-entrant (no globals), so a front end may call it from a worker thread. The run
// over every family is RunStatistics (forms/catalogue.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/form.h"
#include "stats/item_scan.h"
#include "stats/statistics_row.h"
#include "store/refusal.h"

namespace hd {

inline constexpr std::string_view kZeroWindowRunMessage =
    "您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！";
inline constexpr std::string_view kEmptyHistoryRunMessage =
    "没有开奖数据，无法统计。请先更新数据或录入开奖号码。";

// N from the text typed for it: the leading number, halves rounded to even; 0 without one.
long long OmissionWindowFromText(std::string_view text);

// The refusal of a run, if any (N = 0, an empty history).
std::optional<Refusal> RunRefusal(const History& history, long long window);

// Called after every form, one call at a time, from whichever thread finished the form.
using RunProgress = std::function<void(std::size_t formsDone, std::size_t formsTotal)>;

struct RunResult {
    std::optional<Refusal> refusal;   // set: nothing was run
    std::vector<StatisticsRow> rows;  // with their order keys
    // What the run could not do: forms or families that failed (left out), orderings left out,
    // a cache that could not be kept. The rows stand; the front ends show these.
    std::vector<std::string> warnings;
};

// One step of a run: a family (or part of one) with its forms in run order.
struct RunStep {
    std::string_view title;  // names the step in the warning when it cannot build its forms
    FamilyForms (*forms)(const RunContext& context);
};

// The steps' forms, built on the context's threads, in the steps' order. A step that throws
// while building its forms is left out; `failures` names it with what went wrong.
struct BuiltSteps {
    std::vector<std::string_view> titles;  // of the steps built, one per family
    std::vector<FamilyForms> families;
    struct Failure {
        std::string_view title;
        std::string error;
    };
    std::vector<Failure> failures;  // in the steps' order
};
BuiltSteps BuildSteps(std::span<const RunStep> steps, const RunContext& context);

// The steps' forms in the steps' order. A step that throws while building its forms is left
// out and named in a warning; the context's own warnings come first.
RunResult RunSteps(std::span<const RunStep> steps, const RunContext& context,
                   const RunProgress& progress = {});

// How the run picks a form's best item. Offered the items in order, it keeps the one that
// ranks first: the highest score (OmissionScore, times the item's count where the form ranks by
// due index), ties going to the first item or, under GreaterCurrentOmission, the greater current
// omission. Best() then applies the rules that give a form no row.
class BestItemChoice {
  public:
    explicit BestItemChoice(const FormRules& rules) : rules_(rules) {}

    // countOf() gives the item's count, asked only where the ranking needs it. False once the
    // form gives up (an item that never occurred, where the rules say so): no more need be
    // offered.
    template <class CountOf>
    bool Offer(std::size_t item, const ItemStanding& standing, const CountOf& countOf) {
        if (rules_.noRowWhenAnyItemNeverOccurs && !standing.occurred) {
            givenUp_ = true;
            return false;
        }
        const std::int64_t score = rules_.ranking == Ranking::OmissionScore
                                       ? standing.omissionScore
                                       : standing.omissionScore * countOf();
        if (!offered_ || Replaces(score, standing.currentOmission)) {
            item_ = item;
            score_ = score;
            standing_ = standing;
            offered_ = true;
        }
        return true;
    }

    // The best item; nullopt when the form gets no row.
    std::optional<std::size_t> Best() const;
    std::int64_t score() const { return score_; }
    const ItemStanding& standing() const { return standing_; }

  private:
    bool Replaces(std::int64_t score, std::int64_t currentOmission) const;

    const FormRules& rules_;
    std::size_t item_ = 0;
    std::int64_t score_ = 0;
    ItemStanding standing_{};
    bool offered_ = false;
    bool givenUp_ = false;
};

// One form's row without its order key; nullopt when the form's rules give it no row (the
// legend check against earlier rows is the caller's: see EvaluateFamilies).
std::optional<StatisticsRow> EvaluateForm(const Form& form, const RunContext& context);

// Forms of several families in order, evaluated on the context's threads: the rows of the
// forms that get one, with order keys R..1. Calls each family's afterRows and collects their
// warnings. Each form is released as soon as it is evaluated.
struct FamilyRows {
    std::vector<StatisticsRow> rows;
    std::vector<std::string> warnings;
};
FamilyRows EvaluateFamilies(std::vector<FamilyForms> families, const RunContext& context,
                            const RunProgress& progress = {});

// "03000": the key of row `row` (1-based) of `rowCount`, five digits at least.
std::string OrderKey(std::size_t row, std::size_t rowCount);

}  // namespace hd
