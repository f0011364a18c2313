// 更新数据 without the window: for every year from the newest stored draw's year to this one,
// fetch the year's page from the results site, take the draws that follow the newest stored
// one, check each like a hand-typed draw and store them year by year. What a year gave is on
// disk before the next year's page is fetched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/download.h"
#include "store/history.h"

namespace hd {

struct ResultsUpdateRequest {
    std::filesystem::path appDir;  // the program folder, whose history store is updated
    std::optional<Draw> newest;    // the newest stored draw; none for an empty history
    std::string site;              // as set by the user (see ResultsPageUrl)
    int thisYear = 0;              // today's: the last year fetched; see PlausibleYears
    DownloadOptions limits;        // time and size limits of each page (its callbacks are not used)
};

// An empty history starts with last year's page, so that the first update gives enough draws
// for the statistics without fetching pages far back.
int FirstYearToFetch(const ResultsUpdateRequest& request);

struct ResultsUpdateProgress {
    // The year whose page is being fetched, with the page's bytes so far and its announced
    // size (0 while unknown).
    std::function<void(int year, std::uint64_t done, std::uint64_t total)> page;
    // True stops the update: the year being fetched stores nothing.
    std::function<bool()> cancelled;
};

struct ResultsUpdateOutcome {
    std::vector<Draw> added;            // stored, oldest first, numbers ascending
    std::vector<std::string> problems;  // a failed download, a bad draw, a failed write
    bool cancelled = false;
};

// A year that ends badly (its page could not be fetched, a draw on it is wrong, the store
// could not be written) ends the update there: fetching later years would leave a hole in
// the history that no later update could fill.
ResultsUpdateOutcome UpdateResultsStore(const ResultsUpdateRequest& request,
                                        const ResultsUpdateProgress& progress = {});

}  // namespace hd
