/*
 * Brings the stored history up to date from the results site, one year's page at a time. Each page
 * is downloaded, reduced to text and searched for periods; the draws found pass through
 * CheckedDraws, and the accepted ones go to the history store before the next year starts. The
 * newest known draw is carried through the loop: it sets the first period to look for and is what
 * a page's first draw is checked against. A failed download, a refused draw, a failed write or a
 * cancel ends the loop.
 */
#include "net/results_update.h"

#include "net/download.h"
#include "net/draw_import.h"
#include "net/results_page.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/refusal.h"

namespace hd {
namespace {

// Wants exactly ten ASCII digits: "0105071114" passes, a text that ended after nine characters
// does not.
bool TwoDigitGroups(std::string_view numbers) {
    if (numbers.size() != 10) return false;
    for (char c : numbers) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The draws of one year's page that pass the hand-entry check, and why the first one that did
// not was refused.
struct YearDraws {
    std::vector<Draw> draws;
    std::optional<Refusal> refused;
};

// Stops at the first draw refused, so the accepted ones are an unbroken run from the first period
// found. A later good draw is not taken, as storing it would leave a gap.
YearDraws CheckedDraws(const std::vector<PageDraw>& found, std::optional<Draw> newest,
                       int thisYear) {
    YearDraws year;
    History last;  // the check only looks at the newest draw
    if (newest) last.draws.push_back(*newest);
    for (const PageDraw& page : found) {
        // Period 2026001 with numbers 0105071114 becomes "2026001 01 05 07 11 14 ", the typed form
        // that CheckManualEntry reads.
        std::string typed = page.period + ' ';
        for (std::size_t i = 0; i < page.numbers.size() && i < 10; i += 2) {
            typed += page.numbers.substr(i, 2) + ' ';
        }
        const std::string shown = typed.substr(8);
        std::string reason;
        if (!TwoDigitGroups(page.numbers)) {
            reason = "号码不是五个两位数字。";
        } else {
            const ManualEntry entry = CheckManualEntry(typed, last, thisYear);
            if (entry.outcome == ManualEntry::Outcome::Accepted) {
                year.draws.push_back(entry.draw);
                // The accepted draw replaces the reference, so the next period is checked against
                // this one and not against the stored history.
                last.draws.assign(1, entry.draw);
                continue;
            }
            reason = RefusalReason(entry);
        }
        year.refused = Refusal{"网页上第" + page.period + "期“" + page.numbers + "”有误：" +
                               reason + "该期及以后各期未取用。"};
        break;
    }
    return year;
}

}  // namespace

// With 2026 as this year, a newest draw of 2024 gives 2024, and an empty history gives 2025.
int FirstYearToFetch(const ResultsUpdateRequest& request) {
    return request.newest ? request.newest->year : request.thisYear - 1;
}

ResultsUpdateOutcome UpdateResultsStore(const ResultsUpdateRequest& request,
                                        const ResultsUpdateProgress& progress) {
    ResultsUpdateOutcome outcome;
    std::optional<Draw> newest = request.newest;
    for (int year = FirstYearToFetch(request); year <= request.thisYear; ++year) {
        DownloadOptions options = request.limits;
        options.cancelled = progress.cancelled;
        if (progress.page) {
            options.progress = [&](std::uint64_t done, std::uint64_t total) {
                progress.page(year, done, total);
            };
        }
        const Download page = 下载网络文件(ResultsPageUrl(request.site, year), options);
        if (page.outcome == DownloadOutcome::Cancelled) {
            outcome.cancelled = true;
            return outcome;
        }
        if (!page.ok()) {
            outcome.problems.push_back(page.message);
            return outcome;
        }
        // With 2025350 as the newest draw, the 2025 page is searched from 351 and the 2026 page
        // from 1.
        const int firstSequence = newest && newest->year == year ? newest->sequence + 1 : 1;
        const auto found = FindPageDraws(ResultsPageText(page.body), year, firstSequence);
        YearDraws checked = CheckedDraws(found, newest, request.thisYear);
        if (found.size() == static_cast<std::size_t>(kDrawsPerYearLimit) && !checked.refused) {
            outcome.problems.push_back(std::to_string(year) + "年一次最多取" +
                                       std::to_string(kDrawsPerYearLimit) +
                                       "期，其余的请再更新一次。");
        }
        if (!checked.draws.empty()) {
            const auto store = files::In(request.appDir, files::kHistoryStore);
            std::error_code ignored;
            std::filesystem::create_directories(store.parent_path(), ignored);
            // Draws another program stored meanwhile are passed over when they are the same.
            const WriteResult written = ChangeDataFolder(request.appDir, [&] {
                return AppendDrawsToStore(store, checked.draws, AlreadyStored::Skip);
            });
            if (!written) {
                outcome.problems.push_back(std::to_string(year) +
                                           "年的开奖数据未能保存，未作任何改动：" + written.error);
                return outcome;
            }
            // Moves on only after the write succeeded, so the next year builds on what is stored.
            newest = checked.draws.back();
            outcome.added.insert(outcome.added.end(), checked.draws.begin(), checked.draws.end());
        }
        // Looked at after the write, so that the good draws before the refused one are kept.
        if (checked.refused) {
            outcome.problems.push_back(std::to_string(year) + "年：" + checked.refused->reason);
            return outcome;
        }
        // A full batch may have left draws on this page; going on to the next year would skip
        // them.
        if (found.size() == static_cast<std::size_t>(kDrawsPerYearLimit)) return outcome;
    }
    return outcome;
}

}  // namespace hd
