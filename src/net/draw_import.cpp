#include "net/draw_import.h"

#include <algorithm>
#include <map>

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

// A line in the shape of a draw, its numbers not yet checked.
struct Candidate {
    std::size_t lineNumber = 0;
    std::string text;
    int period = 0;
    std::string typed;  // as the manual entry takes it: "2026001 01 05 07 11 14 "
};

// The numbers checked as the manual entry checks them: typed for the period it expects, so
// that only the numbers can be refused.
ManualEntry CheckNumbers(const Candidate& candidate, const History& last) {
    const std::string period = last.empty() ? "2000001" : NextPeriodText(last);
    return CheckManualEntry(period + candidate.typed.substr(7), last);
}

}  // namespace

std::string RefusalReason(const ManualEntry& entry) {
    constexpr std::string_view kTrailer = "未作任何改动。";
    std::string reason = entry.message;
    if (reason.ends_with(kTrailer)) reason.resize(reason.size() - kTrailer.size());
    return reason;
}

ImportPreview ReadDrawFile(std::string_view text, const History& history) {
    ImportPreview preview;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<Candidate> candidates;
    bool firstLine = true;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty()) continue;  // separators alone, like an empty line
        const bool header = firstLine && !AllDigits(fields.front());
        firstLine = false;
        if (header) continue;
        ++preview.read;
        bool shape = fields.size() == 6 && fields[0].size() == 7 && AllDigits(fields[0]);
        for (std::size_t i = 1; shape && i < fields.size(); ++i) {
            shape = fields[i].size() <= 2 && AllDigits(fields[i]);
        }
        if (!shape) {
            preview.rejected.push_back({lineNumber, line, "应为7位期号和5个号码。"});
            continue;
        }
        Candidate candidate{lineNumber, line, std::stoi(fields[0]), fields[0] + ' '};
        for (std::size_t i = 1; i < fields.size(); ++i) {
            candidate.typed += TwoDigits(std::stoi(fields[i])) + ' ';
        }
        candidates.push_back(std::move(candidate));
    }

    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.period < b.period; });
    std::map<int, const Draw*> stored;
    for (const Draw& draw : history.draws) stored[draw.Period()] = &draw;
    const int newestStored = history.empty() ? 0 : history.newest().Period();
    History last;  // the hand-entry check looks only at the newest draw
    if (!history.empty()) last.draws.push_back(history.newest());
    std::map<int, std::size_t> lineOfPeriod;

    for (const Candidate& candidate : candidates) {
        auto reject = [&](std::string reason) {
            preview.rejected.push_back({candidate.lineNumber, candidate.text, std::move(reason)});
        };
        const auto [seen, first] = lineOfPeriod.emplace(candidate.period, candidate.lineNumber);
        if (!first) {
            reject("期号与第" + std::to_string(seen->second) + "行相同。");
            continue;
        }
        const ManualEntry numbers = CheckNumbers(candidate, last);
        if (numbers.outcome != ManualEntry::Outcome::Accepted) {
            reject(RefusalReason(numbers));
            continue;
        }
        if (candidate.period <= newestStored) {
            const auto found = stored.find(candidate.period);
            if (found == stored.end()) {
                reject("早于已存的最新一期，而已存数据中没有这一期。");
            } else if (found->second->mask != numbers.draw.mask) {
                reject("与已存的这一期号码（" + found->second->NumberText() + "）不同。");
            } else {
                ++preview.alreadyStored;
            }
            continue;
        }
        const ManualEntry entry = CheckManualEntry(candidate.typed, last);
        if (entry.outcome != ManualEntry::Outcome::Accepted) {
            reject(RefusalReason(entry));
            continue;
        }
        preview.newDraws.push_back(entry.draw);
        last.draws.assign(1, entry.draw);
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
