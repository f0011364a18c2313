#include "stats/detail_view.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "stats/catalogue.h"
#include "stats/item_scan.h"
#include "stats/parallel.h"
#include "store/ini.h"

namespace hd {

namespace {

constexpr std::size_t kMinSummaryLines = 3;
// Items are made in blocks on the worker threads and handed out a batch of blocks at a time,
// in item order.
constexpr std::size_t kItemsPerBlock = 512;
constexpr std::size_t kBlocksPerBatch = 32;

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

StatisticsRow DetailRow(const Form& form, std::size_t item,
                        std::span<const std::uint32_t> occurrences, const RunContext& context) {
    const std::size_t drawCount = context.history.size();
    auto legend = BuildLegend(occurrences, drawCount);
    const auto count = form.comboCount(item);
    const auto due = form.rules.detailShownDue == ShownDue::CountTimesCurrentOmission
                         ? count * legend.currentOmission
                         : count * OmissionScoreOf(occurrences, drawCount, context.window);
    return ItemRow(form, item, std::move(legend), due);
}

// Every item's row, handed to `take` a block at a time in item order; the block is the
// taker's to keep.
void ForEachDetailBlock(const Form& form, const RunContext& context,
                        const std::function<void(std::vector<StatisticsRow>& rows)>& take,
                        const DetailProgress& progress) {
    const std::size_t drawCount = context.history.size();
    // With a one-pass carrier all occurrence lists come from one table; otherwise every item
    // is scanned on its own, on the worker threads.
    std::optional<OccurrenceTable> table;
    if (form.carrier.carriedItems) table = OccurrenceTableOf(form, drawCount);

    const std::size_t blocks = (form.itemCount + kItemsPerBlock - 1) / kItemsPerBlock;
    std::size_t done = 0;
    for (std::size_t firstBlock = 0; firstBlock < blocks; firstBlock += kBlocksPerBatch) {
        const auto batch = std::min(kBlocksPerBatch, blocks - firstBlock);
        std::vector<std::vector<StatisticsRow>> made(batch);
        ParallelFor(batch, context.threads, [&](std::size_t b) {
            const auto begin = (firstBlock + b) * kItemsPerBlock;
            const auto end = std::min(form.itemCount, begin + kItemsPerBlock);
            made[b].reserve(end - begin);
            std::vector<std::uint32_t> occurrences;
            for (auto item = begin; item < end; ++item) {
                if (table) {
                    made[b].push_back(DetailRow(form, item, table->Of(item), context));
                } else {
                    occurrences.clear();
                    AppendOccurrences(form, item, drawCount, occurrences);
                    made[b].push_back(DetailRow(form, item, occurrences, context));
                }
            }
        });
        for (auto& rows : made) {
            done += rows.size();
            take(rows);
        }
        if (progress) progress(done, form.itemCount);
    }
}

}  // namespace

std::optional<std::string> DetailRefusal(std::string_view windowText) {
    if (LeadingNumber(windowText) == 0) return std::string(kZeroWindowDetailMessage);
    return std::nullopt;
}

std::vector<StatisticsRow> SummaryViewRows(std::string_view summaryText) {
    const auto lines = LinesOf(summaryText);
    if (lines.size() < kMinSummaryLines) return {StatisticsRow{}};
    std::vector<StatisticsRow> rows;
    rows.reserve(lines.size());
    for (const auto& line : lines) rows.push_back(SplitRow(line));
    return rows;
}

std::optional<Form> DetailFormFor(const RunContext& context, std::string_view selected) {
    for (const auto& route : DetailRoutes()) {
        if (!route.matches(selected)) continue;
        if (!route.form) return std::nullopt;
        auto form = route.form(context, selected);
        if (form) form->name = std::string(selected);
        return form;
    }
    return std::nullopt;
}

void ForEachDetailRow(const Form& form, const RunContext& context,
                      const std::function<void(const StatisticsRow&)>& emit,
                      const DetailProgress& progress) {
    ForEachDetailBlock(
        form, context,
        [&](std::vector<StatisticsRow>& rows) {
            for (const auto& row : rows) emit(row);
        },
        progress);
}

std::vector<StatisticsRow> DetailRows(const Form& form, const RunContext& context,
                                      const DetailProgress& progress) {
    std::vector<StatisticsRow> rows;
    rows.reserve(form.itemCount);
    ForEachDetailBlock(
        form, context,
        [&](std::vector<StatisticsRow>& block) {
            std::move(block.begin(), block.end(), std::back_inserter(rows));
        },
        progress);
    return rows;
}

DetailView ShowFormDetail(std::string_view selected, std::string_view windowText,
                          const RunContext& context, const std::filesystem::path& summaryFile,
                          const DetailProgress& progress) {
    DetailView view;
    if (auto refusal = DetailRefusal(windowText)) {
        view.kind = DetailView::Kind::Refused;
        view.message = *refusal;
        return view;
    }
    if (selected == kAllFormsEntry) {
        view.kind = DetailView::Kind::Summary;
        view.rows = SummaryViewRows(ReadTextFile(summaryFile));
        return view;
    }
    RunContext rounded = context;
    rounded.window = LeadingInteger(windowText);
    const auto form = DetailFormFor(rounded, selected);
    if (!form) return view;
    view.kind = DetailView::Kind::Items;
    view.rows = DetailRows(*form, rounded, progress);
    return view;
}

std::string DetailStatusText(std::string_view selected, std::size_t rowCount) {
    return "▲当前显示项目：" + std::string(selected) + " 共" + std::to_string(rowCount) + "条";
}

}  // namespace hd
