/*
 * Names slips, maps names to paths in the slip folder, builds the text of the three layouts and
 * reads slips back. A numbered name is claimed by creating its empty file; the layout functions
 * only return text, so storing it is left to the caller. Builders and readers are tied by fixed
 * wording: the separator closing the header, the amount label and the "分别为：" line are what the
 * reading functions search for, so a change to one side needs the same change on the other. Paths
 * come from SlipFileOf, which refuses unusable names before any file is touched.
 */
#include "tickets/slip_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/platform.h"
#include "store/text_codec.h"
#include "tickets/condition_match.h"

namespace hd {

namespace {

// Shared by NextPeriod, which makes periods this long, and SlipPeriod, which cuts a period off the
// front of a name; the two must agree.
constexpr std::size_t kPeriodLength = 7;
constexpr std::size_t kLinesPerBlock = 5;
// Bounds the search in ReserveSlipName: this number itself is handed back unreserved, so 99999 is
// the highest that can be claimed.
constexpr int kMostSlipNumbers = 100000;

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// Each bet costs 2 元, so 12 bets give "12注×2元/注=24元". The "=" in this text is why readers look for
// the last "=" of a slip and not the first.
std::string AmountText(std::int64_t bets) {
    return std::to_string(bets) + "注×2元/注=" + std::to_string(2 * bets) + "元";
}

// Lines 1 to 4 of every slip.
void AppendHead(std::string& text, std::string_view title, std::string_view period) {
    AppendLine(text, title);
    AppendLine(text, kSlipSeparator);
    AppendLine(text, "投注彩种：华东15选5");
    AppendLine(text, "投注期号：第" + std::string(period) + "期");
}

// Maker, support, time and the separator before the combinations.
void AppendFoot(std::string& text, const SlipHeader& header) {
    AppendLine(text, "投单制作：" + header.maker);
    AppendLine(text, "技术支持：华东15选5遥峰数谱");
    AppendLine(text, "制单时间：" + header.madeAt);
    // This must stay the last line with a "=" before the combinations: SlipCombinationSection cuts
    // after the last "=", so a "=" in the maker's name above does no harm, while one below would
    // hide combinations.
    AppendLine(text, kSlipSeparator);
}

// One line each, and an empty line after every fifth.
template <typename Lines, typename LineOf>
void AppendCombinations(std::string& text, const Lines& lines, LineOf lineOf) {
    std::size_t written = 0;
    for (const auto& line : lines) {
        AppendLine(text, lineOf(line));
        if (++written % kLinesPerBlock == 0) text += "\r\n";
    }
}

bool IsNameCharacterRefused(char c) {
    // The cast matters where char is signed: the bytes of Chinese characters in UTF-8 would be
    // negative there, fall below 0x20 and be refused as control characters.
    return c == '/' || c == '\\' || c == '|' || static_cast<unsigned char>(c) < 0x20;
}

std::string_view AfterLast(std::string_view text, char c) {
    const std::size_t at = text.rfind(c);
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

// Adds one to the newest period and keeps the result only if its first four digits are
// `currentYear`. With 2026350 as newest, 2026 gives "2026351" and 2027 gives "2027001". An empty
// history starts from 0, whose successor "1" is padded with blanks and fails the year test, so the
// first period of the year results.
std::string NextPeriod(const History& history, int currentYear) {
    const long long newest = history.empty() ? 0 : history.newest().Period();
    std::string next = std::to_string(newest + 1);
    next.resize(kPeriodLength, ' ');
    if (LeadingInteger(next.substr(0, 4)) != currentYear) {
        next = std::to_string(currentYear) + "001";
    }
    return next;
}

std::string CompleteSlipName(std::string_view period, std::string_view formName,
                             std::string_view itemText) {
    std::string item(itemText);
    // Replacing byte by byte is sound in UTF-8, since no byte of a multi-byte character equals an
    // ASCII character such as "*".
    for (char& c : item) {
        if (c == '*') c = '#';
    }
    return std::string(period) + "期" + std::string(formName) + "→" + item;
}

std::string OwnPickSlipName(std::string_view period, int n) {
    return std::string(period) + "期自选单-" + std::to_string(n);
}

std::string OptimisedSlipName(std::string_view period, int n) {
    return std::string(period) + "期优选单-" + std::to_string(n);
}

std::filesystem::path SlipFolder(const std::filesystem::path& appDir) {
    return files::In(appDir, files::kSlipFolder);
}

// The name is tested before a path is built from it. Without separators it stays a single
// component, so joining it to the slip folder cannot lead to another folder. When refused, `path`
// stays empty and the result converts to false, which callers must test first.
SlipFileName SlipFileOf(const std::filesystem::path& appDir, std::string_view name) {
    SlipFileName file;
    bool refused = name.empty() || name == "." || name == "..";
    for (char c : name) refused = refused || IsNameCharacterRefused(c);
    if (refused) {
        file.refusal = Refusal{"投注单名称“" + std::string(name) +
                               "”不能用作文件名：名称不能为空、不能是“.”或“..”，也不能含有“/”、"
                               "“\\”、“|”或控制字符。"};
        return file;
    }
    std::string fileName(name);
    fileName += kSlipExtension;
    file.path = SlipFolder(appDir) / files::PathFromUtf8(fileName);
    return file;
}

ReservedSlipName ReserveSlipName(const std::filesystem::path& appDir,
                                 const std::function<std::string(int n)>& nameOf) {
    std::error_code ignored;
    // A failure here is not reported on its own: creating the file below then fails too, and the
    // name comes back unreserved.
    std::filesystem::create_directories(SlipFolder(appDir), ignored);
    for (int n = 1;; ++n) {
        std::string name = nameOf(n);
        const SlipFileName file = SlipFileOf(appDir, name);
        // A name that cannot be a file, or the last number of the search, ends the loop without an
        // attempt to create anything.
        if (!file || n == kMostSlipNumbers) return {std::move(name), false};
        const int fd = platform::CreateNew(file.path);
        if (fd >= 0) {
            // Only the handle is given up. The empty file stays behind and holds the name until
            // the slip is written over it.
            platform::CloseFile(fd);
            return {std::move(name), true};
        }
        // Anything but a taken name (a folder that refuses) ends the search: the write says why.
        if (platform::LastSystemError() != EEXIST) return {std::move(name), false};
    }
}

std::string LocalDateTimeText(SlipTime time) {
    const std::tm local = platform::LocalTime(std::chrono::system_clock::to_time_t(time));
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026 and 12. Only minutes
    // and seconds are padded to two digits.
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

int LocalYear(SlipTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    return platform::LocalTime(seconds).tm_year + 1900;
}

std::string SlipMaker(const std::filesystem::path& appDir) {
    return ReadIniKey(keys::kUserSection, keys::kUser, files::In(appDir, files::kUserFile));
}

std::string CompleteSlipText(const SlipHeader& header, std::string_view formName,
                             std::string_view itemText,
                             const std::vector<std::uint16_t>& combinations) {
    std::string text;
    // Room for the header and about 18 bytes a line, to spare repeated growth; it is an estimate
    // and no limit, as the string still grows when needed.
    text.reserve(400 + combinations.size() * 18);
    AppendHead(text, "华东15选5投注单", header.period);
    AppendLine(text, "投注形态：" + std::string(formName));
    AppendLine(text, "投注组合：" + std::string(itemText));
    // Every combination is one bet, so the amount always agrees with the number of lines below it.
    AppendLine(text, "投注金额：" + AmountText(static_cast<std::int64_t>(combinations.size())));
    AppendFoot(text, header);
    AppendCombinations(text, combinations, ComboLineOf);
    return text;
}

std::string OwnPickSlipText(const SlipHeader& header, std::string_view bankers,
                            std::string_view drags, std::int64_t bets,
                            const std::vector<std::string>& lines) {
    std::string text;
    AppendHead(text, "华东15选5投注单", header.period);
    if (!bankers.empty()) AppendLine(text, "投注胆码：" + std::string(bankers));
    AppendLine(text, "投注号球：" + std::string(drags));
    // The bets are taken from the caller and not counted from `lines`, so the caller has to keep
    // the two in step.
    AppendLine(text, "投注金额：" + AmountText(bets));
    AppendFoot(text, header);
    AppendCombinations(text, lines,
                       [](const std::string& line) -> const std::string& { return line; });
    return text;
}

std::string OptimisedSlipText(const SlipHeader& header, const std::vector<std::string>& sources,
                              std::int64_t sourceBets, int lo, int hi,
                              const std::vector<std::uint16_t>& kept) {
    std::string text;
    AppendHead(text, "华东15选5优选单", header.period);
    // "分别为：" marks the slip as optimised for IsOptimisedSlip, and the slip view colours the source
    // lines between it and "总计需投：". Rewording either label breaks that.
    AppendLine(text, "投注项目：" + std::to_string(sources.size()) + "个组合项目" +
                         std::to_string(lo) + "-" + std::to_string(hi) + "，分别为：");
    for (const auto& source : sources) AppendLine(text, "▲" + CharSubstr(source, 8));
    // Neither amount line of this layout uses the label "投注金额：", which is the one SlipBetCount
    // looks for.
    AppendLine(text, "总计需投：" + AmountText(sourceBets));
    AppendLine(text, "实际投注：" + AmountText(static_cast<std::int64_t>(kept.size())));
    AppendFoot(text, header);
    AppendCombinations(text, kept, ComboLineOf);
    return text;
}

// Cuts the text between the first label and the next "注" and reads the number at its start:
// "投注金额：12注×2元/注=24元" leaves "12" and gives 12. If no "注" follows, the rest of the text is kept
// and its leading number read.
std::int64_t SlipBetCount(std::string_view text) {
    constexpr std::string_view kAmount = "投注金额：";
    const std::size_t at = text.find(kAmount);
    if (at == std::string_view::npos) return 0;
    std::string_view rest = text.substr(at + kAmount.size());
    rest = rest.substr(0, rest.find("注"));
    // A hand-edited negative amount would take bets off a merge's total.
    return std::max<long long>(LeadingInteger(rest), 0);
}

// A text without any "=" is returned whole, so it counts as combinations from its first line. The
// result is a view into `text` and must not outlive it.
std::string_view SlipCombinationSection(std::string_view text) {
    return AfterLast(text, '=');
}

std::string SlipPeriod(std::string_view name) {
    return CharLeft(name, kPeriodLength);
}

bool IsOptimisedSlip(std::string_view text) {
    return text.find("分别为：") != std::string_view::npos;
}

FileRead ReadSlipFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Resolves links to the real file, which works only for a path that exists.
    const fs::path target = fs::canonical(path, error);
    // A name that leads nowhere is left to the read, which says so.
    if (!error) {
        // The folder is resolved as well; comparing with its unresolved path would refuse every
        // slip when the folder itself is reached through a link.
        const fs::path folder = fs::canonical(path.parent_path(), error);
        if (!error && target.parent_path() != folder) {
            FileRead refused;
            refused.state = FileState::Unreadable;
            refused.error = "它链接到投注单文件夹以外的文件 " + target.string() + "，不予读取";
            return refused;
        }
    }
    return ReadFileChecked(path);
}

FileRead ReadSlipText(const std::filesystem::path& path) {
    FileRead read = ReadSlipFile(path);
    // Only the text is converted; the state and error of the read pass through, so callers still
    // have to check them.
    read.text = TextOfFileBytes(std::move(read.text));
    return read;
}

}  // namespace hd
