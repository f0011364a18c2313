/*
 * Builds the forms that depend on where a number stands in the sorted draw: positions repeating a
 * number of the previous draw, numbers falling in their position's zone of three, and number sets
 * allowed at one or two positions. The repeat and set forms keep a list of bit masks parallel to
 * their items and test a draw against it by item index, so items and masks must be built in the
 * same order. Shapes are turned into names and parsed back by character position, which ties the
 * name layout to its parser.
 */
#include "forms/positional_forms.h"

#include <memory>

#include "forms/consecutive_forms.h"
#include "forms/family_support.h"
#include "forms/form_building.h"
#include "stats/counting.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"

namespace hd {

namespace {

constexpr std::string_view kRepeatOneName = "出号再现1位";
constexpr std::string_view kRepeatTwoName = "出号再现2位";
constexpr std::string_view kZoneHitName = "定位五分出球数";
constexpr int kPositions = 5;
constexpr int kMaxSetSize = 3;

// Which positions of every draw repeat a number of the draw before it (none for the first).
std::shared_ptr<const std::vector<unsigned>> RepeatsOfEachDraw(const History& history) {
    // Entry t belongs to draw t. The loop starts at 1 because it reads draw t - 1, so entry 0
    // keeps its zero.
    auto repeats = std::make_shared<std::vector<unsigned>>(history.size(), 0u);
    for (std::size_t t = 1; t < history.size(); ++t) {
        (*repeats)[t] = RepeatedPositions(CombinationOf(history[t]), history[t - 1].mask);
    }
    return repeats;
}

// The newest draw as "NN NN NN NN NN " ("" for an empty history): the repeat counts follow it.
std::string NewestLine(const History& history) {
    return history.empty() ? std::string() : history.newest().ComboLine();
}

// Repeat items carry when all their positions (a bit set) repeat.
Form RepeatForm(std::string_view name, std::vector<unsigned> itemBits, ItemList items,
                const History& history) {
    const auto repeats = RepeatsOfEachDraw(history);
    // itemBits[i] must describe item i of the list, as both carrier functions look the bits up by
    // item index. They share one copy through this pointer.
    auto bits = std::make_shared<const std::vector<unsigned>>(std::move(itemBits));
    Form form;
    form.name = std::string(name);
    form.carrier.carries = [repeats, bits](std::size_t item, std::size_t draw) {
        // All bits of the item have to be present; extra repeats do no harm. Positions 2 and 4 are
        // 0b01010: a draw repeating 1, 2 and 4 (0b01011) carries the item, one repeating only 2
        // (0b00010) does not.
        return ((*repeats)[draw] & (*bits)[item]) == (*bits)[item];
    };
    form.carrier.carriedItems = [repeats, bits](std::size_t draw, std::vector<std::uint32_t>& out) {
        // Scanning all the items is cheap here, with five single positions or ten pairs.
        for (std::size_t item = 0; item < bits->size(); ++item) {
            if (((*repeats)[draw] & (*bits)[item]) == (*bits)[item]) {
                out.push_back(static_cast<std::uint32_t>(item));
            }
        }
    };
    // The first draw has no draw before it: it is not scanned and counts as an omission.
    form.rules.firstScannedDraw = 1;
    SetItems(form, std::move(items));
    return form;
}

// Items ●○○○○ .. ○○○○●, ranked by the OmissionScore alone; the row shows count x omission.
Form RepeatOneForm(const History& history) {
    // The newest draw goes into the item counts, so the form has to be built anew once a draw is
    // added.
    const auto newest = NewestLine(history);
    ItemList items;
    std::vector<unsigned> bits;
    for (int k = 1; k <= kPositions; ++k) {
        items.texts.push_back(PositionMarksOf({k}));
        items.counts.push_back(PositionalCount(0, 1, k, 0, kPositions, newest, ""));
        // Position k is bit k - 1, the layout RepeatedPositions produces.
        bits.push_back(1u << (k - 1));
    }
    auto form = RepeatForm(kRepeatOneName, std::move(bits), std::move(items), history);
    // Rules are changed field by field on the finished form; assigning a fresh FormRules would
    // lose the firstScannedDraw that RepeatForm set.
    form.rules.ranking = Ranking::OmissionScore;
    form.rules.shownDue = ShownDue::CountTimesCurrentOmission;
    return form;
}

// Items the position pairs, shown (in the run and the detail view) as count x omission.
Form RepeatTwoForm(const History& history) {
    const auto newest = NewestLine(history);
    ItemList items;
    std::vector<unsigned> bits;
    for (const auto& [a, b] : PositionPairs()) {
        items.texts.push_back(PositionMarksOf({a, b}));
        items.counts.push_back(PositionalCount(1, 0, a, b, 0, newest, newest));
        // Positions 1 and 3 give 1 | 4 = 5.
        bits.push_back((1u << (a - 1)) | (1u << (b - 1)));
    }
    auto form = RepeatForm(kRepeatTwoName, std::move(bits), std::move(items), history);
    form.rules.shownDue = ShownDue::CountTimesCurrentOmission;
    form.rules.detailShownDue = ShownDue::CountTimesCurrentOmission;
    return form;
}

Form ZoneHitForm(const History& history) {
    ItemList items;
    // Starts at 1, so a draw without a zone hit gets the class "0", which is not among the item
    // texts.
    for (int hits = 1; hits <= kPositions; ++hits) {
        items.texts.push_back(std::to_string(hits));
        items.counts.push_back(ZoneHitCount(hits));
    }
    FormRules rules;
    rules.tie = TieRule::StrictlyGreater;
    return ClassifiedForm(
        std::string(kZoneHitName), std::move(items), history,
        [](const Combination& c) { return std::to_string(ZoneHitsOf(c)); }, rules);
}

// The numbers 2p-1 .. 2p+5 that position p can take in these forms.
int RangeLow(int position) {
    // Seven numbers wide and moving up by two per position: 1..7 at position 1, 5..11 at position
    // 3, 9..15 at position 5. Positions 1..5 therefore stay within 1..15.
    return 2 * position - 1;
}
int RangeHigh(int position) {
    return 2 * position + 5;
}

// Items are number sets at one or two positions: a draw carries an item when the number at
// each position is in that position's set.
struct PositionalItems {
    // Entry i of masks belongs to entry i of the list. The second mask is for the second position
    // and stays 0 in one-position forms, where it is not read.
    ItemList list;
    std::vector<std::array<std::uint16_t, 2>> masks;
};

PositionalItems OneMarkItems(int k, int position) {
    PositionalItems items;
    const auto texts = RangeSubsets(RangeLow(position), RangeHigh(position), k);
    // Texts and masks are paired by index, so both calls must get the same range and size.
    const auto masks = RangeSubsetMasks(RangeLow(position), RangeHigh(position), k);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        items.list.texts.push_back(texts[i]);
        items.list.counts.push_back(PositionalCount(0, 1, position, 0, k, texts[i], ""));
        items.masks.push_back({masks[i], 0});
    }
    return items;
}

// Pairs (A, B) whose numbers can stand at positions a < b together: the first number of B
// exceeds the last of A by more than b - a - 1.
PositionalItems TwoMarkItems(int k, int a, int b) {
    PositionalItems items;
    const auto textsA = RangeSubsets(RangeLow(a), RangeHigh(a), k);
    const auto masksA = RangeSubsetMasks(RangeLow(a), RangeHigh(a), k);
    const auto textsB = RangeSubsets(RangeLow(b), RangeHigh(b), k);
    const auto masksB = RangeSubsetMasks(RangeLow(b), RangeHigh(b), k);
    for (std::size_t i = 0; i < textsA.size(); ++i) {
        // A set text ends in a space, so the last number starts three characters from the end: in
        // "05 07 " that is offset 3, giving 7. This relies on the numbers being in ascending
        // order.
        const int lastA = std::stoi(textsA[i].substr(textsA[i].size() - 3, 2));
        for (std::size_t j = 0; j < textsB.size(); ++j) {
            const int firstB = std::stoi(textsB[j].substr(0, 2));
            // Leaves room for the positions in between. With a = 1 and b = 3 the gap must exceed
            // 1: after a last number 5, a first number 6 is skipped because nothing fits position
            // 2, while 7 is kept.
            if (firstB - lastA <= b - a - 1) continue;
            items.list.texts.push_back(textsA[i] + "-" + textsB[j]);
            items.list.counts.push_back(PositionalCount(0, 2, a, b, k, textsA[i], textsB[j]));
            // Must be pushed in step with the text and count above, after the skip, or the masks
            // would shift against the items.
            items.masks.push_back({masksA[i], masksB[j]});
        }
    }
    return items;
}

Form PositionalForm(const PositionalSetForm& shape, const History& history) {
    // Takes shapes with one or two positions; for any size other than 1, positions[1] is read.
    auto items = shape.positions.size() == 1
                     ? OneMarkItems(shape.k, shape.positions[0])
                     : TwoMarkItems(shape.k, shape.positions[0], shape.positions[1]);
    auto masks =
        std::make_shared<const std::vector<std::array<std::uint16_t, 2>>>(std::move(items.masks));
    std::vector<std::size_t> at;
    // Shapes count positions from 1, the sorted numbers of a draw are indexed from 0.
    for (const int p : shape.positions) at.push_back(static_cast<std::size_t>(p - 1));
    Form form;
    form.name = shape.Name();
    // The history is captured by reference and read at each call, so it must outlive the form. The
    // masks are shared and the positions copied.
    const auto carries = [&history, masks, at](std::size_t item, std::size_t draw) {
        const auto& sorted = history[draw].sorted;
        for (std::size_t i = 0; i < at.size(); ++i) {
            // Number n is bit n - 1, so a 7 at this position tests bit 6. One position outside its
            // set settles the answer.
            if (!((*masks)[item][i] >> (sorted[at[i]] - 1) & 1u)) return false;
        }
        return true;
    };
    form.carrier.carries = carries;
    form.carrier.occurrencesOf = OccurrencesBy(carries);
    SetItems(form, std::move(items.list));
    return form;
}

FamilyForms PositionalRunForms(const RunContext& context, int marks) {
    FamilyForms family;
    for (const auto& shape : PositionalSetForms(marks)) {
        family.forms.push_back(PositionalForm(shape, context.history));
    }
    return family;
}

}  // namespace

// A number counts as repeated wherever it stood in the previous draw; the bit tells its place in
// this one. For 01 04 07 09 12 after a draw holding 4 and 9, bits 1 and 3 are set, giving 10.
unsigned RepeatedPositions(const Combination& c, std::uint16_t previous) {
    unsigned bits = 0;
    for (std::size_t k = 0; k < c.size(); ++k) {
        if (previous >> (c[k] - 1) & 1u) bits |= 1u << k;
    }
    return bits;
}

int ZoneHitsOf(const Combination& c) {
    int hits = 0;
    for (std::size_t k = 0; k < c.size(); ++k) {
        // Position k, from 0, owns the numbers 3k + 1 to 3k + 3. In 01 05 06 11 12 the zones are 0
        // 1 1 3 3, which match at k = 0, 1 and 3, so three hits.
        if ((c[k] - 1) / 3 == static_cast<int>(k)) ++hits;
    }
    return hits;
}

const std::vector<std::array<int, 2>>& PositionPairs() {
    // Each pair is ascending, which TwoMarkItems needs for its gap test. The order here also fixes
    // the item order of the two-position repeat form and the order of the two-mark set forms.
    static const std::vector<std::array<int, 2>> pairs = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3},
                                                          {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
    return pairs;
}

std::string PositionalSetForm::Name() const {
    // PositionalSetFormFromName reads this back by character index: the digit at 2 and the marks
    // at 4 to 8. A change to the layout has to be made in both places.
    return "定位" + std::to_string(k) + "码" + PositionMarksOf(positions);
}

// One mark gives 3 sizes x 5 positions = 15 forms, and any other value takes the pair branch with
// 3 x 10 = 30.
std::vector<PositionalSetForm> PositionalSetForms(int marks) {
    std::vector<PositionalSetForm> forms;
    for (int k = 1; k <= kMaxSetSize; ++k) {
        if (marks == 1) {
            for (int p = 1; p <= kPositions; ++p) forms.push_back({k, {p}});
        } else {
            for (const auto& [a, b] : PositionPairs()) forms.push_back({k, {a, b}});
        }
    }
    return forms;
}

std::optional<PositionalSetForm> PositionalSetFormFromName(std::string_view name) {
    const auto digit = CharSubstr(name, 2, 1);
    // The size test is in bytes, so a multi-byte character is turned away before digit[0] is read
    // as a set size of 1..3.
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + kMaxSetSize) return std::nullopt;
    std::vector<int> marked;
    for (int p = 1; p <= kPositions; ++p) {
        // Index 3 + p skips the two leading characters, the digit and the character after it, so p
        // = 1 reads index 4.
        if (CharSubstr(name, static_cast<std::size_t>(3 + p), 1) == "●") marked.push_back(p);
    }
    if (marked.empty()) return std::nullopt;
    // PositionalForm handles two positions at most, so marks at 1, 3 and 5 become 1 and 5.
    if (marked.size() > 2) marked = {marked.front(), marked.back()};
    return PositionalSetForm{digit[0] - '0', marked};
}

FamilyForms RepeatRunForms(const RunContext& context) {
    FamilyForms family;
    family.forms.push_back(RepeatOneForm(context.history));
    family.forms.push_back(RepeatTwoForm(context.history));
    return family;
}

FamilyForms ZoneHitRunForms(const RunContext& context) {
    return SingleForm(ZoneHitForm(context.history));
}

FamilyForms OneMarkPositionalRunForms(const RunContext& context) {
    return PositionalRunForms(context, 1);
}

FamilyForms TwoMarkPositionalRunForms(const RunContext& context) {
    return PositionalRunForms(context, 2);
}

std::optional<Form> ZoneHitDetailForm(const RunContext& context, std::string_view name) {
    if (name != kZoneHitName) return std::nullopt;
    return ZoneHitForm(context.history);
}

std::optional<Form> PositionalSetDetailForm(const RunContext& context, std::string_view name) {
    const auto shape = PositionalSetFormFromName(name);
    if (!shape) return std::nullopt;
    // The form takes its name from the parsed shape, so it can differ from the name passed in when
    // that had more than two marks.
    return PositionalForm(*shape, context.history);
}

// 出号再现1位 and 出号再现2位 are told apart by the fifth character.
std::optional<Form> RepeatDetailForm(const RunContext& context, std::string_view name) {
    const auto which = CharSubstr(name, 4, 1);
    if (which == "1") return RepeatOneForm(context.history);
    if (which == "2") return RepeatTwoForm(context.history);
    return std::nullopt;
}

}  // namespace hd
