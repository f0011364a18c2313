#include "forms/banker_drag_forms.h"

#include <algorithm>
#include <array>
#include <bit>
#include <mutex>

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
    // Made by the hundred thousand in the detail view: digits written in place, one string.
    char text[2 * 3 * kMaxNumber + 1];  // room for sets that overlap, as a parse may give
    char* out = text;
    auto writeFields = [&out](NumberMask mask) {
        for (int n = 1; n <= kMaxNumber; ++n) {
            if (!(mask & BitOf(n))) continue;
            out[0] = static_cast<char>('0' + n / 10);
            out[1] = static_cast<char>('0' + n % 10);
            out[2] = ' ';
            out += 3;
        }
    };
    writeFields(bankers);
    *out++ = '-';
    writeFields(drags);
    return std::string(text, out);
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

// Every banker set's rank among the sets of its size, in the order of BankerSets, by mask.
// Sets of different sizes never share a mask, so one table serves the three banker counts.
const std::vector<std::uint16_t>& BankerRanks() {
    static const std::vector<std::uint16_t> ranks = [] {
        std::vector<std::uint16_t> table(1u << kMaxNumber, 0);
        for (const BankerDragForm form :
             {BankerDragForm{1, 0}, BankerDragForm{2, 0}, BankerDragForm{3, 0}}) {
            const auto sets = BankerSets(form);
            for (std::size_t i = 0; i < sets.size(); ++i)
                table[sets[i]] = static_cast<std::uint16_t>(i);
        }
        return table;
    }();
    return ranks;
}

// A row number for every pattern of the drawn drags: its place among the patterns with as many
// numbers, in ascending order of the pattern. The patterns of 5 - d drags over 15 - d places
// are the first C(15 - d, 5 - d) of their size, so one table serves the three banker counts.
const std::vector<std::uint16_t>& RestRows() {
    static const std::vector<std::uint16_t> rows = [] {
        std::vector<std::uint16_t> table(1u << (kMaxNumber - 1), 0);
        std::array<std::uint16_t, kMaxNumber> next{};
        for (std::size_t pattern = 0; pattern < table.size(); ++pattern)
            table[pattern] = next[static_cast<std::size_t>(std::popcount(pattern))]++;
        return table;
    }();
    return rows;
}

}  // namespace

BankerDragCandidates::BankerDragCandidates(BankerDragForm form)
    : form_(form),
      bankerSets_(BankerSets(form)),
      dragPatterns_(RangeSubsetMasks(1, kMaxNumber - form.bankers, form.drags)),
      dragsPerBanker_(dragPatterns_.size()) {
    const int extra = form.drags - (kBallsPerDraw - form.bankers);
    if (extra < 0 || extra > 10) return;  // no draw carries an item
    std::vector<std::uint16_t> dragRank(1u << (kMaxNumber - form.bankers), 0);
    for (std::size_t i = 0; i < dragPatterns_.size(); ++i)
        dragRank[dragPatterns_[i]] = static_cast<std::uint16_t>(i);
    const auto& choices = ChoicesOfTen()[static_cast<std::size_t>(extra)];
    choicesPerRest_ = choices.size();
    const auto rests = RangeSubsetMasks(1, kMaxNumber - form.bankers, kBallsPerDraw - form.bankers);
    ranksOfRest_.resize(rests.size() * choicesPerRest_);
    // Closed, the numbers outside the bankers fill the low 15 - d places: the ten not drawn are
    // the places the drawn drags leave free.
    const auto allPlaces = static_cast<NumberMask>(dragRank.size() - 1);
    for (NumberMask rest : rests) {
        std::uint16_t* row = ranksOfRest_.data() + RestRows()[rest] * choicesPerRest_;
        const PatternExpansion fromOthers(static_cast<NumberMask>(allPlaces & ~rest));
        for (std::size_t k = 0; k < choicesPerRest_; ++k)
            row[k] = dragRank[rest | fromOthers(choices[k])];
        // Ascending, so that the ranks within a range are one stretch of the row.
        std::sort(row, row + choicesPerRest_);
    }
}

BankerDragItem BankerDragCandidates::Item(std::size_t index) const {
    const NumberMask bankers = bankerSets_[index / dragsPerBanker_];
    return {bankers, OpenBankerGaps(dragPatterns_[index % dragsPerBanker_], bankers)};
}

const std::uint16_t* BankerDragCandidates::DragRanksCarried(NumberMask drawn,
                                                            NumberMask bankers) const {
    // Closing the gaps moves every bit on its own: the drawn drags close to one pattern, whose
    // row lists the drag ranks of every choice of the others.
    const NumberMask rest = CloseBankerGaps(static_cast<NumberMask>(drawn & ~bankers), bankers);
    return ranksOfRest_.data() + RestRows()[rest] * choicesPerRest_;
}

void BankerDragCandidates::CarriedBy(NumberMask drawn, std::vector<std::uint32_t>& items) const {
    // A draw carries (B, D) for every d of its numbers as B, with D = its other numbers plus any
    // (t - (5 - d)) of the ten numbers not drawn.
    if (choicesPerRest_ == 0 || NumbersIn(drawn) != 5) return;
    static const std::vector<std::vector<unsigned>> kChoicesOfFive = PatternsByOnes(5);
    const PatternExpansion fromDrawn(drawn);
    for (unsigned choice : kChoicesOfFive[static_cast<std::size_t>(form_.bankers)]) {
        const NumberMask bankers = fromDrawn(choice);
        const std::uint16_t* rank = DragRanksCarried(drawn, bankers);
        const auto base = static_cast<std::uint32_t>(BankerRanks()[bankers] * dragsPerBanker_);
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

BankerDragCandidates::DrawsByBanker BankerDragCandidates::DrawsOfBankerSets(
    std::span<const NumberMask> draws) const {
    static const std::vector<std::vector<unsigned>> kChoicesOfFive = PatternsByOnes(5);
    const auto& choices = kChoicesOfFive[static_cast<std::size_t>(form_.bankers)];
    DrawsByBanker byBanker;
    byBanker.starts.assign(bankerSets_.size() + 1, 0);
    auto forEachBankerSet = [&](auto&& visit) {
        for (std::size_t t = 0; t < draws.size(); ++t) {
            if (NumbersIn(draws[t]) != 5) continue;
            const PatternExpansion fromDrawn(draws[t]);
            for (unsigned choice : choices) visit(BankerRanks()[fromDrawn(choice)], t);
        }
    };
    forEachBankerSet([&](std::size_t rank, std::size_t) { ++byBanker.starts[rank + 1]; });
    for (std::size_t b = 0; b < bankerSets_.size(); ++b)
        byBanker.starts[b + 1] += byBanker.starts[b];
    byBanker.draws.resize(byBanker.starts.back());
    std::vector<std::uint32_t> next(byBanker.starts.begin(), byBanker.starts.end() - 1);
    forEachBankerSet([&](std::size_t rank, std::size_t t) {
        byBanker.draws[next[rank]++] = static_cast<std::uint32_t>(t);
    });
    return byBanker;
}

void BankerDragCandidates::OccurrencesOfItems(std::size_t first, std::size_t end,
                                              const DrawsByBanker& byBanker,
                                              std::span<const NumberMask> draws,
                                              std::vector<std::uint32_t>& starts,
                                              std::vector<std::uint32_t>& occurrences) const {
    end = std::min(end, size());
    first = std::min(first, end);
    starts.assign(end - first + 1, 0);
    if (choicesPerRest_ == 0 || first == end) {
        occurrences.clear();
        return;
    }
    // Every draw of a banker set carries choicesPerRest_ of its candidates; those in range
    // are counted, then placed. The draws come ascending, so each list does too.
    auto forEachHit = [&](auto&& hit) {
        for (std::size_t b = first / dragsPerBanker_; b * dragsPerBanker_ < end; ++b) {
            const std::size_t base = b * dragsPerBanker_;
            const std::size_t lo = std::max(first, base) - base;
            const std::size_t hi = std::min(end, base + dragsPerBanker_) - base;
            const std::size_t offset = base - first;
            const bool whole = lo == 0 && hi == dragsPerBanker_;
            for (std::uint32_t i = byBanker.starts[b]; i < byBanker.starts[b + 1]; ++i) {
                const std::uint32_t t = byBanker.draws[i];
                const std::uint16_t* row = DragRanksCarried(draws[t], bankerSets_[b]);
                const std::uint16_t* from = row;
                const std::uint16_t* to = row + choicesPerRest_;
                if (!whole) {
                    from = std::lower_bound(from, to, lo);
                    to = std::lower_bound(from, to, hi);
                }
                for (const std::uint16_t* rank = from; rank != to; ++rank) hit(offset + *rank, t);
            }
        }
    };
    forEachHit([&](std::size_t at, std::uint32_t) { ++starts[at + 1]; });
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    occurrences.resize(starts.back());
    thread_local std::vector<std::uint32_t> next;
    next.assign(starts.begin(), starts.end() - 1);
    forEachHit([&](std::size_t at, std::uint32_t t) { occurrences[next[at]++] = t; });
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

// A form's candidates, made when first asked for (on any thread, once): a form that its cached
// row settles never makes its tables.
class CandidatesOnDemand {
  public:
    explicit CandidatesOnDemand(BankerDragForm shape) : shape_(shape) {}
    const BankerDragCandidates& operator*() const {
        std::call_once(once_, [this] { made_.emplace(shape_); });
        return *made_;
    }
    const BankerDragCandidates* operator->() const { return &**this; }

  private:
    BankerDragForm shape_;
    mutable std::once_flag once_;
    mutable std::optional<BankerDragCandidates> made_;
};

// The draws of every banker set: one table per number of bankers, made when a form first needs
// it and shared by the forms with as many bankers.
class DrawsOfBankersOnDemand {
  public:
    explicit DrawsOfBankersOnDemand(DrawMasks draws) : draws_(std::move(draws)) {}
    const BankerDragCandidates::DrawsByBanker& For(const BankerDragCandidates& candidates,
                                                   int bankers) const {
        const auto at = static_cast<std::size_t>(bankers);
        std::call_once(once_.at(at),
                       [&] { made_[at].emplace(candidates.DrawsOfBankerSets(*draws_)); });
        return *made_[at];
    }

  private:
    DrawMasks draws_;
    mutable std::array<std::once_flag, kBallsPerDraw + 1> once_;
    mutable std::array<std::optional<BankerDragCandidates::DrawsByBanker>, kBallsPerDraw + 1> made_;
};

// The run's walk banker set by banker set: each set's candidates over the draws that hold it.
std::shared_ptr<const ItemGroups> BankerGroups(
    BankerDragForm shape, DrawMasks draws, std::shared_ptr<const CandidatesOnDemand> candidates,
    std::shared_ptr<const DrawsOfBankersOnDemand> byBankers) {
    auto groups = std::make_shared<ItemGroups>();
    groups->groups = static_cast<std::size_t>(Binomial(kMaxNumber, shape.bankers));
    groups->itemsPerGroup =
        static_cast<std::size_t>(Binomial(kMaxNumber - shape.bankers, shape.drags));
    groups->drawsOf = [shape, candidates, byBankers](std::size_t group) {
        const auto& table = byBankers->For(**candidates, shape.bankers);
        const std::uint32_t* first = table.draws.data() + table.starts[group];
        return std::span<const std::uint32_t>(first, table.starts[group + 1] - table.starts[group]);
    };
    groups->carriedRanks = [candidates, draws](std::size_t group, std::size_t draw) {
        return (*candidates)->DragRanksCarriedBy(group, (*draws)[draw]);
    };
    return groups;
}

Form BankerDragFormOf(BankerDragForm shape, DrawMasks draws,
                      std::shared_ptr<const CandidatesOnDemand> candidates,
                      std::shared_ptr<const DrawsOfBankersOnDemand> byBankers) {
    Form form;
    form.name = shape.Name();
    form.itemCount = static_cast<std::size_t>(CandidateCount(shape));
    form.itemText = [candidates](std::size_t item) { return (*candidates)->Item(item).Text(); };
    const std::int64_t count = shape.Count();
    form.comboCount = [count](std::size_t) { return count; };
    form.carrier.carries = [candidates, draws](std::size_t item, std::size_t draw) {
        return (*candidates)->Item(item).CarriedBy((*draws)[draw]);
    };
    form.carrier.carriedItems = [candidates, draws](std::size_t draw,
                                                    std::vector<std::uint32_t>& items) {
        (*candidates)->CarriedBy((*draws)[draw], items);
    };
    form.carrier.itemGroups = BankerGroups(shape, draws, candidates, std::move(byBankers));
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
    const auto byBankers = std::make_shared<const DrawsOfBankersOnDemand>(draws);
    for (const BankerDragForm& shape : shapes) {
        Form form = BankerDragFormOf(shape, draws,
                                     std::make_shared<const CandidatesOnDemand>(shape), byBankers);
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
    const DrawMasks draws = MasksOf(context.history);
    auto candidates = std::make_shared<const CandidatesOnDemand>(*shape);
    auto byBankers = std::make_shared<const DrawsOfBankersOnDemand>(draws);
    Form form = BankerDragFormOf(*shape, draws, candidates, byBankers);
    // The listing takes the occurrences a block of candidates at a time, from the draws of
    // their banker sets: 胆3拖6 alone has tens of millions.
    form.carrier.occurrencesOfItems = [bankers = shape->bankers, candidates, byBankers, draws](
                                          std::size_t first, std::size_t end,
                                          std::vector<std::uint32_t>& starts,
                                          std::vector<std::uint32_t>& occurrences) {
        const BankerDragCandidates& made = **candidates;
        made.OccurrencesOfItems(first, end, byBankers->For(made, bankers), *draws, starts,
                                occurrences);
    };
    return form;
}

}  // namespace hd
