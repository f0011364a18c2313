/*
 * Turns a number computed from chosen positions of a draw into a ready form. A shape (kind,
 * divisor, position group) gives its name, its item values and its count table, and ValueFormOf
 * joins these with per-draw classes into the carrier. A lookup goes from draw to class byte, from
 * class to value and from value to item. SharedClasses keeps the class bytes while a family is
 * built, so forms that read the same classes share one walk over the history. ValueFormFromName
 * goes the other way, from a name to a shape, for the detail view.
 */
#include "forms/sum_span_forms.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>

#include "forms/family_support.h"
#include "forms/number_sets.h"
#include "stats/item_scan.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"
#include "tables/number_text.h"

namespace hd {
namespace {

constexpr int kLargestDifference = kMaxNumber - 1;
// Two positions of five sorted distinct numbers from 1 to 15 that lie d places apart differ by d
// to d + 10, hence eleven values.
constexpr int kSpanItems = 11;

// How many places apart the two positions of a pair are, by subtracting digit characters: "25"
// gives 3. This is also the smallest difference the two numbers can have.
int Distance(const std::string& pair) {
    return pair.back() - pair.front();
}

// Divisor outside, group inside: this nesting is the run order, and where legends repeat within a
// pass the earlier form keeps its row.
std::vector<ValueForm> FormsOver(ValueForm::Kind kind, int fromDivisor, int toDivisor) {
    std::vector<ValueForm> forms;
    for (int divisor = fromDivisor; divisor <= toDivisor; ++divisor) {
        for (const std::string& group : PositionGroups()) forms.push_back({kind, divisor, group});
    }
    return forms;
}

std::vector<ValueForm> PairForms(ValueForm::Kind kind) {
    std::vector<ValueForm> forms;
    for (const std::string& group : PositionGroups()) {
        if (group.size() == 2) forms.push_back({kind, 0, group});
    }
    return forms;
}

// Reads a whole number of `digits` characters at `at` of a text, or -1.
int NumberAt(std::string_view text, std::size_t at, std::size_t digits) {
    // Lengths are in characters, not bytes, as names mix Chinese characters with digits.
    if (CharCount(text) < at + digits) return -1;
    int n = 0;
    for (char c : CharSubstr(text, at, digits)) {
        // Bytes of a multi-byte character fall outside '0' to '9' too, so such text also ends in
        // -1.
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::string ValueForm::Name() const {
    const std::string marks = PositionMarks(group);
    switch (kind) {
        case Kind::SumRemainder:
            return "和除" + std::to_string(divisor) + marks;
        case Kind::RemainderSum:
            return "除" + TwoDigits(divisor) + "和" + marks;
        case Kind::Difference:
            return "位差" + marks;
        case Kind::Span:
            break;
    }
    return "球值跨度" + marks;
}

// For the numbers 2 5 9 11 14 and group "13", the sum remainder by 10 is (2 + 9) % 10 = 1, the
// remainder sum by 3 is 2 + 0 = 2, and the difference is 9 - 2 = 7. The difference is positive
// because the numbers are sorted and the group lists its positions in ascending order.
int ValueForm::ValueOf(const std::array<std::uint8_t, 5>& sorted) const {
    auto at = [&](char position) { return static_cast<int>(sorted[position - '1']); };
    switch (kind) {
        case Kind::SumRemainder: {
            int sum = 0;
            for (char p : group) sum += at(p);
            return sum % divisor;
        }
        case Kind::RemainderSum: {
            int sum = 0;
            for (char p : group) sum += at(p) % divisor;
            return sum;
        }
        case Kind::Difference:
        case Kind::Span:
            break;
    }
    return at(group.back()) - at(group.front());
}

// 位差 and 球值跨度 compute the same value, so they read the same table and differ in the items they
// list.
std::span<const std::int32_t> ValueForm::CountTable() const {
    switch (kind) {
        case Kind::SumRemainder:
            return SumModEntries(divisor, group);
        case Kind::RemainderSum:
            return ResidueSumEntries(divisor, group);
        case Kind::Difference:
        case Kind::Span:
            break;
    }
    return FormTableEntries("位差注数", group);
}

std::vector<std::int32_t> ValueForm::CountsByValue() const {
    const std::span<const std::int32_t> counts = CountTable();
    return {counts.begin(), counts.end()};
}

// The lists are ascending, and an item's number is its index here. The sums skip values that no
// combination gives. 位差 lists 1 to 14 for every pair, impossible ones included: positions 1 and 2
// differ by 11 at most. 球值跨度 starts at the pair's own minimum, so "13" runs from 2 to 12.
std::vector<int> ValueForm::RunValues() const {
    std::vector<int> values;
    switch (kind) {
        case Kind::SumRemainder:
        case Kind::RemainderSum: {
            const std::span<const std::int32_t> counts = CountTable();
            for (std::size_t v = 0; v < counts.size(); ++v) {
                if (counts[v] != 0) values.push_back(static_cast<int>(v));
            }
            break;
        }
        case Kind::Difference:
            for (int d = 1; d <= kLargestDifference; ++d) values.push_back(d);
            break;
        case Kind::Span:
            for (int e = 0; e < kSpanItems; ++e) values.push_back(Distance(group) + e);
            break;
    }
    return values;
}

// For 和除50 on positions 1 and 2 the sums run from 3 to 23, so the run leaves out the other
// remainders while the detail view lists 0 to 49. The same value can therefore have different item
// numbers in the two lists.
std::vector<int> ValueForm::DetailValues() const {
    if (kind != Kind::SumRemainder) return RunValues();
    std::vector<int> values;
    for (int v = 0; v < divisor; ++v) values.push_back(v);
    return values;
}

std::vector<ValueForm> SumRemainderForms() {
    return FormsOver(ValueForm::Kind::SumRemainder, 10, 50);
}
std::vector<ValueForm> RemainderSumForms() {
    return FormsOver(ValueForm::Kind::RemainderSum, 3, 15);
}
std::vector<ValueForm> DifferenceForms() {
    return PairForms(ValueForm::Kind::Difference);
}
std::vector<ValueForm> SpanForms() {
    return PairForms(ValueForm::Kind::Span);
}

// The last five characters are the position marks and the rest is the head: 和除10●●○○○ splits into
// 和除10 and group "12". The head selects the kind and the divisor, and the checks after it reject
// what the run would not produce.
std::optional<ValueForm> ValueFormFromName(std::string_view name) {
    const std::size_t length = CharCount(name);
    if (length < 5) return std::nullopt;
    const std::string group = GroupFromMarks(CharRight(name, 5));
    const std::string head = CharLeft(name, length - 5);
    std::optional<ValueForm> form;
    if (head.starts_with("和除") && CharCount(head) == 4) {
        form = ValueForm{ValueForm::Kind::SumRemainder, NumberAt(head, 2, 2), group};
    } else if (head.starts_with("除") && CharCount(head) == 4 && CharSubstr(head, 3, 1) == "和") {
        form = ValueForm{ValueForm::Kind::RemainderSum, NumberAt(head, 1, 2), group};
    } else if (head == "位差") {
        form = ValueForm{ValueForm::Kind::Difference, 0, group};
    } else if (head == "球值跨度") {
        form = ValueForm{ValueForm::Kind::Span, 0, group};
    }
    // Only names the run itself makes: the name must come back the same.
    if (!form || form->Name() != name) return std::nullopt;
    // Name() prints whatever group it holds, so a matching name does not prove that the group is
    // one the run uses.
    const auto& groups = PositionGroups();
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) return std::nullopt;
    const bool pairForm =
        form->kind == ValueForm::Kind::Difference || form->kind == ValueForm::Kind::Span;
    // A difference over three positions would also print back unchanged, yet the run makes
    // differences for pairs alone.
    if (pairForm && group.size() != 2) return std::nullopt;
    // The name comparison does not cover the range. "和除-1" fails in NumberAt, gets divisor -1 and
    // prints back as the same text, so this test is what rejects it. "和除05" is already gone by
    // then, since it prints back as 和除5.
    if (form->kind == ValueForm::Kind::SumRemainder && (form->divisor < 10 || form->divisor > 50))
        return std::nullopt;
    if (form->kind == ValueForm::Kind::RemainderSum && (form->divisor < 3 || form->divisor > 15))
        return std::nullopt;
    return form;
}

// ---- forms for the run and the detail view -------------------------------------------------

namespace {

using Sorted = std::array<std::uint8_t, 5>;
using Classes = std::shared_ptr<const std::vector<std::uint8_t>>;

// How a form reads its value from per-draw classes that many forms share: the classes and the
// value of each class (-1 for none). A class that no draw has may give any value.
struct ClassReading {
    // One byte per draw, in history order.
    Classes classes;
    // Indexed by class.
    std::vector<int> valueOfClass;
};

// Per-draw classes made once per family and shared by every form that reads the same ones:
// the 1404 和除 forms read 219 of them, the ten pair forms of a family ten.
class SharedClasses {
  public:
    // Keeps a reference, so the history must outlive this object. The classes are handed out as
    // shared pointers and may outlive it.
    explicit SharedClasses(const History& history) : history_(history) {}

    // Pairs go first, whatever their kind, because one class per pair serves every divisor. Over
    // both 和除 passes this makes 10 pair classes, 16 plain sums for the larger groups, one pattern
    // of remainders by 3, and 12 divisors times 16 groups of remainder sums: 10 + 16 + 1 + 192 =
    // 219.
    ClassReading For(const ValueForm& shape) {
        const std::vector<int> positions = GroupPositions(shape.group);
        if (positions.size() == 2) return Pair(shape, positions[0], positions[1]);
        if (shape.kind == ValueForm::Kind::SumRemainder) return Sum(shape);
        if (shape.divisor == 3) return RemaindersByThree(positions);
        return RemainderSum(shape);
    }

  private:
    // Any value of two positions: the class is both numbers, 16 b_i + b_j.
    ClassReading Pair(const ValueForm& shape, int i, int j) {
        ClassReading reading;
        // The key leaves out kind and divisor, since the class does not depend on them. Numbers up
        // to 15 fit in four bits: 2 and 9 give class 2 * 16 + 9 = 41.
        reading.classes = Made("pair" + shape.group, [&](const Sorted& b) {
            return (b[static_cast<std::size_t>(i)] & 15u) << 4 |
                   (b[static_cast<std::size_t>(j)] & 15u);
        });
        // The nesting must follow the class numbering, as push_back puts the value for bi and bj
        // at index 16 * bi + bj. The differences have divisor 0, so the remainders are taken only
        // inside the cases of the two sums.
        for (int bi = 0; bi < 16; ++bi) {
            for (int bj = 0; bj < 16; ++bj) {
                const int p = shape.divisor;
                switch (shape.kind) {
                    case ValueForm::Kind::SumRemainder:
                        reading.valueOfClass.push_back((bi + bj) % p);
                        break;
                    case ValueForm::Kind::RemainderSum:
                        reading.valueOfClass.push_back(bi % p + bj % p);
                        break;
                    case ValueForm::Kind::Difference:
                    case ValueForm::Kind::Span:
                        // Negative where bj is below bi. No sorted draw has such a class, and
                        // ValueFormOf leaves it without an item.
                        reading.valueOfClass.push_back(bj - bi);
                        break;
                }
            }
        }
        return reading;
    }
    // 和除N of a larger group: the class is the sum, shared by every N.
    ClassReading Sum(const ValueForm& shape) {
        ClassReading reading;
        reading.classes = GroupSums(shape.group, 0);
        // Five times 15 bounds the sum of any group, so each byte GroupSums can store here has an
        // entry.
        for (int sum = 0; sum <= 5 * 15; ++sum) reading.valueOfClass.push_back(sum % shape.divisor);
        return reading;
    }
    // 除03和 of a larger group: the class is the remainders by 3 of all five numbers, a base-3
    // number below 243, shared by every group.
    ClassReading RemaindersByThree(const std::vector<int>& positions) {
        ClassReading reading;
        // The key names no group because the pattern covers the whole draw. 2 5 9 11 14 has
        // remainders 2 2 0 2 2, which makes class 162 + 54 + 0 + 6 + 2 = 224.
        reading.classes = Made("mod3", [](const Sorted& b) {
            unsigned pattern = 0;
            for (std::uint8_t n : b) pattern = pattern * 3 + (n & 15u) % 3;
            return pattern;
        });
        for (int cls = 0; cls < 243; ++cls) {
            std::array<int, 5> remainders{};
            // Undoes the packing from the last position back, as the first number is the most
            // significant digit. Class 224 gives 2 2 0 2 2 again, and a group on positions 1, 2
            // and 3 gets 2 + 2 + 0 = 4.
            for (int k = 4, rest = cls; k >= 0; --k, rest /= 3)
                remainders[static_cast<std::size_t>(k)] = rest % 3;
            int sum = 0;
            for (int q : positions) sum += remainders[static_cast<std::size_t>(q)];
            reading.valueOfClass.push_back(sum);
        }
        return reading;
    }
    // 除pp和 of a larger group, p >= 4: the class is the value itself.
    ClassReading RemainderSum(const ValueForm& shape) {
        ClassReading reading;
        reading.classes = GroupSums(shape.group, shape.divisor);
        // An identity table. The largest value, five remainders of 14 for divisor 15, is 70 and
        // fits the byte.
        for (int value = 0; value < 256; ++value) reading.valueOfClass.push_back(value);
        return reading;
    }

    // The sums over a larger group of the numbers (divisor 0) or of their remainders. Made for
    // all groups of three to five positions at once, in one walk over the draws.
    Classes GroupSums(const std::string& group, int divisor) {
        const std::string prefix = "sum" + std::to_string(divisor) + "/";
        // The first request for a divisor fills the entries of all the larger groups, so requests
        // for the other groups with that divisor end here. The divisor is part of the key because
        // the sums differ with it.
        if (const auto made = made_.find(prefix + group); made != made_.end()) return made->second;
        // What each number adds, looked up: a division per number and draw is the slow part.
        std::array<unsigned, 16> termOf{};
        for (unsigned n = 0; n < termOf.size(); ++n)
            termOf[n] = divisor == 0 ? n : n % static_cast<unsigned>(divisor);
        struct Target {
            std::array<unsigned, 5> at{};  // 1 at the group's positions
            std::shared_ptr<std::vector<std::uint8_t>> sums;
        };
        std::vector<Target> targets;
        for (const std::string& larger : PositionGroups()) {
            if (larger.size() < 3) continue;
            Target target;
            for (const int q : GroupPositions(larger)) target.at[static_cast<std::size_t>(q)] = 1;
            target.sums = std::make_shared<std::vector<std::uint8_t>>();
            target.sums->reserve(history_.size());
            // The map gets the vector while it is still empty. The walk below fills it through the
            // same pointer before the function returns.
            made_[prefix + larger] = target.sums;
            targets.push_back(std::move(target));
        }
        for (const Draw& draw : history_.draws) {
            std::array<unsigned, 5> terms{};
            for (std::size_t k = 0; k < terms.size(); ++k) terms[k] = termOf[draw.sorted[k] & 15u];
            for (Target& target : targets) {
                unsigned sum = 0;
                // Positions outside the group are multiplied by 0. With divisor 4, 2 5 9 11 14
                // gives the terms 2 1 1 3 2, and group "123" adds up to 4.
                for (std::size_t k = 0; k < terms.size(); ++k) sum += target.at[k] * terms[k];
                target.sums->push_back(static_cast<std::uint8_t>(sum));
            }
        }
        // Throws for a group of fewer than three positions, which has no entry. For() sends pairs
        // elsewhere.
        return made_.at(prefix + group);
    }

    template <class ClassOf>
    Classes Made(const std::string& key, ClassOf classOf) {
        // A new key yields a null pointer, which marks the class as not made yet. One key must
        // therefore stand for one classOf, or a later caller would get the bytes of the earlier
        // one.
        auto& classes = made_[key];
        if (!classes) {
            auto made = std::make_shared<std::vector<std::uint8_t>>();
            made->reserve(history_.size());
            for (const Draw& draw : history_.draws)
                made->push_back(static_cast<std::uint8_t>(classOf(draw.sorted)));
            classes = std::move(made);
        }
        return classes;
    }

    const History& history_;
    std::map<std::string, Classes> made_;
};

// The item of every value (-1 for none).
std::vector<std::int8_t> ItemOfValue(const std::vector<std::uint8_t>& values) {
    std::vector<std::int8_t> itemOfValue;
    for (std::size_t item = 0; item < values.size(); ++item) {
        const std::size_t value = values[item];
        if (itemOfValue.size() <= value) itemOfValue.resize(value + 1, -1);
        itemOfValue[value] = static_cast<std::int8_t>(item);
    }
    return itemOfValue;
}

// Items are values: the text is the value, the count its table entry. Nothing per item is kept
// but the value.
Form ValueFormOf(const ValueForm& shape, const std::vector<int>& values, SharedClasses& classes,
                 FormRules rules) {
    // Item numbers are stored as signed bytes further down, so the count is checked before
    // anything is built.
    if (values.size() > kMaxPartitionItems)
        throw std::length_error("too many items for a partition form: " + shape.Name());
    // Shared by the two functions below, which outlive this call. The values fit a byte, as the
    // largest the shapes list is 70.
    auto itemValues = std::make_shared<std::vector<std::uint8_t>>(values.begin(), values.end());
    const std::span<const std::int32_t> counts = shape.CountTable();
    Form form;
    form.name = shape.Name();
    form.itemCount = values.size();
    form.itemText = [itemValues](std::size_t item) { return std::to_string((*itemValues)[item]); };
    form.comboCount = [itemValues, counts](std::size_t item) -> std::int64_t {
        const std::size_t value = (*itemValues)[item];
        // 位差 lists the same values for every pair, so a value may lie beyond the pair's table. It
        // then counts no combinations.
        return value < counts.size() ? counts[value] : 0;
    };

    const ClassReading reading = classes.For(shape);
    const std::vector<std::int8_t> itemOfValue = ItemOfValue(*itemValues);
    auto itemOfClass = std::make_shared<std::array<std::int8_t, 256>>();
    // Classes whose value is not among the items keep -1, meaning the draw carries no item of this
    // form.
    itemOfClass->fill(-1);
    for (std::size_t cls = 0; cls < reading.valueOfClass.size(); ++cls) {
        const int value = reading.valueOfClass[cls];
        // The sign is tested first, because a negative value cast to size_t would become huge. For
        // group "13", class 41 has difference 7: item 6 in the 位差 list, which starts at 1, and
        // item 5 in the 球值跨度 list, which starts at 2.
        if (value >= 0 && static_cast<std::size_t>(value) < itemOfValue.size())
            (*itemOfClass)[cls] = itemOfValue[static_cast<std::size_t>(value)];
    }
    form.carrier = ClassPartitionCarrier(reading.classes, std::move(itemOfClass));
    form.rules = std::move(rules);
    return form;
}

// The pass name limits the comparison of legends: a form of one pass does not suppress a form of
// the other.
FormRules SumRules(std::string_view pass) {
    FormRules rules;
    rules.noRowWhenBestNeverOccurs = true;
    rules.legendPass = pass;
    return rules;
}

FormRules DifferenceRules() {
    FormRules rules;
    rules.tie = TieRule::StrictlyGreater;
    return rules;
}

// Used by the run and the detail view alike, so a form is judged by the same rules in both.
FormRules RulesOf(const ValueForm& shape) {
    switch (shape.kind) {
        case ValueForm::Kind::SumRemainder:
            return SumRules("和除");
        case ValueForm::Kind::RemainderSum:
            return SumRules("除和");
        case ValueForm::Kind::Difference:
        case ValueForm::Kind::Span:
            break;
    }
    return DifferenceRules();
}

FamilyForms RunFormsOf(const std::vector<ValueForm>& shapes, const RunContext& context) {
    // One cache for the whole list of shapes; a cache per shape would walk the history again for
    // each form.
    SharedClasses classes(context.history);
    FamilyForms family;
    for (const ValueForm& shape : shapes)
        family.forms.push_back(ValueFormOf(shape, shape.RunValues(), classes, RulesOf(shape)));
    return family;
}

}  // namespace

FamilyForms SumRemainderRunForms(const RunContext& context) {
    std::vector<ValueForm> shapes = SumRemainderForms();
    const std::vector<ValueForm> second = RemainderSumForms();
    // Both passes go into one list so that they share the pair classes. The first pass must stay
    // in front to keep the run order.
    shapes.insert(shapes.end(), second.begin(), second.end());
    return RunFormsOf(shapes, context);
}

FamilyForms DifferenceRunForms(const RunContext& context) {
    return RunFormsOf(DifferenceForms(), context);
}

FamilyForms SpanRunForms(const RunContext& context) {
    return RunFormsOf(SpanForms(), context);
}

// Gives nothing for a name the run would not make. Otherwise the form is built as in the run, but
// over the detail list of values.
std::optional<Form> ValueDetailForm(const RunContext& context, std::string_view name) {
    const auto shape = ValueFormFromName(name);
    if (!shape) return std::nullopt;
    SharedClasses classes(context.history);
    return ValueFormOf(*shape, shape->DetailValues(), classes, RulesOf(*shape));
}

}  // namespace hd
