#include "tickets/prize_check.h"

#include "forms/number_sets.h"
#include "store/text_codec.h"
#include "tickets/condition_match.h"
#include "tickets/slip_lines.h"

namespace hd {

namespace {

// Where the combination section starts: after the last "=", or the whole text without one.
std::size_t SectionStart(std::string_view text) {
    const std::size_t lastEquals = text.rfind('=');
    return lastEquals == std::string_view::npos ? 0 : lastEquals + 1;
}

std::string_view NoteFor(int hits) {
    if (hits == kBallsPerDraw) return kFirstPrizeNote;
    if (hits == kBallsPerDraw - 1) return kFourHitNote;
    return {};
}

int HitsOf(std::uint16_t combination, NumberMask draw) {
    return NumbersIn(AllCandidates()[combination].mask & draw);
}

// The file text with a note after every line of five or four hits; the totals counted on the
// way.
std::string Annotate(std::string_view fileText, NumberMask draw, PrizeCheck& check) {
    const std::size_t sectionStart = SectionStart(fileText);
    const std::string_view section = fileText.substr(sectionStart);
    std::string annotated(fileText.substr(0, sectionStart));
    annotated.reserve(fileText.size() + section.size() / 4);
    std::size_t copied = 0;  // bytes of the section already in `annotated`
    ForEachLine(section, [&](std::string_view line, std::size_t offset) {
        const auto combination = CombinationOfLine(line);
        if (!combination) return;
        ++check.lines;
        const int hits = HitsOf(*combination, draw);
        const std::string_view note = NoteFor(hits);
        if (note.empty()) return;
        if (hits == kBallsPerDraw) {
            ++check.firstPrizes;
        } else {
            ++check.fourHits;
            check.money += kFourHitMoney;
        }
        const std::size_t lineEnd = offset + line.size();
        annotated.append(section.substr(copied, lineEnd - copied));
        if (line.back() != ' ') annotated += ' ';
        annotated.append(note);
        copied = lineEnd;
    });
    annotated.append(section.substr(copied));
    return annotated;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The drawn numbers of a combination line red, its note in its own colour. `lineStart` is the
// line's first character in the view.
void ColourLine(std::string_view line, std::size_t lineStart, NumberMask draw,
                std::vector<ColouredRange>& ranges) {
    // The line reads as a combination: its first five two-digit words are the numbers.
    int numbers = 0;
    for (std::size_t i = 0; i + 1 < line.size() && numbers < kBallsPerDraw; ++i) {
        if (!IsDigit(line[i]) || !IsDigit(line[i + 1])) continue;
        ++numbers;
        const int number = (line[i] - '0') * 10 + (line[i + 1] - '0');
        // The numbers are ASCII and come before any note: bytes are characters here.
        if (draw & BitOf(number)) ranges.push_back({lineStart + i, 2, kDrawnNumberColour, 0});
        ++i;
    }
    for (const auto& [note, colour] :
         {std::pair{kFirstPrizeNote, kFirstPrizeColour}, std::pair{kFourHitNote, kFourHitColour}}) {
        if (line.ends_with(note)) {
            const std::size_t at = CharCount(line.substr(0, line.size() - note.size()));
            ranges.push_back({lineStart + at, CharCount(note), colour, 0});
        }
    }
}

void Recolour(SlipView& view, NumberMask draw) {
    const std::string_view text = view.text;
    const std::size_t sectionStart = SectionStart(text);
    std::size_t chars = CharCount(text.substr(0, sectionStart));
    view.ranges.push_back({chars, CharCount(text) - chars, kPrizeSectionColour, 0});
    const std::string_view section = text.substr(sectionStart);
    std::size_t counted = 0;  // bytes of the section counted into `chars`
    ForEachLine(section, [&](std::string_view line, std::size_t offset) {
        chars += CharCount(section.substr(counted, offset - counted));
        counted = offset;
        if (CombinationOfLine(line)) ColourLine(line, chars, draw, view.ranges);
    });
}

}  // namespace

std::string NotYetDrawnMessage(std::string_view period) {
    return std::string(period) + "期还没有开奖！";
}

const Draw* DrawOfPeriod(const History& history, std::string_view period) {
    for (auto draw = history.draws.rbegin(); draw != history.draws.rend(); ++draw) {
        if (draw->PeriodText() == period) return &*draw;
    }
    return nullptr;
}

PrizeCheck CheckPrizes(std::string_view fileText, NumberMask draw) {
    PrizeCheck check;
    check.view = SlipViewOf(Annotate(fileText, draw, check));
    Recolour(check.view, draw);
    return check;
}

std::string NothingToCheckMessage(std::string_view slipName) {
    return "投注单“" + std::string(slipName) + "”中没有可兑奖的号码！";
}

std::optional<std::string> PrizeMessage(std::string_view slipName, const PrizeCheck& check) {
    const std::string name(slipName);
    if (check.firstPrizes > 0) return "恭喜恭喜，当前投注单“" + name + "”命中大奖！";
    if (check.money > 0) {
        return "恭喜，当前投注单“" + name + "”共命中 " + std::to_string(check.money) + " 元！";
    }
    return std::nullopt;
}

std::string_view CheckedSection(const PrizeCheck& check) {
    std::string_view section =
        std::string_view(check.view.text).substr(SectionStart(check.view.text));
    if (section.starts_with('\n')) section.remove_prefix(1);
    return section;
}

}  // namespace hd
