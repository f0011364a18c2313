#include "stats/detail_view.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "stats/item_scan.h"
#include "stats/parallel.h"
#include "stats/summary_file.h"
#include "store/ini.h"

namespace hd {

namespace {

// Items are made in blocks on the worker threads and handed out a batch of blocks at a time,
// in item order. Batches start at multiples of kItemsPerBatch.
constexpr std::size_t kItemsPerBlock = 512;
constexpr std::size_t kBlocksPerBatch = 32;
constexpr std::size_t kItemsPerBatch = kItemsPerBlock * kBlocksPerBatch;

// The due index the view shows for an item with this current omission.
std::int64_t DetailDue(const Form& form, std::int64_t count, std::int64_t currentOmission,
                       std::span<const std::uint32_t> occurrences, const RunContext& context) {
    if (form.rules.detailShownDue == ShownDue::CountTimesCurrentOmission)
        return count * currentOmission;
    return count * OmissionScoreOf(occurrences, context.history.size(), context.window);
}

StatisticsRow DetailRow(const Form& form, std::size_t item,
                        std::span<const std::uint32_t> occurrences, const RunContext& context) {
    auto legend = BuildLegend(occurrences, context.history.size());
    const auto count = form.comboCount(item);
    const auto due = DetailDue(form, count, legend.currentOmission, occurrences, context);
    return ItemRow(form, item, std::move(legend), due);
}

void AppendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The row of DetailRow as the line AppendJoinedRow gives for it, appended to `text`.
void AppendDetailLine(const Form& form, std::size_t item,
                      std::span<const std::uint32_t> occurrences, const RunContext& context,
                      std::string& text) {
    text += '|';  // the empty tick
    text += form.rowName ? form.rowName(item) : form.name;
    text += '|';
    text += form.itemText(item);
    text += '|';
    // The legend goes last but says the current omission the due index needs: it is written
    // in place first and the figures are put before it.
    thread_local std::string legendText;
    legendText.clear();
    const Legend legend = AppendLegend(occurrences, context.history.size(), legendText);
    const auto count = form.comboCount(item);
    AppendNumber(text, DetailDue(form, count, legend.currentOmission, occurrences, context));
    text += '|';
    AppendNumber(text, count);
    text += '|';
    AppendNumber(text, legend.occurrences);
    text += '|';
    AppendNumber(text, legend.currentOmission);
    text += '|';
    text += legendText;
    text += "|\n";  // the empty order key
}

// Every item handed to `make` with its occurrences and its block's place in the batch (0 ..
// kBlocksPerBatch - 1), on the worker threads; `batchDone` follows each batch, in item order.
void WalkDetailItems(
    const Form& form, const RunContext& context,
    const std::function<void(std::size_t item, std::span<const std::uint32_t> occurrences,
                             std::size_t block)>& make,
    const std::function<void(std::size_t begin, std::size_t end, std::size_t blocks)>& batchDone) {
    const std::size_t drawCount = context.history.size();
    // With a one-pass carrier all occurrence lists come from one table; otherwise every item
    // is scanned on its own, on the worker threads.
    std::optional<OccurrenceTable> table;
    if (form.carrier.carriedItems) table = OccurrenceTableOf(form, drawCount, context.threads);

    for (std::size_t first = 0; first < form.itemCount; first += kItemsPerBatch) {
        const auto last = std::min(form.itemCount, first + kItemsPerBatch);
        const auto blocks = (last - first + kItemsPerBlock - 1) / kItemsPerBlock;
        ParallelFor(blocks, context.threads, [&](std::size_t b) {
            const auto begin = first + b * kItemsPerBlock;
            const auto end = std::min(last, begin + kItemsPerBlock);
            std::vector<std::uint32_t> occurrences;
            for (auto item = begin; item < end; ++item) {
                if (table) {
                    make(item, table->Of(item), b);
                } else {
                    occurrences.clear();
                    AppendOccurrences(form, item, drawCount, occurrences);
                    make(item, occurrences, b);
                }
            }
        });
        batchDone(first, last, blocks);
    }
}

// Every item's row, made on the worker threads into the place `slot` gives for the item (a
// different place for every item of a batch); `batchDone` follows each batch, in item order.
void MakeDetailRows(const Form& form, const RunContext& context,
                    const std::function<StatisticsRow&(std::size_t item)>& slot,
                    const std::function<void(std::size_t begin, std::size_t end)>& batchDone) {
    WalkDetailItems(
        form, context,
        [&](std::size_t item, std::span<const std::uint32_t> occurrences, std::size_t) {
            slot(item) = DetailRow(form, item, occurrences, context);
        },
        [&](std::size_t begin, std::size_t end, std::size_t) { batchDone(begin, end); });
}

}  // namespace

std::optional<std::string> DetailRefusal(std::string_view windowText) {
    if (LeadingNumber(windowText) == 0) return std::string(kZeroWindowDetailMessage);
    return std::nullopt;
}

std::optional<Form> DetailFormByRoutes(std::span<const DetailRoute> routes,
                                       const RunContext& context, std::string_view selected) {
    for (const auto& route : routes) {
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
    // One batch of rows at a time, in places reused from batch to batch.
    std::vector<StatisticsRow> batch(std::min(form.itemCount, kItemsPerBatch));
    MakeDetailRows(
        form, context,
        [&](std::size_t item) -> StatisticsRow& { return batch[item % kItemsPerBatch]; },
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = 0; i < end - begin; ++i) emit(batch[i]);
            if (progress) progress(end, form.itemCount);
        });
}

void ForEachDetailText(const Form& form, const RunContext& context,
                       const std::function<void(std::string_view lines)>& emit,
                       const DetailProgress& progress) {
    // One text per block, reused from batch to batch.
    std::vector<std::string> texts(kBlocksPerBatch);
    WalkDetailItems(
        form, context,
        [&](std::size_t item, std::span<const std::uint32_t> occurrences, std::size_t block) {
            AppendDetailLine(form, item, occurrences, context, texts[block]);
        },
        [&](std::size_t, std::size_t end, std::size_t blocks) {
            for (std::size_t b = 0; b < blocks; ++b) {
                emit(texts[b]);
                texts[b].clear();
            }
            if (progress) progress(end, form.itemCount);
        });
}

std::vector<StatisticsRow> DetailRows(const Form& form, const RunContext& context,
                                      const DetailProgress& progress) {
    std::vector<StatisticsRow> rows(form.itemCount);
    MakeDetailRows(
        form, context, [&](std::size_t item) -> StatisticsRow& { return rows[item]; },
        [&](std::size_t, std::size_t end) {
            if (progress) progress(end, form.itemCount);
        });
    return rows;
}

DetailView ShowFormDetailByRoutes(std::span<const DetailRoute> routes, std::string_view selected,
                                  std::string_view windowText, const RunContext& context,
                                  const std::filesystem::path& summaryFile,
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
    const auto form = DetailFormByRoutes(routes, rounded, selected);
    if (!form) return view;
    view.kind = DetailView::Kind::Items;
    view.rows = DetailRows(*form, rounded, progress);
    return view;
}

std::string DetailStatusText(std::string_view selected, std::size_t rowCount) {
    return "▲当前显示项目：" + std::string(selected) + " 共" + std::to_string(rowCount) + "条";
}

}  // namespace hd
