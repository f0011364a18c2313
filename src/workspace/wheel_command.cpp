/*
 * Turns typed numbers and a goal such as 中4保3 into a set of five-number lines and files them as a
 * betting slip. PrepareWheel checks the input and gathers in a WheelRequest what the worker needs;
 * ExecuteWheel works from that request alone, searching, checking the guarantee and only then
 * writing the slip. FinishWheel then adds the slip's name to the workspace's list or tells the
 * failure. Only the first and last steps see the workspace, so the long one can run on another
 * thread.
 */
#include "workspace/wheel_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "forms/number_sets.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "tables/number_text.h"
#include "tickets/condition_match.h"
#include "tickets/slip_making.h"

namespace hd {

namespace {

// A line break is no separator: it stays inside its word, which ReadWheelNumbers then refuses.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

// The words of a typed list; the full-width comma and blank count as separators too.
std::vector<std::string> WordsOf(std::string text) {
    // These two take several bytes each, so IsSeparator, which sees one char at a time, cannot
    // know them; each becomes a plain blank first.
    for (const std::string_view wide : {std::string_view("，"), std::string_view("　")}) {
        for (std::size_t at = text.find(wide); at != std::string::npos; at = text.find(wide))
            text.replace(at, wide.size(), " ");
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && IsSeparator(text[start])) ++start;
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        // The word is empty only when separators run to the end of the text, so "01, 02 " gives
        // two words.
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

std::string SecondsText(double seconds) {
    char text[32];
    // Gives two decimals whatever the locale, so 1 becomes "1.00". No terminator is written, hence
    // the string is cut at `written.ptr`.
    const auto written =
        std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

}  // namespace

// Stops at the first word it cannot take. `numbers` then holds just the words before it, so a
// caller looks at `refusal` first.
WheelNumbers ReadWheelNumbers(std::string_view text) {
    WheelNumbers read;
    const std::vector<std::string> words = WordsOf(std::string(text));
    for (const std::string& word : words) {
        int number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // The length test refuses "001", the end test "1a", and the range test "0", "16" and "-1".
        const bool digits = word.size() <= 2 && error == std::errc() &&
                            end == word.data() + word.size() && number >= 1 && number <= kMaxNumber;
        if (!digits) {
            read.refusal =
                Refusal{"“" + word + "”不是01到15之间的号码。旋转矩阵的号码用空格隔开，例如“01 " +
                        "02 03 04 05 06”。"};
            return read;
        }
        // Setting a bit twice would go unnoticed, so a repeat is looked for first; "1 01" is one,
        // since values are compared and not spellings.
        if (read.numbers & BitOf(number)) {
            read.refusal =
                Refusal{"号码" + TwoDigits(number) + "重复了，旋转矩阵的号码要各不相同。"};
            return read;
        }
        read.numbers |= BitOf(number);
    }
    // Repeats were refused above, so this equals the number of words typed. An empty text arrives
    // here with 0 and is refused by the count.
    const int count = NumbersIn(read.numbers);
    if (count < kWheelFewestNumbers || count > kWheelMostNumbers) {
        read.refusal = Refusal{"旋转矩阵要选6到15个不同的号码（01到15），现在是" +
                               std::to_string(count) + "个。"};
    }
    return read;
}

std::string WheelNumbersOfPick(const OwnPick& pick) {
    NumberMask numbers = 0;
    // Collecting both lists in one mask lets a number found in both appear once in the text.
    for (const auto* list : {&pick.bankers, &pick.drags}) {
        for (const int number : *list) numbers |= BitOf(number);
    }
    return MaskText(numbers);
}

std::optional<Refusal> WheelGoalRefusal(int hit, int keep) {
    // Both limits hold on to each other through `hit`: 中3保4 fails because no line could share four
    // numbers with a set of three.
    if (keep >= kWheelLeastKeep && keep <= hit && hit <= kBallsPerDraw) return std::nullopt;
    return Refusal{"中" + std::to_string(hit) + "保" + std::to_string(keep) +
                   "不能做旋转矩阵：要满足2≤保≤中≤5，例如中4保3。"};
}

std::optional<double> ReadWheelSeconds(std::string_view text) {
    double seconds = 0;
    // std::from_chars alone would also take "1e3", "inf" and "nan", and a nan would pass both
    // range comparisons below. A text such as "1.5.2" has only allowed characters but is refused
    // because reading stops at the second point.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == text.npos;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (!plain || error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
        seconds > kWheelMostSeconds) {
        return std::nullopt;
    }
    return seconds;
}

std::string WheelTitle(const WheelGoal& goal) {
    return "旋转" + std::to_string(NumbersIn(goal.numbers)) + "码中" + std::to_string(goal.hit) +
           "保" + std::to_string(goal.keep);
}

std::optional<WheelRequest> PrepareWheel(const Workspace& workspace, UserPort& port,
                                         const WheelAsk& ask, SlipClock clock) {
    const WheelNumbers numbers = ReadWheelNumbers(ask.numbers);
    if (Refused(port, numbers.refusal)) return std::nullopt;
    if (Refused(port, WheelGoalRefusal(ask.hit, ask.keep))) return std::nullopt;
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;

    WheelRequest request;
    request.appDir = workspace.appDir;
    request.goal = {numbers.numbers, ask.hit, ask.keep};
    // A time given with the request wins, and the settings file is not read then; an unreadable
    // file stops the command only when the setting is needed.
    if (ask.seconds) {
        request.seconds = *ask.seconds;
    } else {
        const auto settings = SettingsForCommand(workspace, port);
        if (!settings) return std::nullopt;
        const std::string& stored = settings->wheelSeconds;
        const auto seconds = ReadWheelSeconds(stored);
        if (seconds) request.seconds = *seconds;
        // An empty setting keeps the default silently. One such as "abc" keeps it too, but the
        // note says so; "0.5" is used as it stands.
        if (!stored.empty() && !seconds) {
            request.note = "设置" + std::string(kWheelSecondsKey) + "=“" + stored +
                           "”不是0到3600之间的秒数，按" + SecondsText(kWheelDefaultSeconds) +
                           "秒计算。";
        }
    }
    request.budget = {WheelStepsFor(request.seconds), ask.seed};
    // The period is settled here because the worker has no access to the history. It also reads
    // `clock`, so it must come before the move below.
    request.period = NextPeriod(workspace.history, LocalYear(clock.now()));
    request.maker = SlipMaker(workspace.appDir);
    request.clock = std::move(clock);
    port.PlayCue("start");
    return request;
}

WheelOutcome ExecuteWheel(const WheelRequest& request, const RunProgress& progress,
                          const JobControl* control) {
    WheelOutcome outcome;
    outcome.note = request.note;
    // Only the search is timed, not the check or the writing, and a steady clock keeps a change of
    // the system time out of the figure.
    const auto start = std::chrono::steady_clock::now();
    outcome.wheel = BuildWheel(request.goal, request.budget, Watched(progress, control));
    outcome.secondsUsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string title = WheelTitle(request.goal);
    // The finished lines are tested against the goal before a name is reserved or a file written,
    // so a result that breaks the guarantee leaves no slip behind. `unkept` is a set that no line
    // covers well enough.
    if (const auto unkept = FirstUnkeptSet(request.goal, outcome.wheel.lines)) {
        // Cutting the title at "中" leaves the goal alone: "旋转10码中4保3" gives "中4保3".
        outcome.failure = "旋转矩阵未能保证" + title.substr(title.find("中")) + "：号码" +
                          MaskText(*unkept) + "中没有" + std::to_string(request.goal.keep) +
                          "个同在一注里。这是程序的错误，投注单没有写入。";
        return outcome;
    }
    std::vector<std::uint16_t> combinations;
    for (const NumberMask line : outcome.wheel.lines) {
        // The slip text is built from combination indexes. Five numbers out of 15 make 3003
        // combinations, which fit in 16 bits.
        const auto index = IndexOfCombination(line);
        if (!index) {
            outcome.failure = "旋转矩阵有一注不是5个号码。这是程序的错误，投注单没有写入。";
            return outcome;
        }
        combinations.push_back(*index);
    }

    SlipDraft draft;
    // The callback names the slip for a given n, so the choice of n is left to ReserveSlipName and
    // comes back within `reserved.name`.
    ReservedSlipName reserved = ReserveSlipName(request.appDir, [&](int n) {
        return request.period + "期" + title + "-" + std::to_string(n);
    });
    draft.name = std::move(reserved.name);
    draft.reserved = reserved.reserved;
    const SlipFileName file = SlipFileOf(request.appDir, draft.name);
    draft.path = file.path;
    draft.refusal = file.refusal;
    draft.bets = static_cast<std::int64_t>(combinations.size());
    const SlipHeader header{request.period, request.maker, request.clock.text(request.clock.now())};
    draft.text = CompleteSlipText(header, title, MaskText(request.goal.numbers), combinations);
    // `made` is set only after a successful write, and each path that leaves it empty fills
    // `failure`; FinishWheel relies on this to choose between the two.
    if (const WriteResult written = WriteSlip(draft); written) {
        outcome.made = MadeSlip{draft.name, draft.path};
    } else {
        outcome.failure = "旋转矩阵投注单未能写入：" + written.error;
    }
    return outcome;
}

std::string WheelSummary(const WheelRequest& request, const WheelOutcome& outcome) {
    std::string text = WheelTitle(request.goal) + "：" +
                       std::to_string(outcome.wheel.lines.size()) + "注（理论下界" +
                       std::to_string(outcome.wheel.lowerBound) + "注，贪心法" +
                       std::to_string(outcome.wheel.greedyLines) + "注），用时" +
                       SecondsText(outcome.secondsUsed) + "秒。";
    if (!outcome.note.empty()) text += "\n" + outcome.note;
    return text;
}

void FinishWheel(Workspace& workspace, const WheelOutcome& outcome, UserPort& port) {
    if (outcome.made) {
        PutSlipName(workspace.slips, outcome.made->name);
        // The slip file already exists at this point, so the cue below does not depend on the list
        // being saved; SaveSlipList tells its own failure.
        SaveSlipList(workspace, port);
        port.PlayCue("ok");
        return;
    }
    Refuse(port, outcome.failure);
}

}  // namespace hd
