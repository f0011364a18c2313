#include "forms/sum_span_forms.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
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
constexpr int kSpanItems = 11;

int Distance(const std::string& pair) {
    return pair.back() - pair.front();
}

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
    if (CharCount(text) < at + digits) return -1;
    int n = 0;
    for (char c : CharSubstr(text, at, digits)) {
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

std::vector<std::int32_t> ValueForm::CountsByValue() const {
    switch (kind) {
        case Kind::SumRemainder:
            return TableEntries(SumModTableText("和除" + std::to_string(divisor), group));
        case Kind::RemainderSum:
            return TableEntries(ResidueSumTableText(divisor, std::stoi(group)));
        case Kind::Difference:
        case Kind::Span:
            break;
    }
    return TableEntries(FormTableText("位差注数", group));
}

std::vector<int> ValueForm::RunValues() const {
    std::vector<int> values;
    switch (kind) {
        case Kind::SumRemainder:
        case Kind::RemainderSum: {
            const std::vector<std::int32_t> counts = CountsByValue();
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
    const auto& groups = PositionGroups();
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) return std::nullopt;
    const bool pairForm =
        form->kind == ValueForm::Kind::Difference || form->kind == ValueForm::Kind::Span;
    if (pairForm && group.size() != 2) return std::nullopt;
    if (form->kind == ValueForm::Kind::SumRemainder && (form->divisor < 10 || form->divisor > 50))
        return std::nullopt;
    if (form->kind == ValueForm::Kind::RemainderSum && (form->divisor < 3 || form->divisor > 15))
        return std::nullopt;
    return form;
}

// ---- forms for the run and the detail view -------------------------------------------------

namespace {

// Per-draw sums of the numbers at a position group (or of their remainders by p), made once per
// run and shared: 1404 和除 forms read 26 + 338 of them.
class GroupSums {
  public:
    using Sums = std::shared_ptr<const std::vector<std::uint8_t>>;
    explicit GroupSums(const History& history) : history_(history) {}
    // divisor 0: the numbers themselves. Shared by every form over the same sums.
    Sums Of(const std::string& group, int divisor) {
        auto& sums = made_[{divisor, group}];
        if (!sums) {
            const std::vector<int> positions = GroupPositions(group);
            // What each number adds, looked up: a division per number and draw is the slow part.
            std::array<std::uint8_t, 16> termOf{};
            for (int n = 0; n < 16; ++n)
                termOf[static_cast<std::size_t>(n)] =
                    static_cast<std::uint8_t>(divisor == 0 ? n : n % divisor);
            auto made = std::make_shared<std::vector<std::uint8_t>>();
            made->reserve(history_.size());
            for (const Draw& draw : history_.draws) {
                int sum = 0;
                for (int p : positions)
                    sum += termOf[draw.sorted[static_cast<std::size_t>(p)] & 15u];
                made->push_back(static_cast<std::uint8_t>(sum));
            }
            sums = std::move(made);
        }
        return sums;
    }

  private:
    const History& history_;
    std::map<std::pair<int, std::string>, Sums> made_;
};

// The item of every value (-1 for none).
std::vector<std::int32_t> ItemOfValue(const std::vector<int>& values) {
    std::vector<std::int32_t> itemOfValue;
    for (std::size_t item = 0; item < values.size(); ++item) {
        const auto value = static_cast<std::size_t>(values[item]);
        if (itemOfValue.size() <= value) itemOfValue.resize(value + 1, -1);
        itemOfValue[value] = static_cast<std::int32_t>(item);
    }
    return itemOfValue;
}

// Which draws carry which item. Sum forms look their item up from sums shared with every form
// over the same numbers (a thousand forms, a few dozen sums); the others list it per draw.
Carrier ValueCarrier(const ValueForm& shape, const std::vector<int>& values, const History& history,
                     GroupSums& sums) {
    const auto itemOfValue = ItemOfValue(values);
    const auto itemOf = [&](int value) {
        const auto v = static_cast<std::size_t>(value);
        return static_cast<std::int8_t>(v < itemOfValue.size() ? itemOfValue[v] : -1);
    };
    if (shape.kind == ValueForm::Kind::Difference || shape.kind == ValueForm::Kind::Span) {
        auto items = std::make_shared<std::vector<std::int8_t>>();
        items->reserve(history.size());
        for (const Draw& draw : history.draws) items->push_back(itemOf(shape.ValueOf(draw)));
        return PartitionCarrier(std::move(items));
    }
    const bool remainderOfSum = shape.kind == ValueForm::Kind::SumRemainder;
    auto itemOfSum = std::make_shared<std::array<std::int8_t, 256>>();
    itemOfSum->fill(-1);
    for (int sum = 0; sum < 80; ++sum) {  // five numbers sum to 75 at most
        itemOfSum->at(static_cast<std::size_t>(sum)) =
            itemOf(remainderOfSum ? sum % shape.divisor : sum);
    }
    return ClassPartitionCarrier(sums.Of(shape.group, remainderOfSum ? 0 : shape.divisor),
                                 std::move(itemOfSum));
}

Form ValueFormOf(const ValueForm& shape, const std::vector<int>& values, const History& history,
                 GroupSums& sums, FormRules rules) {
    const std::vector<std::int32_t> counts = shape.CountsByValue();
    ItemList items;
    for (const int v : values) {
        const auto value = static_cast<std::size_t>(v);
        items.texts.push_back(std::to_string(value));
        items.counts.push_back(value < counts.size() ? counts[value] : 0);
    }
    if (items.texts.size() > kMaxPartitionItems)
        throw std::length_error("too many items for a partition form: " + shape.Name());
    Form form;
    form.name = shape.Name();
    SetItems(form, std::move(items));
    form.carrier = ValueCarrier(shape, values, history, sums);
    form.rules = std::move(rules);
    return form;
}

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
    GroupSums sums(context.history);
    FamilyForms family;
    for (const ValueForm& shape : shapes) {
        family.forms.push_back(
            ValueFormOf(shape, shape.RunValues(), context.history, sums, RulesOf(shape)));
    }
    return family;
}

}  // namespace

FamilyForms SumRemainderRunForms(const RunContext& context) {
    std::vector<ValueForm> shapes = SumRemainderForms();
    const std::vector<ValueForm> second = RemainderSumForms();
    shapes.insert(shapes.end(), second.begin(), second.end());
    return RunFormsOf(shapes, context);
}

FamilyForms DifferenceRunForms(const RunContext& context) {
    return RunFormsOf(DifferenceForms(), context);
}

FamilyForms SpanRunForms(const RunContext& context) {
    return RunFormsOf(SpanForms(), context);
}

std::optional<Form> ValueDetailForm(const RunContext& context, std::string_view name) {
    const auto shape = ValueFormFromName(name);
    if (!shape) return std::nullopt;
    GroupSums sums(context.history);
    return ValueFormOf(*shape, shape->DetailValues(), context.history, sums, RulesOf(*shape));
}

}  // namespace hd
