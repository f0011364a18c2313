#include "stats/item_scan.h"

#include <algorithm>

namespace hd {

namespace {

// The one-pass scan: walk the draws newest first once, keeping a running scan per item.
// Partition forms: the same walk over a plain array of items.
std::vector<ItemStanding> ScanPartition(const Form& form, std::size_t drawCount, long long window) {
    const auto total = static_cast<std::int64_t>(drawCount);
    const auto& itemOf = *form.carrier.itemOfDraw;
    std::vector<ItemStanding> standings(form.itemCount);
    std::vector<long long> seen(form.itemCount, 0);
    std::size_t settledCount = 0;
    for (std::size_t t = drawCount; t-- > form.rules.firstScannedDraw;) {
        if (window >= 1 && settledCount == form.itemCount) break;
        const auto item = itemOf[t];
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

std::vector<ItemStanding> ScanItemsByDraw(const Form& form, std::size_t drawCount,
                                          long long window) {
    const auto total = static_cast<std::int64_t>(drawCount);
    std::vector<ItemStanding> standings(form.itemCount);
    std::vector<long long> seen(form.itemCount, 0);
    std::vector<bool> settled(form.itemCount, false);
    std::size_t settledCount = 0;
    std::vector<std::uint32_t> carried;
    for (std::size_t t = drawCount; t-- > form.rules.firstScannedDraw;) {
        if (window >= 1 && settledCount == form.itemCount) break;
        carried.clear();
        form.carrier.carriedItems(t, carried);
        const auto after = total - 1 - static_cast<std::int64_t>(t);
        for (const auto item : carried) {
            if (settled[item]) continue;
            auto& standing = standings[item];
            if (++seen[item] == 1) {
                standing.occurred = true;
                standing.currentOmission = after;
            }
            if (seen[item] == window) {
                standing.omissionScore = after - (window - 1);
                settled[item] = true;
                ++settledCount;
            }
        }
    }
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        if (settled[item]) continue;
        standings[item].omissionScore = total - seen[item];
        if (!standings[item].occurred) standings[item].currentOmission = total;
    }
    return standings;
}

}  // namespace

std::vector<ItemStanding> ScanItems(const Form& form, std::size_t drawCount, long long window) {
    if (form.carrier.itemOfDraw) return ScanPartition(form, drawCount, window);
    if (form.carrier.carriedItems) return ScanItemsByDraw(form, drawCount, window);
    std::vector<ItemStanding> standings;
    standings.reserve(form.itemCount);
    for (std::size_t item = 0; item < form.itemCount; ++item) {
        standings.push_back(
            ScanItem([&](std::size_t draw) { return form.carrier.carries(item, draw); }, drawCount,
                     form.rules.firstScannedDraw, window));
    }
    return standings;
}

std::vector<std::uint32_t> OccurrencesOf(const Form& form, std::size_t item,
                                         std::size_t drawCount) {
    std::vector<std::uint32_t> occurrences;
    if (form.carrier.itemOfDraw) {
        const auto& itemOf = *form.carrier.itemOfDraw;
        for (std::size_t t = form.rules.firstScannedDraw; t < drawCount; ++t) {
            if (itemOf[t] == static_cast<std::int32_t>(item)) {
                occurrences.push_back(static_cast<std::uint32_t>(t));
            }
        }
        return occurrences;
    }
    for (std::size_t t = form.rules.firstScannedDraw; t < drawCount; ++t) {
        if (form.carrier.carries(item, t)) occurrences.push_back(static_cast<std::uint32_t>(t));
    }
    return occurrences;
}

std::vector<std::vector<std::uint32_t>> OccurrencesOfAll(const Form& form, std::size_t drawCount) {
    std::vector<std::vector<std::uint32_t>> all(form.itemCount);
    if (form.carrier.itemOfDraw) {
        const auto& itemOf = *form.carrier.itemOfDraw;
        for (std::size_t t = form.rules.firstScannedDraw; t < drawCount; ++t) {
            if (itemOf[t] >= 0) {
                all[static_cast<std::size_t>(itemOf[t])].push_back(static_cast<std::uint32_t>(t));
            }
        }
        return all;
    }
    if (!form.carrier.carriedItems) {
        for (std::size_t item = 0; item < form.itemCount; ++item) {
            all[item] = OccurrencesOf(form, item, drawCount);
        }
        return all;
    }
    std::vector<std::uint32_t> carried;
    for (std::size_t t = form.rules.firstScannedDraw; t < drawCount; ++t) {
        carried.clear();
        form.carrier.carriedItems(t, carried);
        for (const auto item : carried) all[item].push_back(static_cast<std::uint32_t>(t));
    }
    return all;
}

Legend BuildLegend(const std::vector<std::uint32_t>& occurrences, std::size_t drawCount) {
    Legend legend;
    long long previous = -1;
    auto appendRun = [&](long long length) {
        if (length > 0) legend.text += std::to_string(length);
    };
    for (const auto t : occurrences) {
        appendRun(static_cast<long long>(t) - previous - 1);
        legend.text += "★";
        previous = t;
    }
    legend.currentOmission = static_cast<std::int64_t>(drawCount) - 1 - previous;
    appendRun(legend.currentOmission);
    legend.occurrences = static_cast<std::int64_t>(occurrences.size());
    return legend;
}

StatisticsRow ItemRow(const Form& form, std::size_t item, const Legend& legend,
                      std::int64_t dueIndex) {
    StatisticsRow row;
    row.formName = form.rowName ? form.rowName(item) : form.name;
    row.itemText = form.itemText(item);
    row.dueIndex = std::to_string(dueIndex);
    row.comboCount = std::to_string(form.comboCount(item));
    row.occurrences = std::to_string(legend.occurrences);
    row.currentOmission = std::to_string(legend.currentOmission);
    row.legend = legend.text;
    return row;
}

std::int64_t OmissionScoreOf(const std::vector<std::uint32_t>& occurrences, std::size_t drawCount,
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

Carrier PartitionCarrier(std::shared_ptr<const std::vector<std::int32_t>> itemOfDraw) {
    Carrier carrier;
    carrier.itemOfDraw = itemOfDraw;
    carrier.carries = [itemOfDraw](std::size_t item, std::size_t draw) {
        return (*itemOfDraw)[draw] == static_cast<std::int32_t>(item);
    };
    carrier.carriedItems = [itemOfDraw](std::size_t draw, std::vector<std::uint32_t>& items) {
        const auto item = (*itemOfDraw)[draw];
        if (item >= 0) items.push_back(static_cast<std::uint32_t>(item));
    };
    return carrier;
}

}  // namespace hd
