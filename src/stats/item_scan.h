// The per-item statistics every form shares: the backward scan that stops at the N-th
// occurrence, the OmissionScore, the appearance legend, and the carriers most forms use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "stats/form.h"

namespace hd {

// What the scan of one item found.
struct ItemStanding {
    std::int64_t omissionScore = 0;    // the sum of the item's last N omissions
    std::int64_t currentOmission = 0;  // draws after its latest occurrence (all draws if none)
    bool occurred = false;
};

// The count behind the scans of one item at a time: fed the draws that carry it, newest first, it
// settles the item's standing at the N-th one. With fewer than N (always, when N <= 0) the
// score is the number of draws that do not carry the item.
class NewestFirstCount {
  public:
    NewestFirstCount(std::size_t drawCount, long long window)
        : total_(static_cast<std::int64_t>(drawCount)), window_(window) {
        standing_.currentOmission = total_;
    }

    // False once this draw, the N-th, has settled the standing: the rest need not be fed.
    bool Add(std::size_t draw) {
        const auto after = total_ - 1 - static_cast<std::int64_t>(draw);
        if (++seen_ == 1) {
            standing_.occurred = true;
            standing_.currentOmission = after;
        }
        if (seen_ != window_) return true;
        standing_.omissionScore = after - (window_ - 1);
        settled_ = true;
        return false;
    }

    ItemStanding Standing() const {
        ItemStanding standing = standing_;
        if (!settled_) standing.omissionScore = total_ - seen_;
        return standing;
    }

  private:
    std::int64_t total_;
    long long window_;
    long long seen_ = 0;
    bool settled_ = false;
    ItemStanding standing_;
};

// The scan of one item over draws drawCount-1 down to firstDraw, stopping at the N-th
// occurrence.
template <class CarriesDraw>
ItemStanding ScanItem(CarriesDraw&& carries, std::size_t drawCount, std::size_t firstDraw,
                      long long window) {
    NewestFirstCount count(drawCount, window);
    for (std::size_t t = drawCount; t-- > firstDraw;) {
        if (carries(t) && !count.Add(t)) break;
    }
    return count.Standing();
}

// Every item's standing handed to `visit` in item order, without a list of them; stops when
// `visit` returns false (scanning item by item, later items are then not scanned at all). Uses
// the form's one-pass carrier when it has one.
using StandingVisitor = std::function<bool(std::size_t item, const ItemStanding& standing)>;
void VisitStandings(const Form& form, std::size_t drawCount, long long window,
                    const StandingVisitor& visit);
// The same as a list.
std::vector<ItemStanding> ScanItems(const Form& form, std::size_t drawCount, long long window);

// The draws (ascending) that carry an item, from the form's first scanned draw on.
std::vector<std::uint32_t> OccurrencesOf(const Form& form, std::size_t item, std::size_t drawCount);
// The same appended to `draws`, so that a caller listing many items reuses one buffer.
void AppendOccurrences(const Form& form, std::size_t item, std::size_t drawCount,
                       std::vector<std::uint32_t>& draws);

// The occurrences of every item, one list after the other: a form of 400,000 items needs no
// list of its own per item.
struct OccurrenceTable {
    std::vector<std::size_t> starts;  // item i's draws are draws[starts[i] .. starts[i + 1])
    // Ascending within each item. Tens of megabytes for the largest forms, every place written
    // once: made without clearing it first.
    std::unique_ptr<std::uint32_t[]> draws;
    std::span<const std::uint32_t> Of(std::size_t item) const {
        return {draws.get() + starts[item], draws.get() + starts[item + 1]};
    }
    std::span<const std::uint32_t> All() const {
        return {draws.get(), starts.empty() ? 0 : starts.back()};
    }
};
// Needs a one-pass carrier (carriedItems): two walks over the draws, one to count and one to
// fill, each shared out among the threads (0: one per core).
OccurrenceTable OccurrenceTableOf(const Form& form, std::size_t drawCount, unsigned threads = 1);
// The occurrences of every item at once (one walk when the form has a one-pass carrier).
std::vector<std::vector<std::uint32_t>> OccurrencesOfAll(const Form& form, std::size_t drawCount);

// The legend and what it says: omission runs oldest first joined by "★", an empty text for a
// run of length 0.
struct Legend {
    std::string text;
    std::int64_t occurrences = 0;
    std::int64_t currentOmission = 0;
};
Legend BuildLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount);
// What that legend says (its text left empty), without writing it.
Legend LegendFigures(std::span<const std::uint32_t> occurrences, std::size_t drawCount);
// The same with the text appended to `text` (the returned legend's own text left empty).
Legend AppendLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount,
                    std::string& text);
// The same text written at `out`, which has room for LegendBound(occurrences.size()) chars;
// returns the end of what was written. For writers that keep their own buffers.
std::size_t LegendBound(std::size_t occurrences);
char* WriteLegend(std::span<const std::uint32_t> occurrences, std::size_t drawCount, char* out);

// The row of one item (the order key left empty): the form's or the item's own row name, the
// item's text and count, the due index given, and what the legend says.
StatisticsRow ItemRow(const Form& form, std::size_t item, Legend legend, std::int64_t dueIndex);

// The sum of the last N omission runs (all of them when N < 0, none when N == 0).
std::int64_t OmissionScoreOf(std::span<const std::uint32_t> occurrences, std::size_t drawCount,
                             long long window);

// A carrier for forms in which every draw carries at most one item: itemOfDraw[t] is that
// item, or -1 for none.
Carrier PartitionCarrier(std::shared_ptr<const std::vector<std::int8_t>> itemOfDraw);
// The same for a draw whose item is itemOfClass[classOfDraw[t]] (-1 for none).
Carrier ClassPartitionCarrier(std::shared_ptr<const std::vector<std::uint8_t>> classOfDraw,
                              std::shared_ptr<const std::array<std::int8_t, 256>> itemOfClass);

}  // namespace hd
