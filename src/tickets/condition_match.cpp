/*
 * Decides which of the 3003 combinations satisfy a row, given by its form name, item text and, for
 * repeats, a reference draw. ShapeOf sorts the name into a shape, TestOf turns name and item into
 * a predicate, and Condition keeps it. Satisfying then runs it over the whole candidate list,
 * while MatchCondition reads one line of text and tests that alone. The candidate list, class
 * tables and lookup tables are built on first use, shared afterwards, and tied together by a
 * combination's place in AllCombinations. A name of no known shape lets everything pass.
 */
#include "tickets/condition_match.h"

#include <algorithm>
#include <unordered_map>

#include "forms/consecutive_forms.h"
#include "forms/jump_forms.h"
#include "forms/number_sets.h"
#include "forms/positional_forms.h"
#include "forms/sum_span_forms.h"
#include "forms/value_forms.h"
#include "store/ini.h"
#include "store/text_codec.h"
#include "tables/number_text.h"

namespace hd {

namespace {

using Test = std::function<bool(const Candidate&)>;

constexpr int kPositions = 5;
// The mark takes several bytes in the text, so it is compared with whole characters from CharAt
// and never with a single char.
constexpr std::string_view kMarked = "●";

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

std::string CharAt(std::string_view text, std::size_t position) {
    return CharSubstr(text, position, 1);
}

// A number in an item or a name, read as the program reads typed numbers: leading blanks
// skipped, no digits read as 0.
long long NumberIn(std::string_view text) {
    return LeadingInteger(text);
}

int DigitAt(std::string_view text, std::size_t position) {
    const std::string c = CharAt(text, position);
    // The size test keeps out multi-byte characters and positions past the end; these read as 0,
    // just as a written "0" does.
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

// The marked places (0-based) among the five characters from `start`.
std::vector<int> MarkedPlaces(std::string_view text, std::size_t start) {
    std::vector<int> places;
    for (int p = 0; p < kPositions; ++p) {
        if (CharAt(text, start + static_cast<std::size_t>(p)) == kMarked) places.push_back(p);
    }
    return places;
}

// The same as a position group ("135"), as the value forms take it.
std::string MarkedGroup(std::string_view text, std::size_t start) {
    std::string group;
    for (int p : MarkedPlaces(text, start)) group += static_cast<char>('1' + p);
    return group;
}

// Text before and after the first "-"; no "-": all of it before.
std::pair<std::string_view, std::string_view> SplitAtDash(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {text, {}};
    // Only the first dash splits, so a three-part text "A-B-C" leaves "B-C", which a second call
    // can split again. Both parts are views into the argument and last only as long as its text.
    return {text.substr(0, dash), text.substr(dash + 1)};
}

Test Never() {
    return [](const Candidate&) { return false; };
}
Test Always() {
    return [](const Candidate&) { return true; };
}

// ---- classes of every combination, made once ----------------------------------------------

// The class a classifier gives each combination, as a small id, and the id of each class text:
// testing a row is then one lookup of its item and one comparison per combination.
struct ClassTable {
    // Must follow the order of AllCombinations, because ClassIs looks up a candidate by its index.
    std::vector<std::uint16_t> classOf;  // by combination index
    std::unordered_map<std::string, std::uint16_t> idOf;

    explicit ClassTable(const std::function<std::string(const Combination&)>& classify) {
        const auto& all = AllCombinations();
        classOf.reserve(all.size());
        for (const Combination& c : all) {
            // A new class gets the number of classes known so far, so ids run 0, 1, 2 and on. For
            // a class already present emplace changes nothing and returns the old entry, whose id
            // is used below.
            const auto [at, added] =
                idOf.emplace(classify(c), static_cast<std::uint16_t>(idOf.size()));
            classOf.push_back(at->second);
        }
    }

    // Combinations whose class is exactly `item`.
    Test ClassIs(std::string_view item) const {
        const auto at = idOf.find(std::string(item));
        // An item that no combination belongs to has no id, so the row matches nothing.
        if (at == idOf.end()) return Never();
        // The test holds a pointer to this table, so the table must outlive it and must not move.
        // The static tables below meet this.
        return [this, id = at->second](const Candidate& c) { return classOf[c.index] == id; };
    }
};

const ClassTable& ConsecutiveClasses() {
    static const ClassTable table(ClassifyConsecutive);
    return table;
}
const ClassTable& EmptyZoneClasses() {
    static const ClassTable table(ClassifyEmptyZone);
    return table;
}
const ClassTable& TensClasses() {
    static const ClassTable table(TensPattern);
    return table;
}
const ClassTable& JumpResidueClasses() {
    static const ClassTable table(JumpResidueClass);
    return table;
}
// 隔N号出现 for N = 0..9 (N is one character of the name).
const ClassTable& GapClasses(int gap) {
    // The tables may move while the list grows, which does no harm because no test is taken from
    // them until the finished list is in place.
    static const std::vector<ClassTable> tables = [] {
        std::vector<ClassTable> list;
        for (int n = 0; n <= 9; ++n)
            list.emplace_back([n](const Combination& c) { return GapMark(c, n); });
        return list;
    }();
    // The gap must be 0 to 9, as the index is not checked; DigitAt yields nothing outside that
    // range.
    return tables[static_cast<std::size_t>(gap)];
}

// ---- the shapes ---------------------------------------------------------------------------

// b is the number after the first "-" of the name, a the digits just before it.
Test HitCountTest(std::string_view name, std::string_view item) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return Never();
    // Walks back from the dash to the start of its digits, so text before them is ignored. With
    // "码出1-3" lo is 1 and hi is 3, and 1, 2 or 3 hits pass. No digits before the dash make lo 0.
    std::size_t digits = dash;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    const long long lo = NumberIn(name.substr(digits, dash - digits));
    const long long hi = NumberIn(name.substr(dash + 1));
    const NumberMask list = NumbersMentioned(item);
    return [list, lo, hi](const Candidate& c) {
        const int hits = HitCount(c.mask, list);
        return lo <= hits && hits <= hi;
    };
}

// Every banker drawn, every drawn number mentioned somewhere in the item.
Test BankerDragTest(std::string_view item) {
    const std::string_view bankerList = SplitAtDash(item).first;
    NumberMask bankers = 0;
    // Bankers are read as whole three-character fields, so each needs its blank: "03 07 -" has six
    // characters before the dash and gives two bankers.
    for (std::size_t i = 0; i < bankerList.size() / 3; ++i) {
        const std::vector<int> number = NumbersOf(bankerList.substr(3 * i, 2));
        // A banker that is no number 01..15 is in no combination.
        if (number.empty()) return Never();
        bankers |= BitOf(number[0]);
    }
    // The whole item is searched, so the bankers are allowed too. With "03 07 -01 05 09 12 " the
    // combination 01 03 05 07 09 passes; with 11 in place of 09 it fails.
    const NumberMask allowed = NumbersMentioned(item);
    return [bankers, allowed](const Candidate& c) {
        return (c.mask & bankers) == bankers && (c.mask & ~allowed) == 0;
    };
}

// One list: the number at the first marked place is in it. Two lists ("A-B"): the first
// marked place's number in A and the last one's in B.
Test PositionalSetTest(std::string_view name, std::string_view item) {
    // The marks begin after four characters of the name, which together with five marks makes the
    // length of 9 that ShapeOf asks for.
    const std::vector<int> places = MarkedPlaces(name, 4);
    if (places.empty()) return Never();
    const auto first = static_cast<std::size_t>(places.front());
    const auto last = static_cast<std::size_t>(places.back());
    const auto [listA, listB] = SplitAtDash(item);
    const NumberMask a = NumbersMentioned(listA);
    if (item.find('-') == std::string_view::npos) {
        return [a, first](const Candidate& c) { return (BitOf(c.numbers[first]) & a) != 0; };
    }
    const NumberMask b = NumbersMentioned(listB);
    // With a single mark first and last are the same place, so its number must then be in both
    // lists.
    return [a, b, first, last](const Candidate& c) {
        return (BitOf(c.numbers[first]) & a) != 0 && (BitOf(c.numbers[last]) & b) != 0;
    };
}

// The first and the last marked place of the item repeat the reference; unmarked places are
// not looked at.
Test RepeatTest(std::string_view item, NumberMask reference) {
    const std::vector<int> places = MarkedPlaces(item, 0);
    // Without marks the item demands nothing, so everything passes.
    if (places.empty()) return Always();
    // Bit p stands for the 0-based place p. "●●●○○" wants bits 0 and 2, that is 5, and the middle
    // mark has no effect.
    unsigned wanted = 1u << places.front();
    if (places.size() > 1) wanted |= 1u << places.back();
    return [wanted, reference](const Candidate& c) {
        return (RepeatedPositions(c.numbers, reference) & wanted) == wanted;
    };
}

// 位差, 球值跨度, 和除N and 除NN和: the value form's own value of the marked places.
Test ValueTest(ValueForm form, std::string_view item) {
    // An item without digits asks for the value 0 rather than being refused.
    const long long wanted = NumberIn(item);
    return [form = std::move(form), wanted](const Candidate& c) {
        return form.ValueOf(c.sorted) == wanted;
    };
}

Test PairValueTest(ValueForm::Kind kind, std::string_view name, std::size_t marksAt,
                   std::string_view item) {
    std::string group = MarkedGroup(name, marksAt);
    // A pair value needs marked places to work on. SumTest has no such check and hands an empty
    // group on to the form.
    if (group.empty()) return Never();
    return ValueTest(ValueForm{kind, 0, std::move(group)}, item);
}

Test SumTest(ValueForm::Kind kind, long long divisor, std::string_view name,
             std::string_view item) {
    // Keeps zero from becoming a divisor, and keeps the value small enough for the cast to int.
    if (divisor <= 0 || divisor > 99) return Never();
    return ValueTest(ValueForm{kind, static_cast<int>(divisor), MarkedGroup(name, 4)}, item);
}

// The jumps are the item's first digits.
Test JumpPairTest(std::string_view item) {
    // A missing or unreadable digit counts as jump 0.
    const int a = DigitAt(item, 0);
    const int b = DigitAt(item, 1);
    return [a, b](const Candidate& c) { return CarriesJumpPair(c.numbers, a, b); };
}
Test JumpTripleTest(std::string_view item) {
    const int a = DigitAt(item, 0);
    const int b = DigitAt(item, 1);
    const int third = DigitAt(item, 2);
    return [a, b, third](const Candidate& c) { return CarriesJumpTriple(c.numbers, a, b, third); };
}

// The composition of a combination over groups A and B (A first) must be one the name holds.
Test ThreeWaySplitTest(std::string_view name, std::string_view item) {
    const auto [listA, rest] = SplitAtDash(item);
    ThreeWaySplit split;
    split.first = NumbersMentioned(listA);
    // Only the first two lists are read; whatever follows a second dash is left out.
    split.second = NumbersMentioned(SplitAtDash(rest).first);
    std::array<bool, kCompositionCount> named{};
    // Compositions are found as plain substrings, so one name may hold several, and a combination
    // passes if its own is among them. A name that holds none matches nothing.
    for (std::size_t i = 0; i < named.size(); ++i) named[i] = Contains(name, Compositions()[i]);
    return [split, named](const Candidate& c) {
        return named[static_cast<std::size_t>(split.ItemOf(c.mask))];
    };
}

// 奇偶, 质合 and 除三分布: at every marked place of the name, the number must be of the kind
// the item's character at that place names.
Test PatternTest(ConditionShape shape, std::string_view name, std::string_view item) {
    NumberMask odd = 0;
    NumberMask prime = 0;
    std::array<NumberMask, 3> residue{};
    for (int n = 1; n <= kMaxNumber; ++n) {
        if (n % 2 == 1) odd |= BitOf(n);
        // 01 is not in the list, so it falls under 合 when the mask is inverted.
        if (n == 2 || n == 3 || n == 5 || n == 7 || n == 11 || n == 13) prime |= BitOf(n);
        residue[static_cast<std::size_t>(n % 3)] |= BitOf(n);
    }
    std::array<NumberMask, kPositions> allowed;
    // Places the name does not mark keep the full mask and accept whatever number stands there.
    allowed.fill(kAllNumbers);
    for (int p : MarkedPlaces(name, 4)) {
        // The item is read at the marked place itself, not at the count of marks so far: marks on
        // places 1 and 3 use the item's first and third characters. For 奇偶 and 质合 an unknown
        // character leaves the place unrestricted.
        const std::string says = CharAt(item, static_cast<std::size_t>(p));
        NumberMask& mask = allowed[static_cast<std::size_t>(p)];
        if (shape == ConditionShape::Parity) {
            if (says == "奇") mask = odd;
            if (says == "偶") mask = static_cast<NumberMask>(kAllNumbers & ~odd);
        } else if (shape == ConditionShape::Prime) {
            if (says == "质") mask = prime;
            if (says == "合") mask = static_cast<NumberMask>(kAllNumbers & ~prime);
        } else {
            // A residue is a digit; anything else is the residue of no number.
            const bool digit = says.size() == 1 && says[0] >= '0' && says[0] <= '9';
            // The upper limit also guards the index into the three residue masks. "1" allows 01,
            // 04, 07, 10 and 13, while "3" gives an empty mask that no number passes.
            mask = digit && says[0] <= '2' ? residue[static_cast<std::size_t>(says[0] - '0')] : 0;
        }
    }
    return [allowed](const Candidate& c) {
        for (std::size_t p = 0; p < allowed.size(); ++p) {
            if (!(allowed[p] & BitOf(c.numbers[p]))) return false;
        }
        return true;
    };
}

Test TestOf(ConditionShape shape, std::string_view name, std::string_view item,
            NumberMask reference) {
    using S = ConditionShape;
    // The offsets passed on are counted in characters and match the names ShapeOf accepts: marks
    // follow two characters in 位差 but four in 球值跨度.
    switch (shape) {
        case S::HitCount:
            return HitCountTest(name, item);
        case S::BankerDrag:
            return BankerDragTest(item);
        case S::PositionalSet:
            return PositionalSetTest(name, item);
        case S::Repeat:
            return RepeatTest(item, reference);
        case S::Consecutive:
            return ConsecutiveClasses().ClassIs(item);
        case S::EmptyZone:
            return EmptyZoneClasses().ClassIs(item);
        case S::Tens:
            // Only the first five characters form the class, so text after them does not spoil the
            // lookup; JumpResidue does the same with four.
            return TensClasses().ClassIs(CharLeft(item, kPositions));
        case S::Difference:
            return PairValueTest(ValueForm::Kind::Difference, name, 2, item);
        case S::ZoneHits:
            return [wanted = NumberIn(item)](const Candidate& c) {
                return ZoneHitsOf(c.numbers) == wanted;
            };
        case S::GapMark:
            return GapClasses(DigitAt(name, 1)).ClassIs(item);
        case S::JumpResidue:
            return JumpResidueClasses().ClassIs(CharLeft(item, 4));
        case S::JumpPair:
            return JumpPairTest(item);
        case S::JumpTriple:
            return JumpTripleTest(item);
        case S::SumRemainder:
            // The divisor stands after 和除, at character 2; in 除NN和 it stands one place earlier, at
            // character 1.
            return SumTest(ValueForm::Kind::SumRemainder, NumberIn(CharSubstr(name, 2, 2)), name,
                           item);
        case S::RemainderSum:
            return SumTest(ValueForm::Kind::RemainderSum, NumberIn(CharSubstr(name, 1, 2)), name,
                           item);
        case S::ThreeWaySplit:
            return ThreeWaySplitTest(name, item);
        case S::Parity:
        case S::Prime:
        case S::Residue:
            return PatternTest(shape, name, item);
        case S::Span:
            return PairValueTest(ValueForm::Kind::Span, name, 4, item);
        case S::Any:
            break;
    }
    return Always();
}

// Combination index by mask (only the masks of five numbers are filled).
const std::vector<std::uint16_t>& IndexOfMask() {
    // One slot for each of the 32768 masks. Unfilled slots hold 0, which is also the index of the
    // first combination, so callers must make sure the mask has five numbers before they look.
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> index(std::size_t{1} << kMaxNumber, 0);
        for (const Candidate& c : AllCandidates()) index[c.mask] = c.index;
        return index;
    }();
    return table;
}

}  // namespace

ConditionShape ShapeOf(std::string_view name) {
    using S = ConditionShape;
    const auto starts = [name](std::string_view word) { return name.starts_with(word); };
    const std::size_t length = CharCount(name);
    // The order of these checks matters, as names overlap. A name with 码出, 出码 or 自定 is a hit count
    // however it begins.
    if (Contains(name, "码出") || Contains(name, "出码") || Contains(name, "自定")) {
        return S::HitCount;
    }
    if (CharAt(name, 0) == "胆" || CharAt(name, 2) == "拖") return S::BankerDrag;
    // Lengths are in characters. 定位五分出球数 also begins with 定位 but has only seven, so it passes on
    // to the ZoneHits check.
    if (starts("定位") && length == 9) return S::PositionalSet;
    if (starts("出号再现") && length == 6) return S::Repeat;
    if (name == "连号状态") return S::Consecutive;
    if (name == "空区形态") return S::EmptyZone;
    if (name == "首位分布") return S::Tens;
    if (starts("位差")) return S::Difference;
    if (Contains(name, "定位五分出球数")) return S::ZoneHits;
    if (Contains(name, "号出现")) return S::GapMark;
    if (starts("跳变分布")) return S::JumpResidue;
    if (starts("三码跳变")) return S::JumpPair;
    if (starts("四码跳变")) return S::JumpTriple;
    if (starts("和除")) return S::SumRemainder;
    // 除三分布 starts with the same character but has 布 at character 3, so it is left for the Residue
    // check below.
    if (CharAt(name, 0) == "除" && CharAt(name, 3) == "和") return S::RemainderSum;
    if (starts("三分")) return S::ThreeWaySplit;
    if (starts("奇偶分布")) return S::Parity;
    if (starts("质合分布")) return S::Prime;
    if (starts("除三分布")) return S::Residue;
    if (starts("球值跨度")) return S::Span;
    return S::Any;
}

const std::vector<Candidate>& AllCandidates() {
    static const std::vector<Candidate> all = [] {
        std::vector<Candidate> list;
        list.reserve(AllCombinations().size());
        for (const Combination& c : AllCombinations()) {
            Candidate candidate;
            candidate.numbers = c;
            for (std::size_t k = 0; k < c.size(); ++k) {
                candidate.sorted[k] = static_cast<std::uint8_t>(c[k]);
                candidate.mask |= BitOf(c[k]);
            }
            // Taken before the push, so the first candidate gets 0 and each index equals its place
            // in both this list and AllCombinations.
            candidate.index = static_cast<std::uint16_t>(list.size());
            list.push_back(candidate);
        }
        return list;
    }();
    return all;
}

std::optional<Candidate> CandidateOf(std::string_view line) {
    // Five two-digit numbers with four blanks take 14 characters; a fifteenth must be the closing
    // blank that MaskText writes.
    if (line.size() != 14 && !(line.size() == 15 && line[14] == ' ')) return std::nullopt;
    NumberMask mask = 0;
    for (std::size_t k = 0; k < kPositions; ++k) {
        const std::size_t at = 3 * k;
        if (k > 0 && line[at - 1] != ' ') return std::nullopt;
        const char tens = line[at];
        const char ones = line[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
        const int n = (tens - '0') * 10 + (ones - '0');
        if (n < 1 || n > kMaxNumber) return std::nullopt;
        mask |= BitOf(n);
    }
    // A repeated number sets its bit only once: 01 01 02 03 04 leaves four bits and is refused.
    // The order of the numbers does not matter, since the mask alone finds the candidate.
    if (NumbersIn(mask) != kPositions) return std::nullopt;
    return AllCandidates()[IndexOfMask()[mask]];
}

std::optional<std::uint16_t> IndexOfCombination(NumberMask mask) {
    // Without this check another mask would read an unfilled slot and pass for the first
    // combination.
    if (NumbersIn(mask) != kPositions) return std::nullopt;
    return IndexOfMask()[mask];
}

const std::string& ComboLineOf(std::uint16_t index) {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> list;
        list.reserve(AllCandidates().size());
        for (const Candidate& c : AllCandidates()) list.push_back(MaskText(c.mask));
        return list;
    }();
    // The index is not checked, so it must come from a candidate or from IndexOfCombination.
    return lines[index];
}

NumberMask NumbersMentioned(std::string_view text) {
    NumberMask mask = 0;
    for (int n = 1; n <= kMaxNumber; ++n) {
        // The digits are looked for at each position, not by fields, so separators are free.
        // Numbers must not touch, though: "0112" mentions 01, 11 and 12.
        if (Contains(text, TwoDigits(n))) mask |= BitOf(n);
    }
    return mask;
}

// The test is built from shape_, so shape_ must be declared before test_ in the class, as members
// are initialised in that order. Name and item are read here only, so their text need not outlive
// the constructor.
Condition::Condition(std::string_view formName, std::string_view itemText, NumberMask reference)
    : shape_(ShapeOf(formName)), test_(TestOf(shape_, formName, itemText, reference)) {}

// The indices come out ascending, because candidates are visited in index order.
std::vector<std::uint16_t> Condition::Satisfying() const {
    std::vector<std::uint16_t> indices;
    for (const Candidate& c : AllCandidates()) {
        if (test_(c)) indices.push_back(c.index);
    }
    return indices;
}

bool MatchCondition(std::string_view candidate, std::string_view formName,
                    std::string_view itemText, std::string_view reference) {
    // The line is read first, so a malformed one is refused before a condition is built.
    const auto combination = CandidateOf(candidate);
    if (!combination) return false;
    // A condition is built anew for each call; to test many combinations against one row, keep one
    // Condition and reuse it.
    return Condition(formName, itemText, NumbersMentioned(reference))(*combination);
}

}  // namespace hd
