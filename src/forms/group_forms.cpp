/*
 * Builds the forms that ask how many of a draw's five numbers fall into a group of g numbers, with
 * the hit count inside a range. The groups are all sets of one size, zones of an order by recent
 * appearance that changes with each draw, blocks of a wrapped grid, or windows sliding round a
 * fixed or random ordering. Shapes are listed first, then turned into forms over shared masks; the
 * name parsers lead back to the same shapes, so the run and the detail view build a form alike.
 * Writers and parsers of names must change together.
 */
#include "forms/group_forms.h"

#include <algorithm>
#include <numeric>

#include "forms/family_support.h"
#include "stats/counting.h"
#include "store/text_codec.h"
#include "tables/count_tables.h"

namespace hd {
namespace {

// Read two digits at a time as lo and hi, so the pairs run 0-0, 1-1 .. 5-5 and then 1-2 .. 4-5.
// Their order is also the order of the forms of each size.
constexpr std::string_view kRangeDigits = "00112233445512233445";
constexpr int kSmallestWindow = 2;
constexpr int kLargestWindow = 12;
constexpr int kLargestSet = 10;

// Lets a parser accept only ranges that are really listed: 2-3 passes for g = 3, while 0-1 or 4-4
// does not.
bool HasRange(int g, HitRange range) {
    for (HitRange r : RangesOf(g)) {
        if (r.lo == range.lo && r.hi == range.hi) return true;
    }
    return false;
}

// Reads "<g>码出<lo>-<hi>" at the end of a name; the part before it goes to `head`.
std::optional<std::pair<int, HitRange>> ParseSuffix(std::string_view name, std::string& head) {
    // The last mark is taken and the digits before it are read backwards, so 随机3分组5码出1-2 gives g =
    // 5, range 1-2 and the head 随机3分组.
    const std::size_t mark = name.rfind("码出");
    if (mark == std::string_view::npos) return std::nullopt;
    std::size_t digitsStart = mark;
    while (digitsStart > 0 && name[digitsStart - 1] >= '0' && name[digitsStart - 1] <= '9')
        --digitsStart;
    // No digits means no size; at most two keep std::stoi far from overflow.
    if (digitsStart == mark || mark - digitsStart > 2) return std::nullopt;
    const int g = std::stoi(std::string(name.substr(digitsStart, mark - digitsStart)));
    const std::string_view tail = name.substr(mark + std::string_view("码出").size());
    if (tail.size() != 3 || tail[1] != '-') return std::nullopt;
    // The two characters are not tested for being digits here; the callers' HasRange turns away
    // whatever is not a listed range.
    const HitRange range{tail[0] - '0', tail[2] - '0'};
    head = std::string(name.substr(0, digitsStart));
    return std::make_pair(g, range);
}

std::string FixedOrderingText(int step) {
    std::vector<int> numbers;
    for (int first = 1; first <= step; ++first) {
        // Step 3 gives 1 4 7 10 13, 2 5 8 11 14, 3 6 9 12 15: each number once, grouped by its
        // remainder.
        for (int n = first; n <= kMaxNumber; n += step) numbers.push_back(n);
    }
    return NumbersText(numbers);
}

}  // namespace

std::vector<HitRange> RangesOf(int g) {
    std::vector<HitRange> ranges;
    for (std::size_t i = 0; i + 1 < kRangeDigits.size(); i += 2) {
        const HitRange range{kRangeDigits[i] - '0', kRangeDigits[i + 1] - '0'};
        // A set of g numbers cannot have more than g hits. So g = 3 keeps six ranges (0-0 to 3-3,
        // 1-2, 2-3), and from g = 5 on all ten remain.
        if (range.hi <= g) ranges.push_back(range);
    }
    return ranges;
}

std::string HitFormSuffix(int g, HitRange range) {
    return std::to_string(g) + "码出" + std::to_string(range.lo) + "-" + std::to_string(range.hi);
}

// ---- 码出 -------------------------------------------------------------------------------------

std::string SetHitForm::Name() const {
    return HitFormSuffix(g, range);
}

std::vector<SetHitForm> SetHitForms() {
    std::vector<SetHitForm> forms;
    // Shapes of one size stand together; SetHitRunForms relies on this to build the sets of a size
    // only once.
    for (int g = 1; g <= kLargestSet; ++g) {
        for (HitRange range : RangesOf(g)) forms.push_back({g, range});
    }
    return forms;
}

std::optional<SetHitForm> SetHitFormFromName(std::string_view name) {
    std::string head;
    const auto parsed = ParseSuffix(name, head);
    // Text before the size belongs to another family: 隔3分组5码出1-2 parses too, but its head is not
    // empty.
    if (!parsed || !head.empty()) return std::nullopt;
    const auto [g, range] = *parsed;
    if (g < 1 || g > kLargestSet || !HasRange(g, range)) return std::nullopt;
    return SetHitForm{g, range};
}

// ---- 热冷 -------------------------------------------------------------------------------------

std::vector<TemperatureOrder> TemperatureOrders(const History& history) {
    std::vector<TemperatureOrder> orders(history.size());
    for (std::size_t t = 0; t < history.size(); ++t) {
        std::array<std::int64_t, 16> weight{};
        NumberMask seen = 0;
        // Walks back from draw t and stops after the draw that completes the fifteen numbers. The
        // test decrements u before the body runs, so draw 0 is still taken and the unsigned index
        // is not used after it wraps.
        for (std::size_t u = t + 1; u-- > 0 && seen != kAllNumbers;) {
            const Draw& draw = history[u];
            // A draw weighs its 1-based position, so frequent and recent numbers gain most. If the
            // walk covers draws 2, 1 and 0, a number in draws 2 and 0 gets 3 + 1 = 4, and one in
            // draw 1 alone gets 2. A number not seen stays at 0, below all that were.
            for (std::uint8_t n : draw.sorted) weight[n] += static_cast<std::int64_t>(u + 1);
            seen |= draw.mask;
        }
        TemperatureOrder& order = orders[t];
        std::iota(order.begin(), order.end(), std::uint8_t{1});
        // Lightest first, so the order runs from cold to hot. The numbers start ascending and the
        // sort is stable, so equal weights leave the smaller number ahead.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint8_t a, std::uint8_t b) { return weight[a] < weight[b]; });
    }
    return orders;
}

std::vector<int> WindowOf(const std::vector<int>& ordering, int start, int g) {
    std::vector<int> window;
    for (int i = 0; i < g; ++i) {
        // `start` is 1-based and the window wraps at the end: start 14 with g = 4 takes the
        // 0-based places 13, 14, 0, 1. An ordering with fewer than fifteen numbers gives a shorter
        // window instead of a read past its end.
        const std::size_t place = static_cast<std::size_t>((start - 1 + i) % kMaxNumber);
        if (place < ordering.size()) window.push_back(ordering[place]);
    }
    return window;
}

std::vector<int> ZoneOf(const TemperatureOrder& order, int start, int g) {
    return WindowOf(std::vector<int>(order.begin(), order.end()), start, g);
}

std::string HotColdForm::Name(int start) const {
    return "热冷" + std::to_string(start) + "区" + HitFormSuffix(g, range);
}

std::vector<HotColdForm> HotColdForms() {
    std::vector<HotColdForm> forms;
    for (int g = 1; g <= kLargestSet; ++g) {
        for (HitRange range : RangesOf(g)) forms.push_back({g, range});
    }
    return forms;
}

std::optional<HotColdForm> HotColdFormFromName(std::string_view name) {
    std::string head;
    const auto parsed = ParseSuffix(name, head);
    if (!parsed || !head.starts_with("热冷") || !head.ends_with("区")) return std::nullopt;
    const auto [g, range] = *parsed;
    if (g < 1 || g > kLargestSet || !HasRange(g, range)) return std::nullopt;
    const HotColdForm form{g, range};
    // The start is not part of the form, since one form covers all fifteen zones. Writing out each
    // possible name and comparing it whole turns away starts such as 16 or 03.
    for (int start = 1; start <= kMaxNumber; ++start) {
        if (form.Name(start) == name) return form;
    }
    return std::nullopt;
}

// ---- 四宫出码 ----------------------------------------------------------------------------------

std::vector<int> PalaceOf(int base) {
    const int row = (base - 1) / 5;
    const int column = (base - 1) % 5;
    // The numbers lie in 3 rows of 5, and both directions wrap. Base 15 is row 2, column 4, so its
    // block is 15, 11, 5, 1.
    auto at = [](int r, int c) { return (r % 3) * 5 + (c % 5) + 1; };
    return {at(row, column), at(row, column + 1), at(row + 1, column), at(row + 1, column + 1)};
}

std::string PalaceName(int hits) {
    return "四宫出码" + std::to_string(hits) + "-" + std::to_string(hits);
}

std::optional<int> PalaceHitsFromName(std::string_view name) {
    for (int j = 0; j <= 4; ++j) {
        if (PalaceName(j) == name) return j;
    }
    return std::nullopt;
}

// ---- 分组 -------------------------------------------------------------------------------------

std::vector<Ordering> GroupOrderings(const RandomOrderings& random) {
    std::vector<Ordering> orderings;
    // The fixed orderings come first and the random ones after them; WindowForm::ordering is an
    // index into this list, so its order must not change alone.
    for (int step = 1; step <= 10; ++step) {
        orderings.push_back({"隔" + std::to_string(step), NumbersOf(FixedOrderingText(step))});
    }
    for (int n = 1; n <= kRandomOrderingCount; ++n) {
        // The third value, n, marks the ordering as random, so that OrderingLeftOut can decide on
        // it; the fixed ones keep the default.
        orderings.push_back(
            {"随机" + std::to_string(n), NumbersOf(random[static_cast<std::size_t>(n - 1)]), n});
    }
    return orderings;
}

std::string WindowForm::Name(const std::vector<Ordering>& orderings) const {
    return orderings[ordering].label + "分组" + HitFormSuffix(g, range);
}

std::vector<WindowForm> WindowForms() {
    std::vector<WindowForm> forms;
    // o is an index into the list from GroupOrderings, which has ten fixed orderings and
    // kRandomOrderingCount random ones. The bound covers that list exactly as long as
    // kRandomOrderingCount is ten.
    for (std::size_t o = 0; o < 2 * kRandomOrderingCount; ++o) {
        for (int g = kSmallestWindow; g <= kLargestWindow; ++g) {
            for (HitRange range : RangesOf(g)) forms.push_back({o, g, range});
        }
    }
    return forms;
}

std::optional<WindowForm> WindowFormFromName(std::string_view name,
                                             const std::vector<Ordering>& orderings) {
    std::string head;
    const auto parsed = ParseSuffix(name, head);
    if (!parsed || !head.ends_with("分组")) return std::nullopt;
    const auto [g, range] = *parsed;
    if (g < kSmallestWindow || g > kLargestWindow || !HasRange(g, range)) return std::nullopt;
    const std::string label = head.substr(0, head.size() - std::string_view("分组").size());
    // The label must match in full, so 随机1 is not taken for 随机10.
    for (std::size_t o = 0; o < orderings.size(); ++o) {
        if (orderings[o].label == label) return WindowForm{o, g, range};
    }
    return std::nullopt;
}

// ---- forms for the run and the detail view -------------------------------------------------

namespace {

// Lexicographic rank of every set among the sets of its size (the order of the 码出 items).
const std::vector<std::uint16_t>& SetRanks() {
    static const std::vector<std::uint16_t> ranks = [] {
        // One slot for every mask of fifteen bits. Sets of different sizes share rank values, so a
        // rank means something only together with its size. The largest group, C(15, 7) = 6435
        // sets, fits in sixteen bits.
        std::vector<std::uint16_t> table(1u << kMaxNumber, 0);
        for (int k = 1; k <= kMaxNumber; ++k) {
            const std::vector<std::uint16_t> sets = SubsetMasksExcluding(k, 0);
            for (std::size_t i = 0; i < sets.size(); ++i)
                table[sets[i]] = static_cast<std::uint16_t>(i);
        }
        return table;
    }();
    return ranks;
}

// 码出: the sets of g numbers a draw carries are h of its five numbers with g-h of the other
// ten, for each h of the range; listing them directly spares testing all C(15, g) sets.
Carrier SetHitCarrier(DrawMasks draws, std::shared_ptr<const std::vector<NumberMask>> sets, int g,
                      HitRange range) {
    Carrier carrier = HitRangeCarrier(draws, sets, range.lo, range.hi);
    // Static, so they are made once and the lambda below can use them without capturing them.
    static const std::vector<std::vector<unsigned>> ofFive = PatternsByOnes(5);
    static const std::vector<std::vector<unsigned>> ofTen = PatternsByOnes(10);

    carrier.carriedItems = [draws, g, range](std::size_t draw, std::vector<std::uint32_t>& items) {
        const NumberMask drawn = (*draws)[draw];
        const PatternExpansion fromDrawn(drawn);
        // A pattern over five or ten places is spread onto the drawn numbers or onto the others;
        // joining one of each gives a whole set.
        const PatternExpansion fromOthers(static_cast<NumberMask>(kAllNumbers & ~drawn));
        const auto& ranks = SetRanks();
        for (int h = range.lo; h <= range.hi; ++h) {
            // Keeps both indexes inside the pattern tables, which cover 0..5 drawn and 0..10 other
            // numbers.
            if (h > 5 || g - h < 0 || g - h > 10) continue;
            for (unsigned inDrawn : ofFive[static_cast<std::size_t>(h)]) {
                const NumberMask part = fromDrawn(inDrawn);
                for (unsigned inOthers : ofTen[static_cast<std::size_t>(g - h)]) {
                    // A set splits into drawn and other numbers in one way only, so none is listed
                    // twice. For g = 3 and range 1-2 this gives 5 * 45 + 10 * 10 = 325 of the 455
                    // sets. They come out by h, not in ascending rank.
                    items.push_back(ranks[part | fromOthers(inOthers)]);
                }
            }
        }
    };
    return carrier;
}

Form SetHitFormOf(const SetHitForm& shape, DrawMasks draws,
                  std::shared_ptr<const std::vector<NumberMask>> sets) {
    Form form;
    form.name = shape.Name();
    form.itemCount = sets->size();
    // Texts are made on demand from the shared masks, which saves storing thousands of strings for
    // each form.
    form.itemText = [sets](std::size_t item) { return MaskText((*sets)[item]); };
    const std::int64_t count = GroupHitCount(shape.g, shape.range.lo, shape.range.hi);
    form.comboCount = [count](std::size_t) { return count; };
    // `sets` is moved here, so the item count and the text lambda above have to take what they
    // need first.
    form.carrier = SetHitCarrier(std::move(draws), std::move(sets), shape.g, shape.range);
    form.rules = SetSearchRules();
    return form;
}

std::shared_ptr<const std::vector<NumberMask>> SetsOfSize(int g) {
    return std::make_shared<const std::vector<NumberMask>>(SubsetMasksExcluding(g, 0));
}

// Sets given as number lists (in their own order), as one form over hit ranges.
Form ListedSetsForm(std::string name, const std::vector<std::vector<int>>& lists,
                    std::int64_t count, DrawMasks draws, HitRange range, FormRules rules) {
    auto sets = std::make_shared<std::vector<NumberMask>>();
    ItemList items;
    for (const auto& numbers : lists) {
        NumberMask mask = 0;
        for (int n : numbers) mask |= BitOf(n);
        // Mask and text are pushed together, so item i means the same set to the carrier and to
        // the display. The mask forgets the order of the list, so the text is made from the list
        // itself.
        sets->push_back(mask);
        items.texts.push_back(NumbersText(numbers));
        items.counts.push_back(count);
    }
    Form form;
    form.name = std::move(name);
    SetItems(form, std::move(items));
    form.carrier = HitRangeCarrier(std::move(draws), std::move(sets), range.lo, range.hi);
    form.rules = std::move(rules);
    return form;
}

// ---- 热冷 ----

constexpr std::uint8_t kNoZone = 0xFF;

// A zone starts at each of the fifteen places of the order.
constexpr std::size_t kZoneStarts = kMaxNumber;

// hits[(t * 10 + g - 1) * 15 + s - 1]: the numbers of draw t in the zone (s, g) of the order
// before it; the first draw has no earlier order and carries no zone.
struct ZoneHits {
    std::vector<TemperatureOrder> orders;
    std::vector<std::uint8_t> hits;
    std::uint8_t At(std::size_t draw, int g, std::size_t zone) const {
        // `zone` is 0-based here while g is 1-based. Draw 2, g = 3, zone 4 is at (20 + 2) * 15 + 4
        // = 334.
        return hits[(draw * kLargestSet + static_cast<std::size_t>(g - 1)) * kZoneStarts + zone];
    }
};

std::shared_ptr<const ZoneHits> ZoneHitsOf(const History& history) {
    auto table = std::make_shared<ZoneHits>();
    table->orders = TemperatureOrders(history);
    // Everything starts as "no zone"; draw 0 is never filled in below and so keeps that value.
    table->hits.assign(history.size() * kLargestSet * kZoneStarts, kNoZone);
    for (std::size_t t = 1; t < history.size(); ++t) {
        // The order as it stood after the previous draw. orders[t] already counts draw t itself,
        // so using it would let a draw shape the zones it is tested against.
        const TemperatureOrder& before = table->orders[t - 1];
        const NumberMask drawn = history[t].mask;
        for (std::size_t s = 0; s < kZoneStarts; ++s) {
            NumberMask zone = 0;
            for (int g = 1; g <= kLargestSet; ++g) {
                // Each size adds one number to the zone of the size before, so all ten sizes of a
                // start take a single pass.
                zone |= BitOf(before[(s + static_cast<std::size_t>(g) - 1) % kZoneStarts]);
                table->hits[(t * kLargestSet + static_cast<std::size_t>(g - 1)) * kZoneStarts + s] =
                    static_cast<std::uint8_t>(HitCount(drawn, zone));
            }
        }
    }
    return table;
}

Form HotColdFormOf(const HotColdForm& shape, std::shared_ptr<const ZoneHits> zones) {
    Form form;
    // A form needs one name but covers fifteen zones, so it takes that of the first; rowName below
    // gives each item the name with its own start.
    form.name = shape.Name(1);
    ItemList items;
    for (int s = 1; s <= static_cast<int>(kZoneStarts); ++s) {
        // An item is a place in the order, not a fixed set of numbers. The text shows the zone by
        // the latest order, while earlier draws are tested against the zones of their own time.
        // With no draws there is no order, and the texts stay empty.
        items.texts.push_back(zones->orders.empty()
                                  ? std::string()
                                  : NumbersText(ZoneOf(zones->orders.back(), s, shape.g)));
        items.counts.push_back(GroupHitCount(shape.g, shape.range.lo, shape.range.hi));
    }
    SetItems(form, std::move(items));
    const auto carries = [zones, shape](std::size_t item, std::size_t draw) {
        const std::uint8_t hits = zones->At(draw, shape.g, item);
        // Tests the stored hits, not a mask, because the numbers of a zone differ from draw to
        // draw.
        return hits != kNoZone && shape.range.lo <= hits && hits <= shape.range.hi;
    };
    form.carrier.carries = carries;
    form.carrier.occurrencesOf = OccurrencesBy(carries);
    form.carrier.carriedItems = [carries](std::size_t draw, std::vector<std::uint32_t>& items) {
        for (std::uint32_t s = 0; s < kZoneStarts; ++s) {
            if (carries(s, draw)) items.push_back(s);
        }
    };
    form.rowName = [shape](std::size_t item) { return shape.Name(static_cast<int>(item) + 1); };
    form.rules.shownDue = ShownDue::CountTimesCurrentOmission;
    return form;
}

// ---- 四宫出码 and 分组 ----

Form PalaceFormOf(int hits, DrawMasks draws) {
    std::vector<std::vector<int>> palaces;
    for (int base = 1; base <= kPalaceCount; ++base) palaces.push_back(PalaceOf(base));
    FormRules rules;
    // Only this rule is set: unlike with SetSearchRules, a block that never occurs does not drop
    // the whole form.
    rules.noRowWhenBestScoreZero = true;
    return ListedSetsForm(PalaceName(hits), palaces, GroupHitCount(4, hits, hits), std::move(draws),
                          {hits, hits}, rules);
}

constexpr std::string_view kWindowPass = "分组";

Form WindowFormOf(const WindowForm& shape, const std::vector<Ordering>& orderings,
                  DrawMasks draws) {
    std::vector<std::vector<int>> windows;
    // One window for each start, so each form has fifteen items, and item i begins at place i + 1
    // of the ordering.
    for (int s = 1; s <= kMaxNumber; ++s)
        windows.push_back(WindowOf(orderings[shape.ordering].numbers, s, shape.g));
    FormRules rules = SetSearchRules();
    rules.legendPass = kWindowPass;
    return ListedSetsForm(shape.Name(orderings), windows,
                          GroupHitCount(shape.g, shape.range.lo, shape.range.hi), std::move(draws),
                          shape.range, rules);
}

}  // namespace

FamilyForms SetHitRunForms(const RunContext& context) {
    const DrawMasks draws = MasksOf(context.history);
    FamilyForms family;
    std::shared_ptr<const std::vector<NumberMask>> sets;
    for (const SetHitForm& shape : SetHitForms()) {
        // The sets are rebuilt only when the size changes, and the ranges of one size share them.
        // The size in hand is read off the first set, so the null test has to come first.
        if (!sets || NumbersIn((*sets)[0]) != shape.g) sets = SetsOfSize(shape.g);
        family.forms.push_back(SetHitFormOf(shape, draws, sets));
    }
    return family;
}

FamilyForms HotColdRunForms(const RunContext& context) {
    // Filled once for all sizes and ranges; each form keeps the table alive through its shared
    // pointer.
    const auto zones = ZoneHitsOf(context.history);
    FamilyForms family;
    for (const HotColdForm& shape : HotColdForms())
        family.forms.push_back(HotColdFormOf(shape, zones));
    return family;
}

FamilyForms PalaceRunForms(const RunContext& context) {
    const DrawMasks draws = MasksOf(context.history);
    FamilyForms family;
    for (int hits = 0; hits <= 4; ++hits) family.forms.push_back(PalaceFormOf(hits, draws));
    return family;
}

FamilyForms WindowRunForms(const RunContext& context) {
    const DrawMasks draws = MasksOf(context.history);
    const std::vector<Ordering> orderings = GroupOrderings(context.randomOrderings);
    FamilyForms family;
    for (const WindowForm& shape : WindowForms()) {
        // Skipped before the form is built; NumberGroupDetailForm makes the same test, so an
        // ordering left out of the run cannot be opened by name either.
        if (OrderingLeftOut(context, orderings[shape.ordering].randomOrdering)) continue;
        family.forms.push_back(WindowFormOf(shape, orderings, draws));
    }
    return family;
}

std::optional<Form> NumberGroupDetailForm(const RunContext& context, std::string_view name) {
    // Each parser returns nullopt for names of the other kinds, so the attempts can follow one
    // another. The windows come last because they first need the list of orderings.
    if (const auto hits = PalaceHitsFromName(name))
        return PalaceFormOf(*hits, MasksOf(context.history));
    if (const auto shape = HotColdFormFromName(name)) {
        Form form = HotColdFormOf(*shape, ZoneHitsOf(context.history));
        // The builder names the form after zone 1; the selected name, which may carry another
        // start such as 热冷3区, is put back.
        form.name = std::string(name);
        return form;
    }
    if (const auto shape = SetHitFormFromName(name))
        return SetHitFormOf(*shape, MasksOf(context.history), SetsOfSize(shape->g));
    const std::vector<Ordering> orderings = GroupOrderings(context.randomOrderings);
    const auto shape = WindowFormFromName(name, orderings);
    if (shape && !OrderingLeftOut(context, orderings[shape->ordering].randomOrdering))
        return WindowFormOf(*shape, orderings, MasksOf(context.history));
    return std::nullopt;
}

}  // namespace hd
