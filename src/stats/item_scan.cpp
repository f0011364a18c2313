#include "stats/item_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "stats/parallel.h"

namespace hd {

namespace {

// The one-pass scan: walk the draws newest first once, keeping a running scan per item.
// Partition forms: the same walk over a plain array of items. `itemOf(t)` is the item of draw t.
template <class ItemOf>
std::vector<ItemStanding> ScanPartition(const Form& form, std::size_t drawCount, long long window,
                                        ItemOf itemOf) {
    const auto total = static_cast<std::int64_t>(drawCount);
    std::vector<ItemStanding> standings(form.itemCount);
    std::vector<long long> seen(form.itemCount, 0);
    std::size_t settledCount = 0;
    for (std::size_t t = drawCount; t-- > form.rules.firstScannedDraw;) {
        if (window >= 1 && settledCount == form.itemCount) break;
        const auto item = itemOf(t);
        if (item < 0) continue;
        auto& count = seen[static_cast<std::size_t>(item)];
        if (window >= 1 && count >= window) continue;
        auto& standing = standings[static_cast<std::size_t>(item)];
        const auto after = total - 1 - static_cast<std::int64_t>(t);
        if (++count == 1) {
            standing.occurred = true;
            standing.currentOmission = after;
        }
        if (count == window) {
            standing.omissionScore = after - (window - 1);
            ++settledCount;
        }
    }
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        if (window >= 1 && seen[item] >= window) continue;
        standings[item].omissionScore = total - seen[item];
        if (!standings[item].occurred) standings[item].currentOmission = total;
    }
    return standings;
}

// The counts of a walk over the draws newest first, one per item, stopping at the cap (N), with
// the draws after the newest and after the N-th newest occurrence. Kept from form to form on
// each thread: the largest forms would otherwise fault in megabytes of fresh pages every time.
template <class Count>
struct WalkCounts {
    std::vector<Count> seen;
    std::vector<std::uint32_t> firstAfter;  // read only once seen
    std::vector<std::uint32_t> lastAfter;   // read only once seen N times

    static WalkCounts& OfThisThread(std::size_t items) {
        thread_local WalkCounts counts;
        counts.seen.assign(items, 0);
        counts.firstAfter.resize(items);
        counts.lastAfter.resize(items);
        return counts;
    }
};

// The hot loop's view of the counts, through plain pointers: a store through a one-byte count
// may alias anything, so the compiler would reload every vector's buffer at each item.
template <class Count>
struct CountsInPlace {
    Count* counts;
    std::uint32_t* firsts;
    std::uint32_t* lasts;
    std::uint32_t cap;

    CountsInPlace(WalkCounts<Count>& walk, std::uint32_t cap)
        : counts(walk.seen.data()),
          firsts(walk.firstAfter.data()),
          lasts(walk.lastAfter.data()),
          cap(cap) {}

    // An occurrence `after` draws before the newest; true when it settles the item.
    bool Add(std::size_t item, std::uint32_t after) const {
        Count& count = counts[item];
        if (count >= cap) return false;
        if (count++ == 0) firsts[item] = after;
        if (count != cap) return false;
        lasts[item] = after;
        return true;
    }

    ItemStanding Standing(std::size_t item, std::int64_t total, long long window) const {
        ItemStanding standing;
        standing.occurred = counts[item] > 0;
        standing.currentOmission = standing.occurred ? firsts[item] : total;
        standing.omissionScore = counts[item] == cap
                                     ? lasts[item] - (window - 1)
                                     : total - static_cast<std::int64_t>(counts[item]);
        return standing;
    }
};

// The walk over the draws for all items at once. The count of every item is touched for every
// draw that carries it, so counts are kept apart from the rest and as small as N allows: for
// the usual N a form of 400,000 items keeps its counts in a few hundred kilobytes of cache.
template <class Count>
void VisitByDraw(const Form& form, std::size_t drawCount, long long window, std::uint32_t cap,
                 const StandingVisitor& visit) {
    const auto total = static_cast<std::int64_t>(drawCount);
    const CountsInPlace<Count> counts(WalkCounts<Count>::OfThisThread(form.itemCount), cap);
    std::size_t settledCount = 0;
    std::vector<std::uint32_t> carried;
    for (std::size_t t = drawCount; t-- > form.rules.firstScannedDraw;) {
        if (settledCount == form.itemCount) break;
        carried.clear();
        form.carrier.carriedItems(t, carried);
        const auto after = static_cast<std::uint32_t>(drawCount - 1 - t);
        for (const std::uint32_t item : carried) settledCount += counts.Add(item, after);
    }
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        if (!visit(item, counts.Standing(item, total, window))) return;
    }
}

// The walk group by group (see ItemGroups): the counts of one group's items over the draws of
// that group alone, which stay in the processor's cache.
template <class Count>
void VisitByGroup(const Form& form, std::size_t drawCount, long long window, std::uint32_t cap,
                  const StandingVisitor& visit) {
    const ItemGroups& groups = *form.carrier.itemGroups;
    const auto total = static_cast<std::int64_t>(drawCount);
    const std::size_t size = groups.itemsPerGroup;
    WalkCounts<Count>& walk = WalkCounts<Count>::OfThisThread(size);
    const CountsInPlace<Count> counts(walk, cap);
    for (std::size_t group = 0; group < groups.groups; ++group) {
        std::fill(walk.seen.begin(), walk.seen.end(), Count{0});
        std::size_t settledCount = 0;
        const auto draws = groups.drawsOf(group);
        for (auto draw = draws.rbegin(); draw != draws.rend(); ++draw) {
            if (settledCount == size || *draw < form.rules.firstScannedDraw) break;
            const auto after = static_cast<std::uint32_t>(drawCount - 1 - *draw);
            for (const std::uint16_t rank : groups.carriedRanks(group, *draw))
                settledCount += counts.Add(rank, after);
        }
        for (std::size_t rank = 0; rank < size; ++rank) {
            if (!visit(group * size + rank, counts.Standing(rank, total, window))) return;
        }
    }
}

void VisitByDraw(const Form& form, std::size_t drawCount, long long window,
                 const StandingVisitor& visit) {
    // Counts stop at N. An N beyond the draws is never reached, and with N <= 0 every omission
    // counts: then counts never stop (the cap is out of reach).
    const bool reachable = window >= 1 && static_cast<std::uint64_t>(window) <= drawCount;
    const bool grouped = form.carrier.itemGroups != nullptr;
    if (reachable && window <= UINT8_MAX) {
        const auto cap = static_cast<std::uint32_t>(window);
        if (grouped) return VisitByGroup<std::uint8_t>(form, drawCount, window, cap, visit);
        VisitByDraw<std::uint8_t>(form, drawCount, window, cap, visit);
    } else {
        const auto cap = reachable ? static_cast<std::uint32_t>(window) : UINT32_MAX;
        if (grouped) return VisitByGroup<std::uint32_t>(form, drawCount, window, cap, visit);
        VisitByDraw<std::uint32_t>(form, drawCount, window, cap, visit);
    }
}

// ScanItem through the carrier's occurrencesOf, a block of draws at a time from the newest
// back: carriers that test draws in a tight loop do a block for less than a call per draw. The
// blocks start small, as a frequent item is settled within a few draws, and grow.
ItemStanding ScanItemByBlocks(const Form& form, std::size_t item, std::size_t drawCount,
                              long long window, std::vector<std::uint32_t>& found) {
    NewestFirstCount count(drawCount, window);
    const std::size_t first = std::min(form.rules.firstScannedDraw, drawCount);
    std::size_t block = 32;
    for (std::size_t to = drawCount; to > first; block = std::min<std::size_t>(block * 2, 4096)) {
        const std::size_t from = to - std::min(block, to - first);
        found.clear();
        form.carrier.occurrencesOf(item, from, to, found);
        for (auto draw = found.rbegin(); draw != found.rend(); ++draw) {
            if (!count.Add(*draw)) return count.Standing();
        }
        to = from;
    }
    return count.Standing();
}

}  // namespace

void VisitStandings(const Form& form, std::size_t drawCount, long long window,
                    const StandingVisitor& visit) {
    const auto& carrier = form.carrier;
    if (carrier.itemOfDraw || carrier.classOfDraw) {
        std::vector<ItemStanding> standings;
        if (carrier.itemOfDraw) {
            const std::int8_t* items = carrier.itemOfDraw->data();
            standings =
                ScanPartition(form, drawCount, window, [items](std::size_t t) { return items[t]; });
        } else {
            const std::uint8_t* classes = carrier.classOfDraw->data();
            const auto& itemOf = *carrier.itemOfClass;
            standings = ScanPartition(form, drawCount, window, [classes, &itemOf](std::size_t t) {
                return itemOf[classes[t]];
            });
        }
        for (std::size_t item = 0; item < standings.size(); ++item) {
            if (!visit(item, standings[item])) return;
        }
        return;
    }
    if (form.carrier.carriedItems) return VisitByDraw(form, drawCount, window, visit);
    if (form.carrier.occurrencesOf) {
        thread_local std::vector<std::uint32_t> found;
        for (std::size_t item = 0; item < form.itemCount; ++item) {
            if (!visit(item, ScanItemByBlocks(form, item, drawCount, window, found))) return;
        }
        return;
    }
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        const auto standing =
            ScanItem([&](std::size_t draw) { return form.carrier.carries(item, draw); }, drawCount,
                     form.rules.firstScannedDraw, window);
        if (!visit(item, standing)) return;
    }
}

std::vector<ItemStanding> ScanItems(const Form& form, std::size_t drawCount, long long window) {
    std::vector<ItemStanding> standings;
    standings.reserve(form.itemCount);
    VisitStandings(form, drawCount, window, [&](std::size_t, const ItemStanding& standing) {
        standings.push_back(standing);
        return true;
    });
    return standings;
}

void AppendOccurrences(const Form& form, std::size_t item, std::size_t drawCount,
                       std::vector<std::uint32_t>& draws) {
    const std::size_t from = std::min(form.rules.firstScannedDraw, drawCount);
    if (form.carrier.itemOfDraw) {
        const auto& itemOf = *form.carrier.itemOfDraw;
        for (std::size_t t = from; t < drawCount; ++t) {
            if (itemOf[t] == static_cast<std::int8_t>(item)) {
                draws.push_back(static_cast<std::uint32_t>(t));
            }
        }
        return;
    }
    if (form.carrier.classOfDraw) {
        const auto& classOf = *form.carrier.classOfDraw;
        const auto& itemOf = *form.carrier.itemOfClass;
        for (std::size_t t = from; t < drawCount; ++t) {
            if (itemOf[classOf[t]] == static_cast<std::int8_t>(item)) {
                draws.push_back(static_cast<std::uint32_t>(t));
            }
        }
        return;
    }
    if (form.carrier.occurrencesOf) {
        form.carrier.occurrencesOf(item, from, drawCount, draws);
        return;
    }
    if (form.carrier.itemGroups) {
        // Only the draws of the item's group can carry it.
        const ItemGroups& groups = *form.carrier.itemGroups;
        const std::size_t group = item / groups.itemsPerGroup;
        const auto rank = static_cast<std::uint16_t>(item % groups.itemsPerGroup);
        for (const std::uint32_t t : groups.drawsOf(group)) {
            if (t < from || t >= drawCount) continue;
            const auto ranks = groups.carriedRanks(group, t);
            if (std::binary_search(ranks.begin(), ranks.end(), rank)) draws.push_back(t);
        }
        return;
    }
    for (std::size_t t = from; t < drawCount; ++t) {
        if (form.carrier.carries(item, t)) draws.push_back(static_cast<std::uint32_t>(t));
    }
}

std::vector<std::uint32_t> OccurrencesOf(const Form& form, std::size_t item,
                                         std::size_t drawCount) {
    std::vector<std::uint32_t> occurrences;
    AppendOccurrences(form, item, drawCount, occurrences);
    return occurrences;
}

OccurrenceTable OccurrenceTableOf(const Form& form, std::size_t drawCount, unsigned threads) {
    const std::size_t first = std::min(form.rules.firstScannedDraw, drawCount);
    // The draws are cut into one stretch per thread, oldest first; each stretch counts and then
    // places its own occurrences, after those of the stretches before it.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr std::size_t kDrawsPerStretch = 1024;
    const std::size_t stretches =
        std::clamp<std::size_t>((drawCount - first) / kDrawsPerStretch, 1, threads);
    auto stretchBegin = [&](std::size_t s) { return first + (drawCount - first) * s / stretches; };
    auto walk = [&](std::size_t s, const auto& onItem) {
        std::vector<std::uint32_t> carried;
        for (std::size_t t = stretchBegin(s); t < stretchBegin(s + 1); ++t) {
            carried.clear();
            form.carrier.carriedItems(t, carried);
            for (const auto item : carried) onItem(item, t);
        }
    };

    // First walk: how often each stretch sees each item.
    std::vector<std::vector<std::size_t>> next(stretches,
                                               std::vector<std::size_t>(form.itemCount, 0));
    ParallelFor(stretches, threads, [&](std::size_t s) {
        walk(s, [&](std::uint32_t item, std::size_t) { ++next[s][item]; });
    });
    // Then where each stretch writes its first occurrence of each item.
    OccurrenceTable table;
    table.starts.resize(form.itemCount + 1);
    std::size_t end = 0;
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        table.starts[item] = end;
        for (auto& counts : next) end += std::exchange(counts[item], end);
    }
    table.starts[form.itemCount] = end;
    table.draws = std::make_unique_for_overwrite<std::uint32_t[]>(end);
    ParallelFor(stretches, threads, [&](std::size_t s) {
        walk(s, [&](std::uint32_t item, std::size_t t) {
            table.draws[next[s][item]++] = static_cast<std::uint32_t>(t);
        });
    });
    return table;
}

std::vector<std::vector<std::uint32_t>> OccurrencesOfAll(const Form& form, std::size_t drawCount) {
    std::vector<std::vector<std::uint32_t>> all(form.itemCount);
    if (!form.carrier.carriedItems) {
        for (std::size_t item = 0; item < form.itemCount; ++item) {
            all[item] = OccurrencesOf(form, item, drawCount);
        }
        return all;
    }
    const auto table = OccurrenceTableOf(form, drawCount);
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        const auto draws = table.Of(item);
        all[item].assign(draws.begin(), draws.end());
    }
    return all;
}

namespace {

// Runs below 10,000 are copied from a table, four bytes at once and the pointer moved by the
// run's length: number formatting is most of a legend's cost, and branching on the length
// mispredicts on every other run of a rare item. Writes up to four bytes past the run.
struct ShortRunTexts {
    static constexpr std::uint64_t kCount = 10000;
    std::array<std::array<char, 4>, kCount> digits{};
    std::array<std::uint8_t, kCount> sizes{};
};

const ShortRunTexts& ShortRuns() {
    static const ShortRunTexts texts = [] {
        ShortRunTexts made;
        // A run of length 0 is written as nothing.
        for (std::uint64_t run = 1; run < ShortRunTexts::kCount; ++run) {
            auto& digits = made.digits[run];
            const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), run).ptr;
            made.sizes[run] = static_cast<std::uint8_t>(end - digits.data());
        }
        return made;
    }();
    return texts;
}

char* WriteRun(char* out, std::uint64_t run, const ShortRunTexts& shortRuns) {
    if (run < ShortRunTexts::kCount) {
        std::memcpy(out, shortRuns.digits[run].data(), 4);
        return out + shortRuns.sizes[run];
    }
    return std::to_chars(out, out + 20, run).ptr;
}

}  // namespace

Legend BuildLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount) {
    std::string text;
    Legend legend = AppendLegend(occurrences, drawCount, text);
    legend.text = std::move(text);
    return legend;
}

Legend LegendFigures(std::span<const std::uint32_t> occurrences, std::size_t drawCount) {
    Legend legend;
    legend.occurrences = static_cast<std::int64_t>(occurrences.size());
    const auto newest = occurrences.empty() ? -1 : static_cast<std::int64_t>(occurrences.back());
    legend.currentOmission = static_cast<std::int64_t>(drawCount) - 1 - newest;
    return legend;
}

std::size_t LegendBound(std::size_t occurrences) {
    constexpr std::size_t kLongestRun = 20;  // digits of the largest 64-bit run
    return (occurrences + 1) * (std::string_view("★").size() + kLongestRun);
}

char* WriteLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount, char* out) {
    constexpr std::string_view kStar = "★";
    static_assert(kStar.size() == 3);
    const ShortRunTexts& shortRuns = ShortRuns();
    std::int64_t previous = -1;
    for (const std::uint32_t draw : occurrences) {
        out = WriteRun(out, static_cast<std::uint64_t>(draw - previous - 1), shortRuns);
        // Byte by byte: a copy call per star costs more than the star.
        out[0] = kStar[0];
        out[1] = kStar[1];
        out[2] = kStar[2];
        out += 3;
        previous = draw;
    }
    return WriteRun(
        out, static_cast<std::uint64_t>(LegendFigures(occurrences, drawCount).currentOmission),
        shortRuns);
}

Legend AppendLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount,
                    std::string& text) {
    // Written once into a scratch buffer of this thread, sized for the longest runs, then
    // copied out at its real length: rows of the detail view are made by the hundred thousand.
    thread_local std::vector<char> scratch;
    const std::size_t bound = LegendBound(occurrences.size());
    if (scratch.size() < bound) scratch.resize(bound);
    text.append(scratch.data(), WriteLegend(occurrences, drawCount, scratch.data()));
    return LegendFigures(occurrences, drawCount);
}

StatisticsRow ItemRow(const Form& form, std::size_t item, Legend legend, std::int64_t dueIndex) {
    StatisticsRow row;
    row.formName = form.rowName ? form.rowName(item) : form.name;
    row.itemText = form.itemText(item);
    row.dueIndex = std::to_string(dueIndex);
    row.comboCount = std::to_string(form.comboCount(item));
    row.occurrences = std::to_string(legend.occurrences);
    row.currentOmission = std::to_string(legend.currentOmission);
    row.legend = std::move(legend.text);
    return row;
}

std::int64_t OmissionScoreOf(std::span<const std::uint32_t> occurrences, std::size_t drawCount,
                             long long window) {
    const auto total = static_cast<std::int64_t>(drawCount);
    const auto count = static_cast<long long>(occurrences.size());
    if (window == 0) return 0;
    // N runs reach back to just after the N-th most recent occurrence; with fewer occurrences
    // than that, every run counts.
    if (window < 0 || window > count) return total - count;
    const auto from = occurrences[static_cast<std::size_t>(count - window)];
    return total - 1 - static_cast<std::int64_t>(from) - (window - 1);
}

Carrier PartitionCarrier(std::shared_ptr<const std::vector<std::int8_t>> itemOfDraw) {
    Carrier carrier;
    carrier.itemOfDraw = itemOfDraw;
    carrier.carries = [itemOfDraw](std::size_t item, std::size_t draw) {
        return (*itemOfDraw)[draw] == static_cast<std::int8_t>(item);
    };
    carrier.carriedItems = [itemOfDraw](std::size_t draw, std::vector<std::uint32_t>& items) {
        const auto item = (*itemOfDraw)[draw];
        if (item >= 0) items.push_back(static_cast<std::uint32_t>(item));
    };
    return carrier;
}

Carrier ClassPartitionCarrier(std::shared_ptr<const std::vector<std::uint8_t>> classOfDraw,
                              std::shared_ptr<const std::array<std::int8_t, 256>> itemOfClass) {
    Carrier carrier;
    carrier.classOfDraw = classOfDraw;
    carrier.itemOfClass = itemOfClass;
    carrier.carries = [classOfDraw, itemOfClass](std::size_t item, std::size_t draw) {
        return (*itemOfClass)[(*classOfDraw)[draw]] == static_cast<std::int8_t>(item);
    };
    carrier.carriedItems = [classOfDraw, itemOfClass](std::size_t draw,
                                                      std::vector<std::uint32_t>& items) {
        const auto item = (*itemOfClass)[(*classOfDraw)[draw]];
        if (item >= 0) items.push_back(static_cast<std::uint32_t>(item));
    };
    return carrier;
}

}  // namespace hd
