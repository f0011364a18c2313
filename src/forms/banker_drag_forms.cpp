#include "forms/banker_drag_forms.h"

#include <array>

#include "forms/banker_drag_cache.h"
#include "forms/family_support.h"
#include "stats/counting.h"
#include "tables/count_tables.h"

namespace hd {

std::string BankerDragForm::Name() const {
    return "胆" + std::to_string(bankers) + "拖" + std::to_string(drags);
}

std::int32_t BankerDragForm::Count() const {
    return BankerDragCount(bankers, drags);
}

std::vector<BankerDragForm> BankerDragForms() {
    std::vector<BankerDragForm> forms;
    for (int d = 1; d <= 3; ++d) {
        for (int t = 6 - d; t <= 14 - d; ++t) {
            const bool left_out = (d == 1 && t == 5) || (d == 3 && (t == 4 || t == 5));
            if (!left_out) forms.push_back({d, t});
        }
    }
    return forms;
}

std::optional<BankerDragForm> BankerDragFormFromName(std::string_view name) {
    for (BankerDragForm form : BankerDragForms()) {
        if (form.Name() == name) return form;
    }
    return std::nullopt;
}

std::string BankerDragItem::Text() const {
    return MaskText(bankers) + "-" + MaskText(drags);
}

std::optional<BankerDragItem> ParseBankerDragItem(std::string_view text, BankerDragForm form) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const BankerDragItem item{MaskOf(text.substr(0, dash)), MaskOf(text.substr(dash + 1))};
    // Written back, the masks must give the same text: no stray fields, repeats or disorder.
    if (item.Text() != text) return std::nullopt;
    if (NumbersIn(item.bankers) != form.bankers || NumbersIn(item.drags) != form.drags ||
        (item.bankers & item.drags) != 0)
        return std::nullopt;
    return item;
}

std::vector<NumberMask> BankerSets(BankerDragForm form) {
    return SubsetMasksExcluding(form.bankers, 0);
}

std::vector<NumberMask> DragSets(BankerDragForm form, NumberMask bankers) {
    return SubsetMasksExcluding(form.drags, bankers);
}

std::int64_t CandidateCount(BankerDragForm form) {
    return Binomial(kMaxNumber, form.bankers) * Binomial(kMaxNumber - form.bankers, form.drags);
}

// ---- the candidates of one form -------------------------------------------------------------

namespace {

// Drag sets are ranked as patterns over the numbers outside the bankers: a pattern becomes a
// number mask by opening a gap at every banker (lowest first), and a mask becomes a pattern by
// closing them again (highest first).
NumberMask OpenBankerGaps(NumberMask pattern, NumberMask bankers) {
    for (int n = 1; n <= kMaxNumber; ++n) {
        if (!(bankers & BitOf(n))) continue;
        const auto below = static_cast<NumberMask>(BitOf(n) - 1);
        pattern = static_cast<NumberMask>((pattern & below) | ((pattern & ~below) << 1));
    }
    return pattern;
}

const std::vector<std::vector<unsigned>>& ChoicesOfTen() {
    static const std::vector<std::vector<unsigned>> choices = PatternsByOnes(10);
    return choices;
}

// The drag mask as a pattern: the gap at every banker closed. Lowest banker first; each
// closing moves the bankers above it down one place too.
NumberMask CloseBankerGaps(NumberMask drags, NumberMask bankers) {
    for (unsigned rest = bankers; rest != 0;) {
        const unsigned lowest = rest & (~rest + 1);
        const unsigned below = lowest - 1;
        drags = static_cast<NumberMask>((drags & below) | ((drags >> 1) & ~below));
        rest = (rest ^ lowest) >> 1;
    }
    return drags;
}

}  // namespace

BankerDragCandidates::BankerDragCandidates(BankerDragForm form)
    : form_(form),
      bankerSets_(BankerSets(form)),
      bankerRank_(1u << kMaxNumber, 0),
      dragPatterns_(RangeSubsetMasks(1, kMaxNumber - form.bankers, form.drags)),
      dragRank_(1u << (kMaxNumber - form.bankers), 0),
      dragsPerBanker_(dragPatterns_.size()) {
    for (std::size_t i = 0; i < bankerSets_.size(); ++i)
        bankerRank_[bankerSets_[i]] = static_cast<std::uint16_t>(i);
    for (std::size_t i = 0; i < dragPatterns_.size(); ++i)
        dragRank_[dragPatterns_[i]] = static_cast<std::uint16_t>(i);
    const int extra = form.drags - (kBallsPerDraw - form.bankers);
    if (extra < 0 || extra > 10) return;  // no draw carries an item
    const auto& choices = ChoicesOfTen()[static_cast<std::size_t>(extra)];
    choicesPerRest_ = choices.size();
    rowOfRest_.assign(dragRank_.size(), 0);
    // Closed, the numbers outside the bankers fill the low 15 - d places: the ten not drawn are
    // the places the drawn drags leave free.
    const auto allPlaces = static_cast<NumberMask>(dragRank_.size() - 1);
    for (NumberMask rest :
         RangeSubsetMasks(1, kMaxNumber - form.bankers, kBallsPerDraw - form.bankers)) {
        rowOfRest_[rest] = static_cast<std::uint32_t>(ranksOfRest_.size());
        const PatternExpansion fromOthers(static_cast<NumberMask>(allPlaces & ~rest));
        for (unsigned p : choices) ranksOfRest_.push_back(dragRank_[rest | fromOthers(p)]);
    }
}

BankerDragItem BankerDragCandidates::Item(std::size_t index) const {
    const NumberMask bankers = bankerSets_[index / dragsPerBanker_];
    return {bankers, OpenBankerGaps(dragPatterns_[index % dragsPerBanker_], bankers)};
}

void BankerDragCandidates::CarriedBy(NumberMask drawn, std::vector<std::uint32_t>& items) const {
    // A draw carries (B, D) for every d of its numbers as B, with D = its other numbers plus any
    // (t - (5 - d)) of the ten numbers not drawn.
    if (choicesPerRest_ == 0 || NumbersIn(drawn) != 5) return;
    static const std::vector<std::vector<unsigned>> kChoicesOfFive = PatternsByOnes(5);
    const PatternExpansion fromDrawn(drawn);
    for (unsigned choice : kChoicesOfFive[static_cast<std::size_t>(form_.bankers)]) {
        const NumberMask bankers = fromDrawn(choice);
        // Closing the gaps moves every bit on its own: the drawn drags close to one pattern,
        // whose row lists the drag ranks of every choice of the others.
        const NumberMask rest = CloseBankerGaps(static_cast<NumberMask>(drawn & ~bankers), bankers);
        const std::uint16_t* rank = ranksOfRest_.data() + rowOfRest_[rest];
        const auto base = static_cast<std::uint32_t>(bankerRank_[bankers] * dragsPerBanker_);
        const std::size_t at = items.size();
        items.resize(at + choicesPerRest_);
        std::uint32_t* out = items.data() + at;
        // Four at a time: the compiler turns each group into one vector add.
        std::size_t k = 0;
        for (; k + 4 <= choicesPerRest_; k += 4) {
            out[k] = base + rank[k];
            out[k + 1] = base + rank[k + 1];
            out[k + 2] = base + rank[k + 2];
            out[k + 3] = base + rank[k + 3];
        }
        for (; k < choicesPerRest_; ++k) out[k] = base + rank[k];
    }
}

std::optional<StatisticsRow> CachedBankerDragRow(BankerDragForm form, std::string_view value,
                                                 const std::vector<NumberMask>& draws,
                                                 long long window,
                                                 std::optional<std::string_view> digest,
                                                 std::span<const std::uint64_t> prefixDigests) {
    const auto cached = ParseCachedRow(value);
    if (!cached) return std::nullopt;
    const auto total = static_cast<long long>(draws.size());
    // A value made over more draws than there are now belongs to another history.
    if (cached->draws < 0 || cached->draws > total) return std::nullopt;
    const auto covered = static_cast<std::size_t>(cached->draws);
    // So does one whose draws are not the first n of this history.
    if (digest &&
        (covered >= prefixDigests.size() || DigestText(prefixDigests[covered]) != *digest))
        return std::nullopt;
    const auto item = ParseBankerDragItem(cached->item, form);
    if (!item) return std::nullopt;
    // Checking the legend against n first keeps every figure used below within n.
    if (cached->count != std::to_string(form.Count()) ||
        !LegendSpans(cached->legend, cached->draws) ||
        cached->occurrences != std::to_string(LegendOccurrences(cached->legend)))
        return std::nullopt;
    for (std::size_t t = covered; t < draws.size(); ++t) {
        if (item->CarriedBy(draws[t])) return std::nullopt;  // a hit: the best may have moved
    }
    const long long currentOmission = LastLegendPiece(cached->legend) + (total - cached->draws);
    const std::string legend = LegendWithLastPiece(cached->legend, currentOmission);
    StatisticsRow row;
    row.formName = form.Name();
    row.itemText = cached->item;
    // What a full search shows for this item: its last N omissions times the count.
    row.dueIndex = std::to_string(SumOfLastPieces(legend, window) * form.Count());
    row.comboCount = cached->count;
    row.occurrences = cached->occurrences;
    row.currentOmission = std::to_string(currentOmission);
    row.legend = legend;
    return row;
}

namespace {

Form BankerDragFormOf(BankerDragForm shape, DrawMasks draws) {
    const auto candidates = std::make_shared<const BankerDragCandidates>(shape);
    Form form;
    form.name = shape.Name();
    form.itemCount = candidates->size();
    form.itemText = [candidates](std::size_t item) { return candidates->Item(item).Text(); };
    const std::int64_t count = shape.Count();
    form.comboCount = [count](std::size_t) { return count; };
    form.carrier.carries = [candidates, draws](std::size_t item, std::size_t draw) {
        return candidates->Item(item).CarriedBy((*draws)[draw]);
    };
    form.carrier.carriedItems = [candidates, draws](std::size_t draw,
                                                    std::vector<std::uint32_t>& items) {
        candidates->CarriedBy((*draws)[draw], items);
    };
    form.rules = SetSearchRules();
    return form;
}

}  // namespace

FamilyForms BankerDragRunForms(const RunContext& context) {
    const DrawMasks draws = MasksOf(context.history);
    const std::vector<BankerDragForm> shapes = BankerDragForms();
    FamilyForms family;
    const bool cacheOn = !context.bankerDragCache.empty();
    // A cache made with another window holds other best items: it is not used, only replaced.
    auto cache = std::make_shared<BankerDragCache>();
    if (cacheOn) *cache = ReadBankerDragCache(context.bankerDragCache);
    const bool cacheFits = cacheOn && cache->window == context.window;
    // Made once for the run: every value is checked by a look-up at its own draw count.
    const auto prefixDigests =
        cacheOn ? std::make_shared<const std::vector<std::uint64_t>>(PrefixDigests(context.history))
                : nullptr;
    for (const BankerDragForm& shape : shapes) {
        Form form = BankerDragFormOf(shape, draws);
        if (cacheFits) {
            const auto found = cache->values.find(shape.Name());
            if (found != cache->values.end()) {
                const auto written = cache->digests.find(shape.Name());
                std::optional<std::string> digest;
                if (written != cache->digests.end()) digest = written->second;
                form.presetRow = [shape, value = found->second, digest = std::move(digest), draws,
                                  prefixDigests, window = context.window] {
                    return CachedBankerDragRow(shape, value, *draws, window, digest,
                                               *prefixDigests);
                };
            }
        }
        family.forms.push_back(std::move(form));
    }
    if (cacheOn) {
        family.afterRows =
            [file = context.bankerDragCache, window = context.window,
             total = context.history.size(), digest = DigestText(prefixDigests->back())](
                const std::vector<std::optional<StatisticsRow>>& rows) -> std::string {
            std::vector<std::pair<std::string, std::string>> values;
            for (const auto& row : rows) {
                if (!row) continue;
                values.emplace_back(
                    row->formName, CachedRowText({static_cast<long long>(total), row->itemText,
                                                  row->legend, row->occurrences, row->comboCount}));
            }
            const WriteResult written = WriteBankerDragCache(file, window, values, digest);
            return written ? std::string() : written.error;
        };
    }
    return family;
}

std::optional<Form> BankerDragDetailForm(const RunContext& context, std::string_view name) {
    const auto shape = BankerDragFormFromName(name);
    if (!shape) return std::nullopt;
    return BankerDragFormOf(*shape, MasksOf(context.history));
}

}  // namespace hd
