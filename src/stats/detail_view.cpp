#include "stats/detail_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "stats/item_scan.h"
#include "stats/summary_file.h"
#include "store/ini.h"

namespace hd {

namespace {

// Items are made in blocks on the worker threads while the calling thread hands the finished
// blocks out in item order; the workers run at most kBlocksInFlight blocks ahead of it, each
// block in its own place (its slot) until handed out.
constexpr std::size_t kItemsPerBlock = 2048;
constexpr std::size_t kBlocksInFlight = 4;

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

// A block's lines, written in place: the buffer grows by doubling and is reused from block to
// block, so that legends, most of the text, are written straight into it.
class LineBuffer {
  public:
    // Room for `size` more chars at the end; Written says how many were used.
    char* Room(std::size_t size) {
        if (used_ + size > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        return bytes_.data() + used_;
    }
    void Written(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
    std::string_view Text() const { return {bytes_.data(), used_}; }
    void Clear() { used_ = 0; }

  private:
    std::vector<char> bytes_;
    std::size_t used_ = 0;
};

char* WriteText(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* WriteNumber(char* out, std::int64_t value) {
    return std::to_chars(out, out + 20, value).ptr;
}

// The row of DetailRow as the line AppendJoinedRow gives for it, added to `lines`.
void AppendDetailLine(const Form& form, std::size_t item,
                      std::span<const std::uint32_t> occurrences, const RunContext& context,
                      LineBuffer& lines) {
    std::string ownName;
    std::string_view name = form.name;
    if (form.rowName) name = ownName = form.rowName(item);
    const std::string itemText = form.itemText(item);
    const std::size_t drawCount = context.history.size();
    const Legend figures = LegendFigures(occurrences, drawCount);
    const auto count = form.comboCount(item);
    const auto due = DetailDue(form, count, figures.currentOmission, occurrences, context);
    constexpr std::size_t kFiguresAndBars = 4 * 20 + 9;
    char* out = lines.Room(name.size() + itemText.size() + kFiguresAndBars +
                           LegendBound(occurrences.size()));
    *out++ = '|';  // the empty tick
    out = WriteText(out, name);
    *out++ = '|';
    out = WriteText(out, itemText);
    *out++ = '|';
    out = WriteNumber(out, due);
    *out++ = '|';
    out = WriteNumber(out, count);
    *out++ = '|';
    out = WriteNumber(out, figures.occurrences);
    *out++ = '|';
    out = WriteNumber(out, figures.currentOmission);
    *out++ = '|';
    out = WriteLegend(occurrences, drawCount, out);
    *out++ = '|';  // the empty order key
    *out++ = '\n';
    lines.Written(out);
}

// Blocks 0 .. count - 1 made by `make` on `threads` worker threads (0: one per core) and
// handed to `done` in order on the calling thread, which meanwhile only waits and hands out.
// The first exception of either stops the work and is rethrown here once the workers stopped.
void MakeBlocksInOrder(std::size_t count, unsigned threads,
                       const std::function<void(std::size_t block, std::size_t slot)>& make,
                       const std::function<void(std::size_t block, std::size_t slot)>& done) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::mutex lock;
    std::condition_variable changed;
    std::array<bool, kBlocksInFlight> made{};  // by slot
    std::size_t next = 0;                      // the next block to make
    std::size_t handedOut = 0;
    bool stop = false;
    std::exception_ptr failure;
    auto fail = [&] {
        const std::lock_guard guard(lock);
        if (!failure) failure = std::current_exception();
        stop = true;
        changed.notify_all();
    };
    auto work = [&] {
        for (;;) {
            std::size_t block = 0;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] {
                    return stop || next >= count || next < handedOut + kBlocksInFlight;
                });
                if (stop || next >= count) return;
                block = next++;
            }
            try {
                make(block, block % kBlocksInFlight);
            } catch (...) {
                return fail();
            }
            const std::lock_guard guard(lock);
            made[block % kBlocksInFlight] = true;
            changed.notify_all();
        }
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned w = 0; w < std::min<std::size_t>(threads, count); ++w)
            workers.emplace_back(work);
        while (handedOut < count) {
            const std::size_t slot = handedOut % kBlocksInFlight;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return stop || made[slot]; });
                if (stop) break;
                made[slot] = false;
            }
            try {
                done(handedOut, slot);
            } catch (...) {
                fail();
                break;
            }
            const std::lock_guard guard(lock);
            ++handedOut;
            changed.notify_all();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// Every item handed to `make` with its occurrences and its block's slot, on the worker
// threads; `blockDone` follows each block, in item order, on the calling thread.
void WalkDetailItems(
    const Form& form, const RunContext& context,
    const std::function<void(std::size_t item, std::span<const std::uint32_t> occurrences,
                             std::size_t slot)>& make,
    const std::function<void(std::size_t begin, std::size_t end, std::size_t slot)>& blockDone) {
    const std::size_t drawCount = context.history.size();
    // A form that gives the occurrences of a block of items has them made block by block;
    // with a one-pass carrier all occurrence lists come from one table; otherwise every item
    // is scanned on its own. All on the worker threads.
    const bool byBlock = static_cast<bool>(form.carrier.occurrencesOfItems);
    std::optional<OccurrenceTable> table;
    if (!byBlock && form.carrier.carriedItems)
        table = OccurrenceTableOf(form, drawCount, context.threads);

    const auto blocks = (form.itemCount + kItemsPerBlock - 1) / kItemsPerBlock;
    auto range = [&](std::size_t block) {
        const auto begin = block * kItemsPerBlock;
        return std::pair(begin, std::min(form.itemCount, begin + kItemsPerBlock));
    };
    MakeBlocksInOrder(
        blocks, context.threads,
        [&](std::size_t block, std::size_t slot) {
            const auto [begin, end] = range(block);
            // Kept from block to block on each worker.
            thread_local std::vector<std::uint32_t> occurrences;
            thread_local std::vector<std::uint32_t> starts;
            if (byBlock) {
                form.carrier.occurrencesOfItems(begin, end, starts, occurrences);
                for (auto item = begin; item < end; ++item) {
                    const auto i = item - begin;
                    make(item, {occurrences.data() + starts[i], occurrences.data() + starts[i + 1]},
                         slot);
                }
                return;
            }
            for (auto item = begin; item < end; ++item) {
                if (table) {
                    make(item, table->Of(item), slot);
                } else {
                    occurrences.clear();
                    AppendOccurrences(form, item, drawCount, occurrences);
                    make(item, occurrences, slot);
                }
            }
        },
        [&](std::size_t block, std::size_t slot) {
            const auto [begin, end] = range(block);
            blockDone(begin, end, slot);
        });
}

// Every item's row, made on the worker threads into the place `place` gives for the item and
// its block's slot; `blockDone` follows each block, in item order.
void MakeDetailRows(
    const Form& form, const RunContext& context,
    const std::function<StatisticsRow&(std::size_t item, std::size_t slot)>& place,
    const std::function<void(std::size_t begin, std::size_t end, std::size_t slot)>& blockDone) {
    WalkDetailItems(
        form, context,
        [&](std::size_t item, std::span<const std::uint32_t> occurrences, std::size_t slot) {
            place(item, slot) = DetailRow(form, item, occurrences, context);
        },
        blockDone);
}

}  // namespace

std::optional<Refusal> DetailRefusal(std::string_view windowText) {
    if (LeadingNumber(windowText) == 0) return Refusal{std::string(kZeroWindowDetailMessage)};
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
    // The rows of the blocks in flight, each block in its slot's places.
    std::vector<StatisticsRow> places(std::min(form.itemCount, kBlocksInFlight * kItemsPerBlock));
    auto at = [](std::size_t item, std::size_t slot) {
        return slot * kItemsPerBlock + item % kItemsPerBlock;
    };
    MakeDetailRows(
        form, context,
        [&](std::size_t item, std::size_t slot) -> StatisticsRow& {
            return places[at(item, slot)];
        },
        [&](std::size_t begin, std::size_t end, std::size_t slot) {
            for (auto item = begin; item < end; ++item) emit(places[at(item, slot)]);
            if (progress) progress(end, form.itemCount);
        });
}

void ForEachDetailText(const Form& form, const RunContext& context,
                       const std::function<void(std::string_view lines)>& emit,
                       const DetailProgress& progress) {
    // One buffer of lines per slot, reused from block to block.
    std::array<LineBuffer, kBlocksInFlight> texts;
    WalkDetailItems(
        form, context,
        [&](std::size_t item, std::span<const std::uint32_t> occurrences, std::size_t slot) {
            AppendDetailLine(form, item, occurrences, context, texts[slot]);
        },
        [&](std::size_t, std::size_t end, std::size_t slot) {
            emit(texts[slot].Text());
            texts[slot].Clear();
            if (progress) progress(end, form.itemCount);
        });
}

std::vector<StatisticsRow> DetailRows(const Form& form, const RunContext& context,
                                      const DetailProgress& progress) {
    std::vector<StatisticsRow> rows(form.itemCount);
    MakeDetailRows(
        form, context, [&](std::size_t item, std::size_t) -> StatisticsRow& { return rows[item]; },
        [&](std::size_t, std::size_t end, std::size_t) {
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
        view.message = refusal->reason;
        return view;
    }
    if (selected == kAllFormsEntry) {
        view.kind = DetailView::Kind::Summary;
        view.rows = SummaryViewRows(ReadTextFile(summaryFile, kRowsFileReadLimit));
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
