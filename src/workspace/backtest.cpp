/*
 * Tests past recommendations against chance. PrepareBacktest settles and checks the number of
 * draws and packs a request; ExecuteBacktest replays the recommendations, has TallyBacktest count
 * hits per form and per draw, and writes the report text to a file. The expected hits are the sum
 * of the shares of combinations the picks cover, and the p-values are held against a level divided
 * by the number of forms tested. Refusals go to the user before a request exists; the result of
 * saving is kept in the outcome beside the report.
 */
#include "workspace/backtest.h"

#include <charconv>
#include <cstdio>

#include "stats/hit_significance.h"
#include "stats/run.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "tables/game.h"

namespace hd {

namespace {

// The chance that a random draw carries the pick: 273 of 3003 combinations give 1/11, about 0.091.
double ShareOf(const Pick& pick) {
    return static_cast<double>(pick.comboCount) / kCombinationCount;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A whole number of at least 1, digits only (blanks around it allowed).
std::optional<std::size_t> StepsFrom(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t steps = 0;
    // from_chars takes no plus sign, and no minus for an unsigned type; a number too large comes
    // back as an error. The end check refuses trailing text: 3.5 stops at the point.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || steps == 0)
        return std::nullopt;
    return steps;
}

Refusal StepsRefusal(std::string_view text) {
    return {"回测期数“" + std::string(text) + "”不是正整数，请输入 1 或更大的整数。"};
}

}  // namespace

std::optional<double> FormBacktest::Ratio() const {
    // Without expected hits there is no ratio; RatioText prints a dash for it.
    if (expectedHits <= 0.0) return std::nullopt;
    return static_cast<double>(hits) / expectedHits;
}

bool FormBacktest::BeatsChance(double correctedLevel) const {
    // The p-value is two-sided and is small for too few hits as well, so the hits must also exceed
    // the expectation.
    return recommendations > 0 && static_cast<double>(hits) > expectedHits &&
           pValue < correctedLevel;
}

double BacktestReport::CorrectedLevel() const {
    // The more forms are tested, the likelier one stands out by luck: at the 1% the report names,
    // 20 forms leave 0.0005 for one form. With no form tested the level stays undivided.
    return formsTested == 0 ? kBacktestLevel : kBacktestLevel / static_cast<double>(formsTested);
}

std::optional<double> BacktestReport::Ratio() const {
    if (expectedHits <= 0.0) return std::nullopt;
    return static_cast<double>(hits) / expectedHits;
}

// Consumes the replay: warnings, labels and picks are moved into the report.
BacktestReport TallyBacktest(Replay replay, const History& history, long long window) {
    BacktestReport report;
    report.window = window;
    report.warnings = std::move(replay.warnings);
    // The first form's picks set the number of steps, and no other form may have more, since the
    // step indexes hitsAt and expectedAt. Without forms the draws from firstDraw on are counted.
    const std::size_t steps = replay.forms.empty() ? history.size() - replay.firstDraw
                                                   : replay.forms.front().picks.size();
    report.steps = steps;
    if (steps > 0) {
        report.firstPeriod = history[replay.firstDraw].PeriodText();
        report.lastPeriod = history[replay.firstDraw + steps - 1].PeriodText();
    }
    // Sums over the forms at one draw, the source of the cumulative curves below.
    std::vector<double> hitsAt(steps, 0.0);
    std::vector<double> expectedAt(steps, 0.0);
    std::vector<double> chances;
    for (auto& form : replay.forms) {
        FormBacktest tally;
        tally.label = std::move(form.label);
        chances.clear();
        for (std::size_t step = 0; step < form.picks.size(); ++step) {
            const Pick& pick = form.picks[step];
            // A draw without a recommendation is no trial: it adds neither a hit nor an
            // expectation.
            if (pick.item == Pick::kNone) continue;
            const double share = ShareOf(pick);
            ++tally.recommendations;
            tally.hits += pick.carried ? 1 : 0;
            tally.expectedHits += share;
            chances.push_back(share);
            hitsAt[step] += pick.carried ? 1.0 : 0.0;
            expectedAt[step] += share;
        }
        // One chance per recommendation, since a form's picks can cover different numbers of
        // combinations from draw to draw.
        tally.pValue = TwoSidedPValue(chances, tally.hits);
        tally.picks = std::move(form.picks);
        // Forms that recommended nothing stay in the list but do not tighten the corrected level.
        if (tally.recommendations > 0) {
            ++report.formsTested;
            report.recommendations += tally.recommendations;
            report.hits += tally.hits;
            report.expectedHits += tally.expectedHits;
        }
        report.forms.push_back(std::move(tally));
    }
    // Needs the final formsTested, hence a second pass over the forms.
    const double level = report.CorrectedLevel();
    for (const auto& form : report.forms) {
        if (form.recommendations == 0 || form.pValue >= level) continue;
        if (static_cast<double>(form.hits) > form.expectedHits) {
            ++report.beatingChance;
        } else {
            ++report.belowChance;
        }
    }
    double hits = 0.0;
    double expected = 0.0;
    for (std::size_t step = 0; step < steps; ++step) {
        hits += hitsAt[step];
        expected += expectedAt[step];
        // Running totals: 1, 0 and 2 hits become 1, 1 and 3.
        report.cumulativeHits.push_back(hits);
        report.cumulativeExpected.push_back(expected);
    }
    return report;
}

std::string RatioText(const std::optional<double>& ratio) {
    return ratio ? Fixed(*ratio, 3) : "—";
}

std::string PValueText(double pValue) {
    // Small values switch to exponents, as four decimals would show little of them: 0.00042 is
    // printed as 4.20e-04, 0.0123 as 0.0123.
    if (pValue >= 0.001) return Fixed(pValue, 4);
    char text[64];
    std::snprintf(text, sizeof text, "%.2e", pValue);
    return text;
}

std::string BacktestTable(const BacktestReport& report) {
    std::string text = "组合形态\t推荐次数\t命中次数\t期望命中\t命中比\tp值\n";
    for (const auto& form : report.forms) {
        if (form.recommendations == 0) continue;
        text += form.label + '\t' + std::to_string(form.recommendations) + '\t' +
                std::to_string(form.hits) + '\t' + Fixed(form.expectedHits, 2) + '\t' +
                RatioText(form.Ratio()) + '\t' + PValueText(form.pValue) + '\n';
    }
    // The totals row holds the counts of significant forms where the others have a p-value. Its 1%
    // is written out and has to match kBacktestLevel.
    text += "全部形态\t" + std::to_string(report.recommendations) + '\t' +
            std::to_string(report.hits) + '\t' + Fixed(report.expectedHits, 2) + '\t' +
            RatioText(report.Ratio()) + "\t显著高于随机 " + std::to_string(report.beatingChance) +
            " 个，显著低于随机 " + std::to_string(report.belowChance) + " 个（共 " +
            std::to_string(report.formsTested) + " 个形态，p < 1%/" +
            std::to_string(report.formsTested) + "）\n";
    return text;
}

std::string BacktestReportText(const BacktestReport& report) {
    std::string text = "回测推荐：最近 " + std::to_string(report.steps) + " 期（" +
                       report.firstPeriod + " - " + report.lastPeriod + "），欲出指数统计近 " +
                       std::to_string(report.window) + " 次遗漏。\n";
    text +=
        "每一期都用该期之前的开奖数据重新统计（不用胆拖增量缓存），记下每个形态推荐的项目在该期"
        "是否开出。\n"
        "期望命中：各期推荐项目的注数占 3003 注的比例之和，即随机选号也会有的命中次数；命中比 = "
        "命中次数 ÷ 期望命中。\n"
        "p值：双侧检验，各期按推荐项目自己的比例计算，精确求出（次数极多时用正态近似）。显著性"
        "以 1% 为界，按检验的形态数作 Bonferroni 校正。\n"
        "开奖号码若是随机的，命中比会在 1 附近波动；形态很多时，个别形态偏离 1 多半是偶然。\n";
    if (report.beatingChance == 0) {
        text +=
            "结论：本次回测中没有形态的命中在校正后显著高于随机，推荐与随机选号没有可分辨的"
            "差别。\n";
    } else {
        text += "结论：有 " + std::to_string(report.beatingChance) +
                " 个形态的命中在校正后显著高于随机。这只描述这 " + std::to_string(report.steps) +
                " 期的情况，不能说明今后仍会如此。\n";
    }
    text += "本报告只陈述过去的数据，不预示今后的开奖结果。\n\n";
    text += BacktestTable(report);
    return text;
}

StepsSetting StoredBacktestSteps(const Workspace& workspace) {
    const CommandSettings settings = ReadCommandSettings(workspace.File(files::kSettingsFile));
    StepsSetting setting;
    if (settings.unreadable) {
        setting.refusal = Refusal{*settings.unreadable};
        return setting;
    }
    const std::string& stored = settings.backtestDraws;
    // An empty value is no error: the setting keeps its initial number of steps.
    if (stored.empty()) return setting;
    if (const auto steps = StepsFrom(stored)) {
        setting.steps = *steps;
    } else {
        setting.refusal =
            Refusal{"设置 " + std::string(kBacktestStepsKey) + " 的值“" + stored +
                    "”不是正整数：请在 data/hd15x5/sz.ini 的 [s] 节改正，或删去这一行以用 " +
                    std::to_string(kDefaultBacktestSteps) + " 期。"};
    }
    return setting;
}

std::optional<Refusal> BacktestRefusal(std::string_view stepsText, const History& history) {
    if (history.empty()) return Refusal{std::string(kEmptyHistoryRunMessage)};
    const auto steps = StepsFrom(stepsText);
    if (!steps) return StepsRefusal(stepsText);
    // The first tested draw needs one before it: 100 draws allow 99 steps. The history is not
    // empty here, so size() - 1 cannot wrap.
    if (*steps >= history.size()) {
        return Refusal{"回测 " + std::to_string(*steps) + " 期需要至少 " +
                       std::to_string(*steps + 1) + " 期开奖数据（每一期之前至少要有一期），现有 " +
                       std::to_string(history.size()) + " 期：最多可回测 " +
                       std::to_string(history.size() - 1) + " 期。"};
    }
    return std::nullopt;
}

std::optional<BacktestRequest> PrepareBacktest(const Workspace& workspace, UserPort& port,
                                               std::string_view windowText,
                                               std::optional<std::string> stepsText,
                                               const RunOptions& options) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    const long long window = OmissionWindowFromText(windowText);
    if (Refused(port, RunRefusal(workspace.history, window))) return std::nullopt;
    // A caller that passes a text skips the stored setting and the question.
    if (!stepsText) {
        const StepsSetting stored = StoredBacktestSteps(workspace);
        if (Refused(port, stored.refusal)) return std::nullopt;
        stepsText = port.AskText("回测推荐",
                                 "回测最近多少期的推荐？每一期都用该期之前的开奖数据重新统计，"
                                 "欲出指数统计近 " +
                                     std::to_string(window) + " 次遗漏。",
                                 std::to_string(stored.steps));
        if (!stepsText) return std::nullopt;
    }
    // Typed and passed texts meet the same check, which also guarantees that StepsFrom yields a
    // value when the request is built.
    if (Refused(port, BacktestRefusal(*stepsText, workspace.history))) return std::nullopt;
    port.PlayCue("start");
    // A copy, so later changes to the workspace's history do not reach the request.
    auto history = std::make_shared<const History>(workspace.history);
    RunOptions replayOptions = options;
    replayOptions.useCache = false;
    return BacktestRequest{history, RunContextFor(workspace, *history, window, replayOptions),
                           *StepsFrom(*stepsText), workspace.File(kBacktestReportFile)};
}

BacktestOutcome ExecuteBacktest(const BacktestRequest& request, const ReplayProgress& progress,
                                const JobControl* control) {
    BacktestOutcome outcome;
    Replay replay =
        ReplayRecommendations(request.context, request.steps, Watched(progress, control));
    // Stops a cancelled run before the tally and before the file is written.
    if (control) control->ThrowIfCancelled();
    outcome.report = TallyBacktest(std::move(replay), *request.history, request.context.window);
    // A folder that cannot be made is not reported here; the write below then has nowhere to go,
    // and its result is what the outcome keeps.
    std::error_code ignored;
    std::filesystem::create_directories(request.reportFile.parent_path(), ignored);
    std::string text = BacktestReportText(outcome.report);
    // The file is written as the program's other text files: CR LF line ends.
    std::string lines;
    // A guess at the room for the added CRs; the string grows if it is too small.
    lines.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    outcome.saved = WriteTextFile(request.reportFile, lines);
    return outcome;
}

std::vector<std::string> BacktestOutcome::Problems() const {
    return SavedJobProblems(saved, "回测报告未能保存：", report.warnings);
}

}  // namespace hd
