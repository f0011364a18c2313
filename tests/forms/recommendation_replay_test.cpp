// The replay of the run's recommendations against full reruns of the statistics on the history
// before each tested draw.
#include "forms/recommendation_replay.h"

#include <gtest/gtest.h>

#include <random>

#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/run.h"
#include "store/sample_history.h"

namespace hd {
namespace {

History PrefixOf(const History& history, std::size_t count) {
    History prefix;
    prefix.draws.assign(history.draws.begin(),
                        history.draws.begin() + static_cast<std::ptrdiff_t>(count));
    return prefix;
}

RunContext ContextFor(const History& history, long long window, const RandomOrderings& orderings) {
    RunContext context{history};
    context.window = window;
    context.randomOrderings = orderings;
    return context;
}

// The forms of every family, built on one history, in run order.
std::vector<FamilyForms> FormsOn(const RunContext& context) {
    std::vector<FamilyForms> families;
    for (const RunStep& step : RunCatalogue()) families.push_back(step.forms(context));
    return families;
}

// The replay carries each form's standings forward one draw at a time; a full rerun of the
// statistics on the history before each tested draw must recommend the very same rows, and the
// forms built on the history that includes the draw must say the same about a hit.
class ReplayAgainstRerun : public ::testing::TestWithParam<long long> {};

TEST_P(ReplayAgainstRerun, EveryStepRecommendsWhatAFullRunRecommends) {
    const long long window = GetParam();
    const History history = GenerateHistory(34, 7);
    std::mt19937_64 rng(11);
    const RandomOrderings orderings = MakeRandomOrderings(rng);
    constexpr std::size_t kSteps = 22;

    const Replay replay = ReplayRecommendations(ContextFor(history, window, orderings), kSteps);
    ASSERT_TRUE(replay.warnings.empty());
    ASSERT_EQ(replay.firstDraw, history.size() - kSteps);

    std::size_t hitsSeen = 0;
    for (std::size_t step = 0; step < kSteps; ++step) {
        const std::size_t drawCount = replay.firstDraw + step;
        const History before = PrefixOf(history, drawCount);
        const History through = PrefixOf(history, drawCount + 1);
        const RunResult rerun = RunStatistics(ContextFor(before, window, orderings));
        const auto formsBefore = FormsOn(ContextFor(before, window, orderings));
        const auto formsThrough = FormsOn(ContextFor(through, window, orderings));

        std::size_t form = 0;
        std::size_t row = 0;
        for (std::size_t family = 0; family < formsBefore.size(); ++family) {
            for (std::size_t f = 0; f < formsBefore[family].forms.size(); ++f, ++form) {
                ASSERT_LT(form, replay.forms.size());
                const Pick& pick = replay.forms[form].picks[step];
                if (pick.item == Pick::kNone) continue;
                const Form& shown = formsBefore[family].forms[f];
                const auto item = static_cast<std::size_t>(pick.item);
                ASSERT_LT(row, rerun.rows.size()) << "step " << step;
                const StatisticsRow& expected = rerun.rows[row++];
                const std::string name = shown.rowName ? shown.rowName(item) : shown.name;
                ASSERT_EQ(name, expected.formName) << "step " << step;
                ASSERT_EQ(shown.itemText(item), expected.itemText) << name << " step " << step;
                ASSERT_EQ(std::to_string(pick.comboCount), expected.comboCount) << name;
                const bool carried = formsThrough[family].forms[f].carrier.carries(item, drawCount);
                ASSERT_EQ(pick.carried, carried) << name << " step " << step;
                hitsSeen += carried ? 1 : 0;
            }
        }
        EXPECT_EQ(form, replay.forms.size());
        EXPECT_EQ(row, rerun.rows.size()) << "step " << step;
    }
    EXPECT_GT(hitsSeen, 0u);
}

// N = 1 and 3 stop at the N-th occurrence; -1 counts every omission.
INSTANTIATE_TEST_SUITE_P(Windows, ReplayAgainstRerun, ::testing::Values(1, 3, -1));

}  // namespace
}  // namespace hd
