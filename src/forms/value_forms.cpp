/*
 * Builds two sorts of forms from a draw. Pattern forms turn the numbers at chosen positions into
 * digits (odd or even, prime or not, remainder by 3) and read them as one number, the item.
 * Three-way splits divide the numbers into three groups, and the item is how many of the draw's
 * five fall into each. The shapes list themselves in run order and are found again by name, and
 * the functions at the end turn them into forms for the run or the detail view. Digits are packed
 * with the first position most significant throughout, and texts, counts and carriers must agree
 * on that.
 */
#include "forms/value_forms.h"

#include <map>
#include <stdexcept>

#include "forms/family_support.h"
#include "stats/item_scan.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"

namespace hd {
namespace {

struct PatternFamilyText {
    std::string_view word;
    std::string_view one;       // character of an item digit 1 (odd, prime)
    std::string_view zero;      // of digit 0
    std::string_view unmarked;  // at positions outside the group
    std::string_view countTable;
    // How many digit values there are, and so the base in which items are numbered.
    int base;
    std::vector<int> groupSizes;
};

// The texts are function statics, so the returned reference stays valid. 除三分布 has no characters
// for one and zero because ItemText writes its digits as they are.
const PatternFamilyText& TextOf(PatternFamily family) {
    static const PatternFamilyText parity{"奇偶分布",     "奇", "偶",     "○",
                                          "奇偶分布注数", 2,    {3, 4, 5}};
    static const PatternFamilyText prime{"质合分布", "质", "合", "○", "质合分布注数", 2, {3, 4}};
    static const PatternFamilyText residue{"除三分布", "", "", "*", "除三分布注数", 3, {2, 3}};
    switch (family) {
        case PatternFamily::Parity:
            return parity;
        case PatternFamily::Prime:
            return prime;
        case PatternFamily::Residue:
            break;
    }
    return residue;
}

// Complete for numbers below 17, which covers the numbers drawn. 1 is not prime and so counts as
// 合.
bool IsPrime(int n) {
    return n == 2 || n == 3 || n == 5 || n == 7 || n == 11 || n == 13;
}

// The result must stay below the family's base, or items would overlap. 9 gives 1 for parity, 0
// for prime and 0 for the remainder by 3.
int Digit(PatternFamily family, int number) {
    switch (family) {
        case PatternFamily::Parity:
            return number % 2;
        case PatternFamily::Prime:
            return IsPrime(number) ? 1 : 0;
        case PatternFamily::Residue:
            break;
    }
    return number % 3;
}

std::vector<std::string> GroupsOfSize(int size) {
    std::vector<std::string> groups;
    for (const std::string& g : PositionGroups()) {
        if (static_cast<int>(g.size()) == size) groups.push_back(g);
    }
    return groups;
}

}  // namespace

// ---- position patterns -------------------------------------------------------------------

std::string PatternForm::Name() const {
    return std::string(TextOf(family).word) + PositionMarks(group);
}

int PatternForm::ItemCount() const {
    int count = 1;
    for (std::size_t i = 0; i < group.size(); ++i) count *= TextOf(family).base;
    return count;
}

// Takes digits off the low end, so the group is walked from its last position back. Parity item 5
// on group "135" is 1 0 1 in binary and reads 奇○偶○奇.
std::string PatternForm::ItemText(int item) const {
    const PatternFamilyText& text = TextOf(family);
    // Strings rather than chars, since the marks take several bytes in UTF-8.
    std::array<std::string, 5> chars;
    chars.fill(std::string(text.unmarked));
    for (int i = static_cast<int>(group.size()) - 1; i >= 0; --i) {
        const int digit = item % text.base;
        item /= text.base;
        std::string& c = chars[static_cast<std::size_t>(group[static_cast<std::size_t>(i)] - '1')];
        if (family == PatternFamily::Residue) {
            c = std::string(1, static_cast<char>('0' + digit));
        } else {
            c = std::string(digit == 1 ? text.one : text.zero);
        }
    }
    std::string joined;
    for (const auto& c : chars) joined += c;
    return joined;
}

std::vector<std::int32_t> PatternForm::Counts() const {
    const auto counts = FormTableEntries(TextOf(family).countTable, group);
    return {counts.begin(), counts.end()};
}

// With 5 and 9 at positions 2 and 3, the remainders by 3 are 2 and 0, so group "23" gives item 2 *
// 3 + 0 = 6. PatternFormOf computes the same number from the shared classes, and the two must stay
// in step.
int PatternForm::ItemOf(const Draw& draw) const {
    const int base = TextOf(family).base;
    int item = 0;
    for (char p : group)
        item = item * base + Digit(family, draw.sorted[static_cast<std::size_t>(p - '1')]);
    return item;
}

std::vector<PatternForm> PatternForms() {
    std::vector<PatternForm> forms;
    for (PatternFamily family :
         {PatternFamily::Parity, PatternFamily::Prime, PatternFamily::Residue}) {
        for (int size : TextOf(family).groupSizes) {
            for (const std::string& group : GroupsOfSize(size)) forms.push_back({family, group});
        }
    }
    return forms;
}

// Compares whole names against the run's own list, so a name the run does not make finds nothing.
std::optional<PatternForm> PatternFormFromName(std::string_view name) {
    for (const PatternForm& form : PatternForms()) {
        if (form.Name() == name) return form;
    }
    return std::nullopt;
}

// ---- 三分 -------------------------------------------------------------------------------------

const std::array<std::string, kCompositionCount>& Compositions() {
    static const std::array<std::string, kCompositionCount> all = [] {
        std::array<std::string, kCompositionCount> list;
        std::size_t i = 0;
        for (int a = 0; a <= 5; ++a) {
            for (int b = 0; a + b <= 5; ++b) {
                list[i++] = {static_cast<char>('0' + a), static_cast<char>('0' + b),
                             static_cast<char>('0' + 5 - a - b)};
            }
        }
        return list;
    }();
    return all;
}

// For 2 in the first group and 1 in the second the index is 6 + 5 + 1 = 12, where Compositions()
// holds "212". The arguments must not be negative or add up to more than 5.
int CompositionIndex(int inFirst, int inSecond) {
    // Compositions run a = 0..5, and within each a, b = 0..5-a: 6 + 5 + ... entries before a.
    int index = 0;
    for (int a = 0; a < inFirst; ++a) index += 6 - a;
    return index + inSecond;
}

std::string ThreeWaySplit::NamePrefix() const {
    return "三分" + label;
}

std::string ThreeWaySplit::ItemText() const {
    return groups[0] + "-" + groups[1] + "-" + groups[2];
}

// A number in both groups counts for the first alone, which keeps the two counts together at five
// or less. Whatever is in neither group falls to the third, so empty groups put a whole draw
// there, at index 0.
int ThreeWaySplit::ItemOf(NumberMask drawn) const {
    return CompositionIndex(HitCount(drawn, first), HitCount(drawn, second & ~first));
}

namespace {

ThreeWaySplit SplitOf(std::string label, const std::array<std::string, 3>& groups) {
    ThreeWaySplit split;
    split.label = std::move(label);
    split.groups = groups;
    split.first = MaskOf(groups[0]);
    split.second = MaskOf(groups[1]);
    return split;
}

// Walks round the circle of numbers from 1 and cuts the path into three runs of five. Step 2 gives
// 1 3 5 7 9, then 11 13 15 2 4, then 6 8 10 12 14. Step 3 is back at 1 after five numbers and
// gives no split.
std::optional<ThreeWaySplit> FixedSplit(int step) {
    std::vector<int> slots{1};
    NumberMask seen = BitOf(1);
    while (slots.size() < kMaxNumber) {
        int next = (slots.back() + step) % kMaxNumber;
        // A remainder of 0 stands for the largest number: with step 2, 13 leads to 15.
        if (next == 0) next = kMaxNumber;
        if (seen & BitOf(next)) return std::nullopt;  // the step cycles before using all numbers
        seen |= BitOf(next);
        slots.push_back(next);
    }
    std::array<std::string, 3> groups;
    for (std::size_t g = 0; g < 3; ++g) {
        groups[g] = NumbersText({slots.begin() + 5 * g, slots.begin() + 5 * g + 5});
    }
    return SplitOf("隔" + std::to_string(step) + "组", groups);
}

ThreeWaySplit RandomSplit(int n, const std::string& ordering) {
    // Characters 1-15, 16-30 and 31-45 of the stored text; a missing text gives empty groups.
    std::array<std::string, 3> groups;
    for (std::size_t g = 0; g < 3; ++g) {
        // substr throws when the start lies past the end, hence the test. A text of 30 characters
        // fills two groups and leaves the third empty.
        groups[g] = ordering.size() > 15 * g ? ordering.substr(15 * g, 15) : std::string();
    }
    ThreeWaySplit split = SplitOf("随机" + std::to_string(n) + "组", groups);
    // Lets the callers below ask OrderingLeftOut whether this ordering takes part.
    split.randomOrdering = n;
    return split;
}

}  // namespace

std::vector<ThreeWaySplit> ThreeWaySplits(const RandomOrderings& orderings) {
    std::vector<ThreeWaySplit> splits;
    // Steps that share a factor with 15 drop out, which leaves 1, 2, 4, 7, 8, 11, 13 and 14.
    for (int step = 1; step <= 14; ++step) {
        if (auto split = FixedSplit(step)) splits.push_back(std::move(*split));
    }
    for (int n = 1; n <= kRandomOrderingCount; ++n) {
        splits.push_back(RandomSplit(n, orderings[static_cast<std::size_t>(n - 1)]));
    }
    return splits;
}

std::optional<ThreeWaySplit> ThreeWaySplitFromName(std::string_view name,
                                                   const RandomOrderings& orderings) {
    for (ThreeWaySplit& split : ThreeWaySplits(orderings)) {
        const std::string prefix = split.NamePrefix();
        // Only the start is compared, as a row's name goes on with its composition, for example
        // 三分隔2组212. The 组 that closes the prefix keeps 隔1组 from matching 隔14组.
        if (name.substr(0, prefix.size()) == prefix) return std::move(split);
    }
    return std::nullopt;
}

// ---- forms for the run and the detail view -------------------------------------------------

namespace {

// The digits of all five numbers of a draw (first number most significant), one class shared
// by every form of a family: below 2^5 or 3^5, one byte a draw.
using DigitClasses = std::shared_ptr<const std::vector<std::uint8_t>>;

// One walk over the history serves all forms of a family. The highest class, five remainders of 2,
// is 242 and fits the byte.
DigitClasses DigitClassesOf(PatternFamily family, const History& history) {
    const int base = TextOf(family).base;
    auto classes = std::make_shared<std::vector<std::uint8_t>>();
    classes->reserve(history.size());
    for (const Draw& draw : history.draws) {
        int digits = 0;
        for (std::uint8_t n : draw.sorted) digits = digits * base + Digit(family, n);
        classes->push_back(static_cast<std::uint8_t>(digits));
    }
    return classes;
}

Form PatternFormOf(const PatternForm& shape, DigitClasses classes) {
    ItemList items;
    const std::vector<std::int32_t> counts = shape.Counts();
    for (int item = 0; item < shape.ItemCount(); ++item) {
        items.texts.push_back(shape.ItemText(item));
        // Text and count are paired by item number, so the table must be in ItemOf's order. at()
        // throws if it is shorter than the item list.
        items.counts.push_back(counts.at(static_cast<std::size_t>(item)));
    }
    // Must come before the item numbers are narrowed to signed bytes below.
    if (items.texts.size() > kMaxPartitionItems)
        throw std::length_error("too many items for a partition form: " + shape.Name());
    // The item of a class: its digits at the group's positions.
    const int base = TextOf(shape.family).base;
    auto itemOfClass = std::make_shared<std::array<std::int8_t, 256>>();
    itemOfClass->fill(-1);
    // A shape over all five positions has one item per class: 32 in base 2, 243 in base 3.
    const int classCount = PatternForm{shape.family, "12345"}.ItemCount();
    for (int cls = 0; cls < classCount; ++cls) {
        std::array<int, 5> digits{};
        // Unpacks the class from the last position back, the reverse of DigitClassesOf. Class 224
        // in base 3 is 2 2 0 2 2, and group "23" picks 2 and 0, which is item 6.
        for (int k = 4, rest = cls; k >= 0; --k, rest /= base)
            digits[static_cast<std::size_t>(k)] = rest % base;
        int item = 0;
        for (char p : shape.group) item = item * base + digits[static_cast<std::size_t>(p - '1')];
        (*itemOfClass)[static_cast<std::size_t>(cls)] = static_cast<std::int8_t>(item);
    }
    Form form;
    form.name = shape.Name();
    SetItems(form, std::move(items));
    form.carrier = ClassPartitionCarrier(std::move(classes), std::move(itemOfClass));
    return form;
}

Form ThreeWaySplitFormOf(const ThreeWaySplit& split, const History& history) {
    ItemList items;
    // Items are numbered by composition, so these counts have to come in the order of
    // Compositions(). The item text is the split itself and is the same for each of them.
    for (const ItemCount& composition : ThreeWaySplitCounts()) {
        items.texts.push_back(split.ItemText());
        items.counts.push_back(composition.count);
    }
    DrawItems itemOfDraw;
    itemOfDraw.reserve(history.size());
    for (const Draw& draw : history.draws)
        itemOfDraw.push_back(static_cast<DrawItems::value_type>(split.ItemOf(draw.mask)));
    Form form = PartitionForm(split.NamePrefix(), std::move(items), std::move(itemOfDraw));
    // The row's name carries the composition: the condition test reads it from there.
    form.rowName = [prefix = split.NamePrefix()](std::size_t item) {
        return prefix + Compositions()[item];
    };
    return form;
}

}  // namespace

FamilyForms PatternRunForms(const RunContext& context) {
    std::map<PatternFamily, DigitClasses> classes;
    FamilyForms family;
    for (const PatternForm& shape : PatternForms()) {
        // A family seen for the first time gets a null pointer here and its classes on the next
        // line, so the history is walked once per family.
        auto& shared = classes[shape.family];
        if (!shared) shared = DigitClassesOf(shape.family, context.history);
        family.forms.push_back(PatternFormOf(shape, shared));
    }
    return family;
}

FamilyForms ThreeWaySplitRunForms(const RunContext& context) {
    FamilyForms family;
    for (const ThreeWaySplit& split : ThreeWaySplits(context.randomOrderings)) {
        // Skipped before the form is built, so an ordering that is left out costs no walk over the
        // history.
        if (OrderingLeftOut(context, split.randomOrdering)) continue;
        family.forms.push_back(ThreeWaySplitFormOf(split, context.history));
    }
    return family;
}

std::optional<Form> PatternDetailForm(const RunContext& context, std::string_view name) {
    const auto shape = PatternFormFromName(name);
    if (!shape) return std::nullopt;
    return PatternFormOf(*shape, DigitClassesOf(shape->family, context.history));
}

std::optional<Form> ThreeWaySplitDetailForm(const RunContext& context, std::string_view name) {
    const auto split = ThreeWaySplitFromName(name, context.randomOrderings);
    // The order matters: the ordering can be read only once a split was found. A name whose
    // ordering is left out gives nothing, in line with the run.
    if (!split || OrderingLeftOut(context, split->randomOrdering)) return std::nullopt;
    return ThreeWaySplitFormOf(*split, context.history);
}

}  // namespace hd
