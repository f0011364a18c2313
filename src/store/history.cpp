/*
 * Turns the history section's text into draws in memory, and writes new draws back only if the
 * loader would read them again unchanged. Loading goes from file text to section body, to year
 * lines, to groups of ten digits, and StoredDrawAt judges each group. The append path uses the
 * same function, so both sides agree on where a year is damaged. A typed draw passes checks for
 * shape, number range, repeats, plausible year and period before it is built. An append reads the
 * store again, drops leading draws it already holds, builds the new text in memory, parses that as
 * a trial and writes last.
 */
#include "store/history.h"

#include <algorithm>
#include <cstdio>

#include "store/draw_years.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "tables/number_text.h"

namespace hd {
namespace {

// Compares plain char values, so bytes of UTF-8 text may be passed in; std::isdigit is undefined
// for negative char values.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses "NN" at text[pos]; 0 when it is not a number 01..15.
int ParseBall(std::string_view text, std::size_t pos) {
    // The length test comes first, so text that ends early yields 0 instead of a read past its
    // end. 0 can stand for failure because no ball has that number.
    if (pos + 2 > text.size() || !IsDigit(text[pos]) || !IsDigit(text[pos + 1])) return 0;
    const int n = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
    return (n >= 1 && n <= kMaxNumber) ? n : 0;
}

bool AllDistinct(const std::array<std::uint8_t, 5>& balls) {
    // Holds one bit per number met so far: in 03 07 03 the third ball finds its bit already set.
    // Callers pass only balls that ParseBall accepted.
    NumberMask seen = 0;
    for (auto b : balls) {
        const NumberMask bit = BitOf(b);
        if (seen & bit) return false;
        seen |= bit;
    }
    return true;
}

// Draw k (1-based) of a year's stored digits: ten digits, five distinct numbers 01..15.
std::optional<std::array<std::uint8_t, 5>> StoredDrawAt(std::string_view digits, std::size_t k) {
    // Draw 1000 of 2025 would get Period() 2026000, which falls in the next year's range and
    // breaks comparisons by period.
    if (k > 999) return std::nullopt;  // periods have three digits
    std::array<std::uint8_t, 5> balls{};
    for (int i = 0; i < kBallsPerDraw; ++i) {
        // The third ball (i = 2) of draw 2 is read at 10 * 1 + 2 * 2 = 14. Digits that run out in
        // mid-draw make ParseBall return 0, so a partial draw is rejected here.
        const int n = ParseBall(digits, 10 * (k - 1) + 2 * i);
        if (n == 0) return std::nullopt;
        balls[i] = static_cast<std::uint8_t>(n);
    }
    if (!AllDistinct(balls)) return std::nullopt;
    return balls;
}

}  // namespace

std::string Draw::PeriodText() const {
    char buf[16];
    // The zero padding matters: AppendDrawsToStore takes the first four characters of this text as
    // the year key.
    std::snprintf(buf, sizeof buf, "%04d%03d", year, sequence);
    return buf;
}

std::string Draw::NumberText() const {
    std::string s;
    for (int i = 0; i < kBallsPerDraw; ++i) {
        if (i) s += ' ';
        s += TwoDigits(balls[i]);
    }
    return s;
}

std::string Draw::ComboLine() const {
    std::string s;
    for (auto b : sorted) {
        s += TwoDigits(b);
        s += ' ';
    }
    return s;
}

DrawRecord Draw::Record() const {
    DrawRecord r;
    r.period = PeriodText();
    for (int i = 0; i < kBallsPerDraw; ++i) r.numbers[i] = TwoDigits(balls[i]);
    return r;
}

Draw Draw::Make(int year, int sequence, const std::array<std::uint8_t, 5>& balls) {
    Draw d;
    d.year = year;
    d.sequence = sequence;
    d.balls = balls;
    d.sorted = balls;
    // Only the copy is sorted; balls keeps the order given, which is the order written to the
    // store.
    std::sort(d.sorted.begin(), d.sorted.end());
    // Numbers 1, 5 and 7 set bits 0, 4 and 6, giving 1 + 16 + 64 = 81. The balls must be checked
    // beforehand: a 0 would shift by a negative count, which is undefined.
    for (auto b : balls) d.mask = static_cast<std::uint16_t>(d.mask | (1u << (b - 1)));
    return d;
}

HistoryLoad ParseHistoryBody(std::string_view body) {
    HistoryLoad load;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find("\r\n", start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view line = body.substr(start, end - start);
        // Moved on before the tests below, so that each continue goes to the next line. On the
        // last line it becomes body.size() + 2, which ends the loop.
        start = end + 2;

        // Four year digits, a separator and ten digits make 15. A year key with an empty value is
        // therefore passed over without a problem being reported.
        if (line.size() < 15) continue;  // shorter than one draw: no rows
        const std::string_view yearText = line.substr(0, 4);
        // std::stoi below throws on text that does not start with a number, so the four characters
        // are checked first.
        if (!std::all_of(yearText.begin(), yearText.end(), IsDigit)) {
            load.problems.push_back(
                "历史数据中有无法识别的行，已跳过：" +
                std::string(line.substr(0, std::min<std::size_t>(20, line.size()))));
            continue;
        }
        const int year = std::stoi(std::string(yearText));
        // The fifth character is stepped over unchecked here; YearLineBlocker is where "=" is
        // required before an append.
        const std::string_view digits = line.substr(5);
        // The division drops an incomplete last group: 27 digits give two draws.
        const std::size_t count = digits.size() / 10;
        for (std::size_t k = 1; k <= count; ++k) {
            const auto balls = StoredDrawAt(digits, k);
            if (!balls) {
                // With five draws stored and the third malformed, draws 1 and 2 stay and 5 - 3 + 1
                // = 3 are reported as not loaded. The break leaves only this year; later lines are
                // still read.
                load.problems.push_back(std::string(yearText) + "年第" + std::to_string(k) +
                                        "期的号码有误，该年从此期起的 " +
                                        std::to_string(count - k + 1) + " 期未载入");
                break;
            }
            // Draws are kept in file order without sorting, so newest() is the last draw loaded
            // from the text, whatever its year.
            load.history.draws.push_back(Draw::Make(year, static_cast<int>(k), *balls));
        }
        if (end == body.size()) break;
    }
    return load;
}

HistoryLoad LoadHistoryStore(const std::filesystem::path& storePath) {
    const FileRead read = ReadTextFileChecked(storePath);
    if (read.unreadable()) {
        HistoryLoad load;
        load.unreadable = UnreadableStoreMessage(storePath, read.error);
        return load;
    }
    // A text without the section gives an empty body, and so an empty history with no problems and
    // no unreadable message.
    return ParseHistoryBody(IniSectionFromText(read.text, keys::kHistorySection));
}

std::string UnreadableStoreMessage(const std::filesystem::path& storePath,
                                   std::string_view reason) {
    return "开奖数据文件 " + storePath.string() + " 存在但无法读取（" + std::string(reason) +
           "）。在它能够读取之前，需要开奖数据的命令都不会执行，文件也不会被改动。";
}

std::optional<Refusal> AppendBlocker(std::string_view year, std::string_view digits) {
    const std::size_t count = digits.size() / 10;
    // Applies the loader's own test to each stored draw. An empty value passes both checks of this
    // function, which lets a new year begin.
    for (std::size_t k = 1; k <= count; ++k) {
        if (!StoredDrawAt(digits, k)) {
            return Refusal{std::string(year) + "年第" + std::to_string(k) +
                           "期起的数据有误，追加在其后的号码将无法载入。"
                           "请先修正开奖数据文件中该年的数据。未作任何改动。"};
        }
    }
    // With 24 digits stored, the first six digits of a new draw would complete the third group,
    // and every later number would be read from the wrong place.
    if (digits.size() % 10 != 0) {
        return Refusal{std::string(year) + "年的数据在第" + std::to_string(count + 1) +
                       "期处不完整，追加在其后的号码将无法载入。请先修正开奖数据文件中该年的数据。"
                       "未作任何改动。"};
    }
    return std::nullopt;
}

std::string NextPeriodText(const History& history) {
    if (history.empty()) return {};
    return std::to_string(history.newest().Period() + 1);
}

std::optional<Refusal> PeriodRefusal(const History& history, int year, int sequence) {
    bool periodOk;
    std::string expected;
    if (history.empty()) {
        periodOk = sequence == 1;
        expected = "某一年的第001期";
    } else {
        const Draw& last = history.newest();
        // After 2026041 this accepts 2026042, and the next line accepts 2027001 or 2028001;
        // 2026043 and 2027002 are refused.
        const bool next = year == last.year && sequence == last.sequence + 1;
        const bool newYear = year > last.year && sequence == 1;
        periodOk = next || newYear;
        expected = NextPeriodText(history) + "期，或下一年的第001期";
    }
    if (periodOk) return std::nullopt;
    return Refusal{"期号不对：应为" + expected + "。未作任何改动。"};
}

ManualEntry CheckManualEntry(std::string_view answer, const History& history, int currentYear) {
    ManualEntry entry;
    if (answer.empty()) return entry;  // cancelled
    // Set once here, so each early return below only has to supply its message.
    entry.outcome = ManualEntry::Outcome::Refused;

    // The blank after the last number is optional: it cannot be seen in the box.
    if (answer.size() == 23 && answer[22] == ' ') answer.remove_suffix(1);
    bool shape = answer.size() == 22 && CharCount(answer) == 22;
    for (int i = 0; shape && i < kBallsPerDraw; ++i) {
        // The blanks stand at 7, 10, 13, 16 and 19, each followed by two digits. The last index
        // read is 21, which is why the length must be settled before this loop runs.
        const std::size_t blank = 7 + 3 * i;
        shape = answer[blank] == ' ' && IsDigit(answer[blank + 1]) && IsDigit(answer[blank + 2]);
    }
    // The test of shape comes first, because an answer shorter than seven characters has no
    // begin() + 7.
    shape = shape && std::all_of(answer.begin(), answer.begin() + 7, IsDigit);
    if (!shape) {
        entry.message =
            "输入格式不正确：应为7位期号，后接5个两位号码，以空格分隔，"
            "例如“2026001 01 02 03 04 05”。未作任何改动。";
        return entry;
    }

    std::array<std::uint8_t, 5> balls{};
    for (int i = 0; i < kBallsPerDraw; ++i) {
        // The numbers start at 8, 11, 14, 17 and 20. They are known to be digits by now, so a 0
        // means a number outside 01 to 15.
        balls[i] = static_cast<std::uint8_t>(ParseBall(answer, 8 + 3 * i));
        if (balls[i] == 0) {
            entry.message = std::string(kNumberRangeFault) + std::string(kNothingChanged);
            return entry;
        }
    }
    if (!AllDistinct(balls)) {
        entry.message = std::string(kRepeatedNumberFault) + std::string(kNothingChanged);
        return entry;
    }

    // The period rule alone would take 2999001 after 2026041, so the year is tested separately,
    // and before it.
    if (auto implausible = PlausibleYears(history, currentYear).YearRefusal(answer.substr(0, 7))) {
        entry.message = implausible->reason + std::string(kNothingChanged);
        return entry;
    }
    const int year = std::stoi(std::string(answer.substr(0, 4)));
    const int sequence = std::stoi(std::string(answer.substr(4, 3)));
    if (auto refusal = PeriodRefusal(history, year, sequence)) {
        entry.message = std::move(refusal->reason);
        return entry;
    }
    // Sorting before Make puts balls itself in ascending order, so an entry of 07 01 12 03 09 is
    // stored as 01 03 07 09 12.
    std::sort(balls.begin(), balls.end());
    entry.outcome = ManualEntry::Outcome::Accepted;
    entry.draw = Draw::Make(year, sequence, balls);
    return entry;
}

namespace {

// The loader reads a year from every line's first four characters; the writer extends the first
// "YYYY=" key. Appending is safe only where both see the same single line for the year: a year
// given twice, or a line whose fifth character is not "=", would put the new draws under other
// periods than the ones they were entered for.
std::optional<Refusal> YearLineBlocker(std::string_view body, std::string_view year,
                                       std::string_view stored) {
    int lines = 0;
    bool agree = true;
    for (std::size_t start = 0; start <= body.size();) {
        std::size_t end = body.find("\r\n", start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view line = body.substr(start, end - start);
        start = end + 2;
        // Same length limit as in the loader: a line it would pass over cannot supply draws and
        // does not count.
        if (line.size() < 15 || line.substr(0, 4) != year) continue;
        ++lines;
        agree =
            agree && line.size() == 5 + stored.size() && line[4] == '=' && line.substr(5) == stored;
    }
    // No matching line is accepted too, as for a year that has no key yet.
    if (lines <= 1 && agree) return std::nullopt;
    return Refusal{std::string(year) +
                   "年的数据在开奖数据文件中重复出现或格式不符，追加的号码将无法按其期号载入。"
                   "请先修正开奖数据文件中该年的数据。未作任何改动。"};
}

// Compares balls in stored order, so a mere reordering counts as a change; sorted and mask follow
// from balls and need no test.
bool SameDraw(const Draw& a, const Draw& b) {
    return a.year == b.year && a.sequence == b.sequence && a.balls == b.balls;
}

bool LoadsAsAppended(std::string_view before, std::string_view after,
                     std::span<const Draw> appended) {
    const History old = ParseHistoryBody(IniSectionFromText(before, keys::kHistorySection)).history;
    const History now = ParseHistoryBody(IniSectionFromText(after, keys::kHistorySection)).history;
    // Equal sizes keep the index old.size() + i below in range. With 40 old draws and 2 appended,
    // exactly 42 must load.
    if (now.size() != old.size() + appended.size()) return false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!SameDraw(now[i], old[i])) return false;
    }
    for (std::size_t i = 0; i < appended.size(); ++i) {
        // The new draws must load at the very end. Digits added to a year that is not the last one
        // would land in the middle and fail these comparisons.
        if (!SameDraw(now[old.size() + i], appended[i])) return false;
    }
    return true;
}

// The draws that are not in `stored` yet. A draw that `stored` holds with other numbers, or any
// stored draw under AlreadyStored::Refuse, is refused with the reason.
struct NewDraws {
    // A view into the caller's array, usable only while that array lives.
    std::span<const Draw> draws;
    std::optional<Refusal> refusal;
};
NewDraws NotYetStored(const History& stored, std::span<const Draw> draws, AlreadyStored rule) {
    std::size_t skipped = 0;
    // Passes over the leading draws up to the store's newest period. If the store ends at 2026042
    // and the draws run from 2026041 to 2026044, the first two are compared and the last two
    // remain.
    while (skipped < draws.size() && !stored.empty() &&
           draws[skipped].Period() <= stored.newest().Period()) {
        const Draw& draw = draws[skipped];
        const auto same = std::find_if(stored.draws.rbegin(), stored.draws.rend(),
                                       [&](const Draw& d) { return d.Period() == draw.Period(); });
        // Compares the sorted numbers, so the same five balls stored in another order still count
        // as the same draw.
        const bool identical = same != stored.draws.rend() && same->sorted == draw.sorted;
        if (rule == AlreadyStored::Refuse || !identical) {
            std::string refusal = "开奖数据已被其他程序更新，";
            if (same != stored.draws.rend() && !identical) {
                refusal += draw.PeriodText() + "期已存为" + same->NumberText() + "，与" +
                           draw.NumberText() + "不同。";
            } else {
                refusal += draw.PeriodText() + "期已在开奖数据中。";
            }
            // Adds the period that the store would accept now.
            const auto period = PeriodRefusal(stored, draw.year, draw.sequence);
            return {{}, Refusal{refusal + (period ? period->reason : "未作任何改动。")}};
        }
        ++skipped;
    }
    const std::span<const Draw> rest = draws.subspan(skipped);
    if (!rest.empty()) {
        // Only the first remaining draw is tested. A gap further on, such as 2026043 followed by
        // 2026045, is caught by LoadsAsAppended, because the second would load as 2026044.
        if (auto refusal = PeriodRefusal(stored, rest.front().year, rest.front().sequence)) {
            return {{},
                    Refusal{"开奖数据文件中的最新一期与此处所见不同（可能已被其他程序改动）。" +
                            std::move(refusal->reason)}};
        }
    }
    return {rest, std::nullopt};
}

}  // namespace

WriteResult AppendDrawsToStore(const std::filesystem::path& storePath, std::span<const Draw> draws,
                               AlreadyStored rule) {
    // draws.front() below needs at least one draw.
    if (draws.empty()) return {};
    const FileRead current = ReadTextFileChecked(storePath);
    if (current.unreadable()) {
        return WriteResult::Failure(UnreadableStoreMessage(storePath, current.error));
    }
    const std::string section = IniSectionFromText(current.text, keys::kHistorySection);
    // A damaged year is said as such first: the loader stops reading it at the damage, so the
    // store's newest draw would look older than it is.
    const std::string year = draws.front().PeriodText().substr(0, 4);
    const std::string old = IniKeyFromText(current.text, keys::kHistorySection, year);
    if (auto blocker = AppendBlocker(year, old)) {
        return WriteResult::Failure(std::move(blocker->reason));
    }
    if (auto blocker = YearLineBlocker(section, year, old)) {
        return WriteResult::Failure(std::move(blocker->reason));
    }
    const NewDraws fresh = NotYetStored(ParseHistoryBody(section).history, draws, rule);
    if (fresh.refusal) return WriteResult::Failure(fresh.refusal->reason);
    // Everything was stored already, so the file is not rewritten.
    if (fresh.draws.empty()) return {};
    std::string digits;
    for (const Draw& draw : fresh.draws) {
        // Each draw adds ten digits in the order of balls, the layout StoredDrawAt reads.
        for (auto b : draw.balls) digits += TwoDigits(b);
    }
    const std::string updated =
        IniTextWithKey(current.text, keys::kHistorySection, year, old + digits);
    // The reader and the writer find the section differently in a damaged file (a header that
    // also stands inside another line, say): the draws could land where the loader never looks,
    // or move earlier ones. Append only what loads back as the old history plus these draws.
    if (!LoadsAsAppended(current.text, updated, fresh.draws)) {
        return WriteResult::Failure(
            "开奖数据文件中[h]一节的格式有误，追加的号码将无法载入。请先修正开奖数据文件。"
            "未作任何改动。");
    }
    return WriteTextFile(storePath, updated);
}

WriteResult AppendDrawToStore(const std::filesystem::path& storePath, const Draw& draw) {
    // Uses the default rule, Refuse: a period already stored is turned down even when its numbers
    // are the same.
    return AppendDrawsToStore(storePath, std::span<const Draw>(&draw, 1));
}

}  // namespace hd
