#include "forms/recommendation_replay.h"

#include <algorithm>
#include <compare>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "forms/catalogue.h"
#include "stats/item_scan.h"
#include "stats/parallel.h"
#include "tables/game.h"

namespace hd {

namespace {

// The repeat forms count their items against the newest draw: their counts change from step to
// step, so they are built again on each step's history. Every other family's items, counts and
// carriers stay what they are when the history grows.
constexpr std::string_view kRebuiltEachStep = "出号再现";

// An occurrence list's key: the sum of its draws' keys, 128 bits made of two independent
// 64-bit mixes. Equal lists have equal keys; two different lists share one with a chance of
// about 2^-128, far below that of a fault in the machine, so keys stand for the lists.
struct LegendKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    auto operator<=>(const LegendKey&) const = default;
    void Add(std::uint64_t draw) {
        low += Mix(draw + 0x9E3779B97F4A7C15ull);
        high += Mix(draw * 0xD6E8FEB86659FD93ull + 0x632BE59BD9B4E019ull);
    }
    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// Every item's last N occurrences before the current draw count, moved on one draw at a time.
class ItemStandings {
  public:
    ItemStandings(const Form& form, long long window, std::size_t drawCount,
                  std::size_t historySize, bool keepLegendKeys)
        : form_(form),
          window_(window),
          slotsPerItem_(window >= 1 ? std::clamp<std::size_t>(static_cast<std::size_t>(window), 1,
                                                              std::max<std::size_t>(historySize, 1))
                                    : 1),
          drawCount_(drawCount),
          counts_(form.itemCount, 0),
          slots_(form.itemCount * slotsPerItem_, 0) {
        CollectNewestFirst();
        if (keepLegendKeys) StartLegendKeys();
    }

    std::size_t DrawCount() const { return drawCount_; }

    // The item's standing as the run's scan would find it at the current draw count.
    ItemStanding Of(std::size_t item) const {
        const auto total = static_cast<std::int64_t>(drawCount_);
        const std::uint32_t seen = counts_[item];
        ItemStanding standing;
        standing.occurred = seen > 0;
        standing.currentOmission = seen > 0 ? total - 1 - Slot(item, seen - 1) : total;
        if (window_ >= 1 && seen >= window_) {
            standing.omissionScore = total - 1 - Slot(item, seen - window_) - (window_ - 1);
        } else {
            standing.omissionScore = total - seen;
        }
        return standing;
    }

    LegendKey KeyOf(std::size_t item) const { return legendKeys_[item]; }

    // Takes the draw at the current count into the standings and moves on to the next count.
    void Advance() {
        const std::size_t draw = drawCount_++;
        if (draw < form_.rules.firstScannedDraw) return;
        const auto& carrier = form_.carrier;
        if (IsPartition()) {
            const auto item = PartitionItemOf(draw);
            if (item >= 0) Add(static_cast<std::size_t>(item), draw);
        } else if (carrier.carriedItems) {
            carried_.clear();
            carrier.carriedItems(draw, carried_);
            for (const auto item : carried_) Add(item, draw);
        } else {
            for (std::size_t item = 0; item < form_.itemCount; ++item) {
                if (carrier.carries(item, draw)) Add(item, draw);
            }
        }
    }

  private:
    // Forms in which a draw carries at most one item, given by a list or by per-draw classes.
    bool IsPartition() const {
        return form_.carrier.itemOfDraw || (form_.carrier.classOfDraw && form_.carrier.itemOfClass);
    }
    int PartitionItemOf(std::size_t draw) const {
        const auto& carrier = form_.carrier;
        if (carrier.itemOfDraw) return (*carrier.itemOfDraw)[draw];
        return (*carrier.itemOfClass)[(*carrier.classOfDraw)[draw]];
    }

    std::int64_t Slot(std::size_t item, std::uint64_t occurrence) const {
        const std::size_t slot = slotsPerItem_ == 1 ? 0 : occurrence % slotsPerItem_;
        return slots_[item * slotsPerItem_ + slot];
    }

    void Add(std::size_t item, std::size_t draw) {
        auto& seen = counts_[item];
        const std::size_t slot = slotsPerItem_ == 1 ? 0 : seen % slotsPerItem_;
        slots_[item * slotsPerItem_ + slot] = static_cast<std::uint32_t>(draw);
        ++seen;
        if (!legendKeys_.empty()) legendKeys_[item].Add(draw);
    }

    // The newest occurrences first, as the run scans: up to N of each item (with N <= 0 all of
    // them are counted and the newest kept). Then each item's kept occurrences are put oldest
    // first, so that occurrence k sits in slot k mod N from here on.
    void CollectNewestFirst() {
        const bool capped = window_ >= 1;
        const std::size_t cap = slotsPerItem_;
        std::size_t settled = 0;
        auto found = [&](std::size_t item, std::size_t draw) {
            auto& seen = counts_[item];
            if (capped) {
                if (seen >= cap) return;
                slots_[item * cap + seen] = static_cast<std::uint32_t>(draw);
                if (++seen == cap) ++settled;
            } else {
                if (seen == 0) slots_[item] = static_cast<std::uint32_t>(draw);
                ++seen;
            }
        };
        const std::size_t first = form_.rules.firstScannedDraw;
        const auto& carrier = form_.carrier;
        if (IsPartition() || carrier.carriedItems) {
            for (std::size_t t = drawCount_; t-- > first;) {
                if (capped && settled == form_.itemCount) break;
                if (IsPartition()) {
                    const auto item = PartitionItemOf(t);
                    if (item >= 0) found(static_cast<std::size_t>(item), t);
                    continue;
                }
                carried_.clear();
                carrier.carriedItems(t, carried_);
                for (const auto item : carried_) found(item, t);
            }
        } else {
            for (std::size_t item = 0; item < form_.itemCount; ++item) {
                for (std::size_t t = drawCount_; t-- > first;) {
                    if (capped && counts_[item] >= cap) break;
                    if (carrier.carries(item, t)) found(item, t);
                }
            }
        }
        if (!capped) return;
        for (std::size_t item = 0; item < form_.itemCount; ++item) {
            const auto begin = slots_.begin() + static_cast<std::ptrdiff_t>(item * cap);
            std::reverse(begin, begin + counts_[item]);
        }
    }

    void StartLegendKeys() {
        legendKeys_.assign(form_.itemCount, LegendKey{});
        std::vector<std::uint32_t> draws;
        for (std::size_t item = 0; item < form_.itemCount; ++item) {
            draws.clear();
            AppendOccurrences(form_, item, drawCount_, draws);
            for (const auto draw : draws) legendKeys_[item].Add(draw);
        }
    }

    const Form& form_;
    long long window_;
    std::size_t slotsPerItem_;
    std::size_t drawCount_;
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint32_t> slots_;
    std::vector<LegendKey> legendKeys_;  // only for forms in a legend pass
    std::vector<std::uint32_t> carried_;
};

// The run's choice of a form's best item (see EvaluateForm), on standings carried forward.
std::optional<std::size_t> BestItem(const Form& form, const ItemStandings& standings,
                                    const std::vector<std::int64_t>& counts) {
    BestItemChoice choice(form.rules);
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        if (!choice.Offer(item, standings.Of(item), [&] { return counts[item]; })) break;
    }
    return choice.Best();
}

std::vector<std::int64_t> CountsOf(const Form& form) {
    std::vector<std::int64_t> counts(form.itemCount);
    for (std::size_t item = 0; item < form.itemCount; ++item) counts[item] = form.comboCount(item);
    return counts;
}

// A UTF-8 prefix cut back to a whole character.
std::size_t WholeCharacters(std::string_view text, std::size_t length) {
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

// The form's name; for forms whose row name follows the item, what all row names share with
// "*" where they differ ("热冷*区3码出1-2").
std::string LabelOf(const Form& form) {
    if (!form.rowName || form.itemCount < 2) return form.name;
    std::string prefix = form.rowName(0);
    std::string suffix = prefix;
    for (std::size_t item = 1; item < form.itemCount; ++item) {
        const std::string name = form.rowName(item);
        const auto head = std::mismatch(prefix.begin(), prefix.end(), name.begin(), name.end());
        prefix.resize(
            WholeCharacters(prefix, static_cast<std::size_t>(head.first - prefix.begin())));
        const auto tail = std::mismatch(suffix.rbegin(), suffix.rend(), name.rbegin(), name.rend());
        std::size_t keep = static_cast<std::size_t>(tail.first - suffix.rbegin());
        // Cut back to the start of a whole character.
        while (keep > 0 &&
               (static_cast<unsigned char>(suffix[suffix.size() - keep]) & 0xC0) == 0x80) {
            --keep;
        }
        suffix.erase(0, suffix.size() - keep);
    }
    return prefix + "*" + suffix;
}

// One form to replay, with its counts per step where they follow the newest draw.
struct FormJob {
    const Form* form = nullptr;
    std::vector<std::vector<std::int64_t>> countsByStep;  // empty: the form's own counts
};

// The form's picks over the steps; for forms in a legend pass also the key of each pick's
// occurrence list.
struct FormOutcome {
    std::vector<Pick> picks;
    std::vector<LegendKey> legendKeys;
};

std::uint16_t StoredCount(const Form& form, std::int64_t count) {
    if (count < 0 || count > kCombinationCount) {
        throw std::logic_error("项目注数 " + std::to_string(count) + " 不在 0-3003 之内（" +
                               form.name + "）");
    }
    return static_cast<std::uint16_t>(count);
}

FormOutcome ReplayForm(const FormJob& job, const RunContext& context, std::size_t firstDraw,
                       std::size_t steps) {
    const Form& form = *job.form;
    const bool inPass = !form.rules.legendPass.empty();
    ItemStandings standings(form, context.window, firstDraw, context.history.size(), inPass);
    const auto ownCounts = job.countsByStep.empty() ? CountsOf(form) : std::vector<std::int64_t>{};
    FormOutcome outcome;
    outcome.picks.resize(steps);
    if (inPass) outcome.legendKeys.resize(steps);
    for (std::size_t step = 0; step < steps; ++step) {
        const auto& counts = job.countsByStep.empty() ? ownCounts : job.countsByStep[step];
        if (const auto best = BestItem(form, standings, counts)) {
            Pick& pick = outcome.picks[step];
            pick.item = static_cast<std::int32_t>(*best);
            pick.comboCount = StoredCount(form, counts[*best]);
            pick.carried = form.carrier.carries(*best, standings.DrawCount());
            if (inPass) outcome.legendKeys[step] = standings.KeyOf(*best);
        }
        standings.Advance();
    }
    return outcome;
}

std::string FailureWarning(const std::string& what, std::string_view error) {
    return what + "回测出错，未计入：" + std::string(error);
}

// The counts of a family's forms at every step, from the family built on each step's history.
std::vector<std::vector<std::vector<std::int64_t>>> CountsByStep(std::string_view title,
                                                                 const RunContext& context,
                                                                 std::size_t firstDraw,
                                                                 std::size_t steps,
                                                                 std::size_t formCount) {
    const auto& catalogue = RunCatalogue();
    const auto step = std::find_if(catalogue.begin(), catalogue.end(),
                                   [&](const RunStep& s) { return s.title == title; });
    std::vector<std::vector<std::vector<std::int64_t>>> counts(
        formCount, std::vector<std::vector<std::int64_t>>(steps));
    History prefix;
    prefix.draws.assign(context.history.draws.begin(),
                        context.history.draws.begin() + static_cast<std::ptrdiff_t>(firstDraw));
    for (std::size_t s = 0; s < steps; ++s) {
        RunContext atStep{prefix};
        atStep.window = context.window;
        atStep.randomOrderings = context.randomOrderings;
        atStep.orderingLeftOut = context.orderingLeftOut;
        atStep.threads = 1;
        const FamilyForms family = step->forms(atStep);
        if (family.forms.size() != formCount) {
            throw std::logic_error("形态数随开奖数据改变");
        }
        for (std::size_t f = 0; f < formCount; ++f) counts[f][s] = CountsOf(family.forms[f]);
        prefix.draws.push_back(context.history[firstDraw + s]);
    }
    return counts;
}

// The run drops a row whose legend repeats an earlier row of the same pass: done here step by
// step, in run order, on the keys of the picks' occurrence lists (equal lists, equal legends).
void DropRepeatedLegends(const std::vector<const Form*>& forms, std::vector<FormOutcome>& outcomes,
                         std::size_t steps) {
    for (std::size_t step = 0; step < steps; ++step) {
        std::map<std::string, std::set<LegendKey>> kept;
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const auto& pass = forms[f]->rules.legendPass;
            Pick& pick = outcomes[f].picks[step];
            if (pass.empty() || pick.item == Pick::kNone) continue;
            if (!kept[pass].insert(outcomes[f].legendKeys[step]).second) pick = Pick{};
        }
    }
}

}  // namespace

Replay ReplayRecommendations(const RunContext& given, std::size_t steps,
                             const ReplayProgress& progress) {
    RunContext context = given;
    context.bankerDragCache.clear();
    Replay replay;
    replay.firstDraw = context.history.size() - steps;
    replay.warnings = context.warnings;

    // The forms of each family, built once on the whole history.
    BuiltSteps built = BuildSteps(RunCatalogue(), context);
    for (const auto& failure : built.failures) {
        replay.warnings.push_back(
            FailureWarning("“" + std::string(failure.title) + "”", failure.error));
    }

    std::vector<const Form*> forms;
    std::vector<FormJob> jobs;
    for (std::size_t family = 0; family < built.families.size(); ++family) {
        const auto& familyForms = built.families[family].forms;
        std::vector<std::vector<std::vector<std::int64_t>>> counts;
        if (built.titles[family] == kRebuiltEachStep) {
            counts = CountsByStep(built.titles[family], context, replay.firstDraw, steps,
                                  familyForms.size());
        }
        for (std::size_t f = 0; f < familyForms.size(); ++f) {
            forms.push_back(&familyForms[f]);
            jobs.push_back({&familyForms[f], counts.empty()
                                                 ? std::vector<std::vector<std::int64_t>>{}
                                                 : std::move(counts[f])});
        }
    }

    // The largest forms first, so that no thread is left with a big one at the end.
    std::vector<std::size_t> order(forms.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return forms[a]->itemCount > forms[b]->itemCount;
    });
    std::vector<FormOutcome> outcomes(forms.size());
    std::vector<std::string> failures(forms.size());
    std::vector<bool> failed(forms.size(), false);
    std::mutex progressLock;
    std::size_t done = 0;
    ParallelFor(forms.size(), context.threads, [&](std::size_t next) {
        const std::size_t f = order[next];
        try {
            outcomes[f] = ReplayForm(jobs[f], context, replay.firstDraw, steps);
        } catch (const std::exception& error) {
            failed[f] = true;
            outcomes[f] = FormOutcome{std::vector<Pick>(steps), std::vector<LegendKey>(steps)};
            failures[f] = FailureWarning("形态“" + forms[f]->name + "”", error.what());
        }
        if (progress) {
            std::lock_guard lock(progressLock);
            progress(++done, forms.size());
        }
    });

    DropRepeatedLegends(forms, outcomes, steps);
    for (std::size_t f = 0; f < forms.size(); ++f) {
        if (failed[f]) {
            replay.warnings.push_back(std::move(failures[f]));
            continue;
        }
        replay.forms.push_back({LabelOf(*forms[f]), std::move(outcomes[f].picks)});
    }
    return replay;
}

}  // namespace hd
