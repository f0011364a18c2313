#include "net/draw_import.h"

#include <algorithm>
#include <map>
#include <optional>

#include "store/draw_years.h"
#include "tables/game.h"
#include "tables/number_text.h"

namespace hd {
namespace {

constexpr std::string_view kHeader = "期号,号码1,号码2,号码3,号码4,号码5";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Fields of a line: blanks, tabs, commas (also the full-width one) and semicolons separate.
std::vector<std::string> Fields(std::string line) {
    for (std::string_view wide : {"，", "；", "、"}) {
        for (std::size_t at = line.find(wide); at != std::string::npos; at = line.find(wide)) {
            line.replace(at, wide.size(), ",");
        }
    }
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ',' || c == ';') {
            if (!field.empty()) fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty()) fields.push_back(std::move(field));
    return fields;
}

bool HasDigit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPeriod(std::string_view field) {
    return field.size() == 7 && AllDigits(field);
}

// Only a first line can be a header, and only one that holds no period: its first field, where
// the period stands, has no digit ("期号"), and no field is seven digits. "2017O73,01,…" is a
// draw with a mistyped period, to be listed, not skipped.
bool IsHeader(const std::vector<std::string>& fields) {
    return !HasDigit(fields.front()) && std::none_of(fields.begin(), fields.end(), IsPeriod);
}

// A fault's sentence with what was found in it: "号码必须是…数字，“16”不是。"
std::string FaultWith(std::string_view fault, const std::string& detail) {
    constexpr std::string_view kFullStop = "。";
    if (fault.ends_with(kFullStop)) fault.remove_suffix(kFullStop.size());
    return std::string(fault) + "，" + detail + "。";
}

// One line of the file judged on its own: its period (when it has one) and every fault that
// it shows by itself. A line without faults is a candidate: its draw is typed as the manual
// entry takes it.
struct JudgedLine {
    std::size_t lineNumber = 0;
    std::string text;
    std::optional<int> period;
    std::vector<std::string> faults;
    std::string typed;  // "2026001 01 05 07 11 14 ", for a line without faults
    NumberMask mask = 0;
};

JudgedLine Judge(std::size_t lineNumber, std::string text, const std::vector<std::string>& fields,
                 const PlausibleYears& years) {
    JudgedLine line{lineNumber, std::move(text), std::nullopt, {}, {}, 0};
    if (IsPeriod(fields.front())) {
        line.period = std::stoi(fields.front());
        if (auto implausible = years.YearRefusal(fields.front())) {
            line.faults.push_back(implausible->reason);
        }
    } else {
        line.faults.push_back("期号应为7位数字。");
    }
    const std::size_t count = fields.size() - 1;
    if (count != kBallsPerDraw) {
        line.faults.push_back("应为5个号码，此行有" + std::to_string(count) + "个。");
    }
    std::string outOfRange;
    std::string repeated;
    line.typed = fields.front() + ' ';
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        const int number = field.size() <= 2 && AllDigits(field) ? std::stoi(field) : 0;
        if (number < 1 || number > kMaxNumber) {
            outOfRange += "“" + field + "”";
            continue;
        }
        const NumberMask bit = BitOf(number);
        if ((line.mask & bit) && repeated.find(TwoDigits(number)) == std::string::npos) {
            repeated += (repeated.empty() ? "" : "、") + TwoDigits(number);
        }
        line.mask |= bit;
        line.typed += TwoDigits(number) + ' ';
    }
    if (!outOfRange.empty())
        line.faults.push_back(FaultWith(kNumberRangeFault, outOfRange + "不是"));
    if (!repeated.empty())
        line.faults.push_back(FaultWith(kRepeatedNumberFault, repeated + "重复了"));
    return line;
}

// The lines of the file that hold a draw, each judged on its own; empty lines, lines of
// separators alone and a header are left out.
std::vector<JudgedLine> JudgedLines(std::string_view text, const PlausibleYears& years) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<JudgedLine> lines;
    bool firstLine = true;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty()) continue;  // separators alone, like an empty line
        const bool header = firstLine && IsHeader(fields);
        firstLine = false;
        if (header) continue;
        lines.push_back(Judge(lineNumber, std::move(line), fields, years));
    }
    return lines;
}

// The line each period was taken from.
using TakenLines = std::map<int, std::size_t>;

// The lines without faults, oldest period first, the first line of a period: a period up to
// the newest stored must hold the stored draw, a later one must follow the draw before it
// like a hand-typed one. What is taken and what is not goes into the preview.
TakenLines TakeDraws(const std::vector<JudgedLine>& lines, const History& history, int currentYear,
                     ImportPreview& preview) {
    std::vector<const JudgedLine*> candidates;
    for (const JudgedLine& line : lines) {
        if (line.faults.empty()) candidates.push_back(&line);
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const JudgedLine* a, const JudgedLine* b) { return *a->period < *b->period; });
    std::map<int, const Draw*> stored;
    for (const Draw& draw : history.draws) stored[draw.Period()] = &draw;
    const int newestStored = history.empty() ? 0 : history.newest().Period();
    History last;  // the hand-entry check looks only at the newest draw
    if (!history.empty()) last.draws.push_back(history.newest());
    TakenLines taken;

    for (const JudgedLine* candidate : candidates) {
        const int period = *candidate->period;
        auto reject = [&](std::string reason) {
            preview.rejected.push_back({candidate->lineNumber, candidate->text, std::move(reason)});
        };
        if (const auto earlier = taken.find(period); earlier != taken.end()) {
            reject("期号与第" + std::to_string(earlier->second) + "行相同。");
            continue;
        }
        if (period <= newestStored) {
            const auto found = stored.find(period);
            if (found == stored.end()) {
                reject("早于已存的最新一期，而已存数据中没有这一期。");
            } else if (found->second->mask != candidate->mask) {
                reject("与已存的这一期号码（" + found->second->NumberText() + "）不同。");
            } else {
                ++preview.alreadyStored;
                taken.emplace(period, candidate->lineNumber);
            }
            continue;
        }
        const ManualEntry entry = CheckManualEntry(candidate->typed, last, currentYear);
        if (entry.outcome != ManualEntry::Outcome::Accepted) {
            reject(RefusalReason(entry));
            continue;
        }
        preview.newDraws.push_back(entry.draw);
        last.draws.assign(1, entry.draw);
        taken.emplace(period, candidate->lineNumber);
    }
    return taken;
}

// Every fault of a faulty line; one whose period was taken from an earlier line repeats that
// period besides.
std::string FaultText(const JudgedLine& line, const TakenLines& taken) {
    std::string text;
    for (const std::string& fault : line.faults) text += fault;
    const auto earlier = line.period ? taken.find(*line.period) : taken.end();
    if (earlier != taken.end() && earlier->second < line.lineNumber) {
        text += "期号与第" + std::to_string(earlier->second) + "行相同。";
    }
    return text;
}

}  // namespace

std::string RefusalReason(const ManualEntry& entry) {
    std::string reason = entry.message;
    if (reason.ends_with(kNothingChanged)) reason.resize(reason.size() - kNothingChanged.size());
    return reason;
}

ImportPreview ReadDrawFile(std::string_view text, const History& history, int currentYear) {
    ImportPreview preview;
    const std::vector<JudgedLine> lines = JudgedLines(text, PlausibleYears(history, currentYear));
    preview.read = lines.size();
    const TakenLines taken = TakeDraws(lines, history, currentYear, preview);
    for (const JudgedLine& line : lines) {
        if (!line.faults.empty()) {
            preview.rejected.push_back({line.lineNumber, line.text, FaultText(line, taken)});
        }
    }
    std::stable_sort(
        preview.rejected.begin(), preview.rejected.end(),
        [](const RejectedLine& a, const RejectedLine& b) { return a.lineNumber < b.lineNumber; });
    return preview;
}

std::string ImportPreviewText(const ImportPreview& preview) {
    std::string text = "文件中共有" + std::to_string(preview.read) + "行开奖数据：新的" +
                       std::to_string(preview.newDraws.size()) + "期";
    if (!preview.newDraws.empty()) {
        text += "（" + preview.newDraws.front().PeriodText() + "至" +
                preview.newDraws.back().PeriodText() + "）";
    }
    text += "，已存的" + std::to_string(preview.alreadyStored) + "期，有误的" +
            std::to_string(preview.rejected.size()) + "行。";
    if (!preview.rejected.empty()) {
        text += "\n\n未能导入的行：";
        for (const RejectedLine& line : preview.rejected) {
            text +=
                "\n第" + std::to_string(line.lineNumber) + "行“" + line.text + "”：" + line.reason;
        }
    }
    return text;
}

std::string DrawFileText(const History& history) {
    std::string text(kHeader);
    text += "\r\n";
    for (const Draw& draw : history.draws) {
        text += draw.PeriodText();
        for (auto ball : draw.balls) text += ',' + TwoDigits(ball);
        text += "\r\n";
    }
    return text;
}

}  // namespace hd
