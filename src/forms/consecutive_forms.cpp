/*
 * Sorts a draw by the shape of its own five numbers and builds the forms that count those shapes.
 * Each form pairs a fixed item list, whose counts come from tables, with a classifier that turns a
 * draw into an item text; ClassifiedForm then matches draws to items by that text. A classifier
 * must therefore spell its result exactly as the item list does, since a text not in the list
 * leaves the draw without an item. The run and the detail view go through the same builders, so
 * both get the same form for a name.
 */
#include "forms/consecutive_forms.h"

#include <algorithm>

#include "forms/form_building.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"
#include "tables/number_text.h"

namespace hd {

namespace {

constexpr std::string_view kConsecutiveName = "连号状态";
constexpr std::string_view kEmptyZoneName = "空区形态";
constexpr std::string_view kTensName = "首位分布";

// The eleven non-zero marks of 隔N号出现, in item order.
const std::vector<std::string>& GapMarkItems() {
    // A matching difference marks both of its numbers, so a "1" never stands alone. Of the 32
    // strings of five marks, that leaves these eleven and "00000".
    static const std::vector<std::string> items = {"00011", "00110", "00111", "01100",
                                                   "01110", "01111", "11000", "11011",
                                                   "11100", "11110", "11111"};
    return items;
}

std::string GapFormName(int gap) {
    return "隔" + std::to_string(gap) + "号出现";
}

ItemList ConsecutiveItems() {
    ItemList items;
    for (const auto& entry : ConsecutiveStateCounts()) {
        items.texts.push_back(entry.item);
        items.counts.push_back(entry.count);
    }
    return items;
}

// Pairs SS-MM with a non-zero count: SS = 01..06 slowest, MM = 01..11.
ItemList EmptyZoneItems() {
    ItemList items;
    for (int second = 1; second <= 6; ++second) {
        const auto counts = GapPairEntries(second);
        for (int largest = 1; largest <= static_cast<int>(counts.size()); ++largest) {
            const auto count = counts[static_cast<std::size_t>(largest - 1)];
            // A pair with a zero count gets no item, so the list stays short; texts and counts are
            // pushed together to keep their indexes aligned.
            if (count == 0) continue;
            items.texts.push_back(TwoDigits(second) + "-" + TwoDigits(largest));
            items.counts.push_back(count);
        }
    }
    return items;
}

ItemList TensItems() {
    ItemList items;
    // Numbers run from 01 to 15 in ascending order, so the tens digits are some zeros followed by
    // ones; no other pattern can occur.
    for (const char* pattern : {"00000", "00001", "00011", "00111", "01111", "11111"}) {
        items.texts.push_back(pattern);
        items.counts.push_back(TensPatternCount(pattern));
    }
    return items;
}

ItemList GapItems(int gap) {
    ItemList items;
    items.texts = GapMarkItems();
    // Counts meet the marks by position only, so the order of GapMarkItems has to agree with the
    // order of this table row.
    for (const auto count : FormTableEntries("连号注数", std::to_string(gap))) {
        items.counts.push_back(count);
    }
    return items;
}

Form ConsecutiveForm(const RunContext& context) {
    return ClassifiedForm(std::string(kConsecutiveName), ConsecutiveItems(), context.history,
                          ClassifyConsecutive);
}

Form EmptyZoneForm(const RunContext& context) {
    return ClassifiedForm(std::string(kEmptyZoneName), EmptyZoneItems(), context.history,
                          ClassifyEmptyZone);
}

Form TensForm(const RunContext& context) {
    return ClassifiedForm(std::string(kTensName), TensItems(), context.history, TensPattern);
}

// A draw whose mark is "00000" carries no item; ties keep the earlier item.
Form GapForm(const RunContext& context, int gap) {
    FormRules rules;
    rules.tie = TieRule::StrictlyGreater;
    return ClassifiedForm(
        GapFormName(gap), GapItems(gap), context.history,
        [gap](const Combination& c) { return GapMark(c, gap); }, rules);
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

}  // namespace

Combination CombinationOf(const Draw& draw) {
    Combination c{};
    std::copy(draw.sorted.begin(), draw.sorted.end(), c.begin());
    return c;
}

std::string ClassifyConsecutive(const Combination& c) {
    std::string item = "000";
    std::size_t k = 0;
    while (k + 1 < c.size()) {
        // Relies on ascending numbers: two neighbours are consecutive just when they differ by 1.
        if (c[k + 1] != c[k] + 1) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end + 1 < c.size() && c[end + 1] == c[end] + 1) ++end;
        const auto length = end - k + 1;
        // The place in the text is chosen by run length. For 01 02 03 07 08 the first run has
        // length 3 and gives "010", the second has length 2 and gives "110". Five numbers hold at
        // most two runs, so a digit stays at 2 or below.
        ++item[length == 2 ? 0 : length == 3 ? 1 : 2];
        // Going on after the run keeps its tail from counting again; otherwise 01 02 03 would also
        // count as the pair 02 03.
        k = end + 1;
    }
    return item;
}

std::string ClassifyEmptyZone(const Combination& c) {
    int largest = 0;
    int second = 0;
    for (const int d : NeighbourDifferences(c)) {
        // The old largest moves down before it is replaced. Differences 2, 1, 5, 1 give (second,
        // largest) = (0,2), (1,2), (2,5), (2,5), so "02-05". With >=, equal differences fill both
        // places: 1, 1, 1, 1 gives "01-01".
        if (d >= largest) {
            second = largest;
            largest = d;
        } else if (d >= second) {
            second = d;
        }
    }
    return TwoDigits(second) + "-" + TwoDigits(largest);
}

std::string TensPattern(const Combination& c) {
    std::string pattern;
    // Integer division gives the tens digit: 7 adds '0' and 12 adds '1'.
    for (const int number : c) pattern += static_cast<char>('0' + number / 10);
    return pattern;
}

std::string GapMark(const Combination& c, int gap) {
    std::string mark = "00000";
    const auto d = NeighbourDifferences(c);
    for (std::size_t k = 0; k < d.size(); ++k) {
        // Marks of touching pairs merge. For 01 03 04 06 09 and gap 2 the differences are 2, 1, 2,
        // 3, which gives "11000" and then "11110", although 03 and 04 are not 2 apart.
        if (d[k] == gap) mark[k] = mark[k + 1] = '1';
    }
    return mark;
}

FamilyForms ConsecutiveRunForms(const RunContext& context) {
    return SingleForm(ConsecutiveForm(context));
}

FamilyForms EmptyZoneRunForms(const RunContext& context) {
    return SingleForm(EmptyZoneForm(context));
}

FamilyForms TensRunForms(const RunContext& context) {
    return SingleForm(TensForm(context));
}

FamilyForms GapRunForms(const RunContext& context) {
    FamilyForms family;
    for (int gap = 1; gap <= kMaxGapForm; ++gap) family.forms.push_back(GapForm(context, gap));
    return family;
}

std::optional<Form> ConsecutiveDetailForm(const RunContext& context, std::string_view name) {
    if (!Contains(name, kConsecutiveName)) return std::nullopt;
    return ConsecutiveForm(context);
}

std::optional<Form> EmptyZoneDetailForm(const RunContext& context, std::string_view name) {
    if (!Contains(name, kEmptyZoneName)) return std::nullopt;
    return EmptyZoneForm(context);
}

std::optional<Form> TensDetailForm(const RunContext& context, std::string_view name) {
    if (!Contains(name, kTensName)) return std::nullopt;
    return TensForm(context);
}

// N is the character after the first one (隔2号出现); only N = 1..4 has items.
std::optional<Form> GapDetailForm(const RunContext& context, std::string_view name) {
    const auto digit = CharSubstr(name, 1, 1);
    // The size test comes first: it turns away a name that is too short and a character of several
    // bytes before digit[0] is read.
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '0' + kMaxGapForm) return std::nullopt;
    return GapForm(context, digit[0] - '0');
}

}  // namespace hd
