// The detail view's machinery: the summary of the last run, or every item of one form with the
// statistics the run computes for its best item. The form of a selected name comes from the
// routes given; ShowFormDetail (forms/catalogue.h) gives every family's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/form.h"
#include "stats/statistics_row.h"
#include "store/refusal.h"

namespace hd {

inline constexpr std::string_view kAllFormsEntry = "★全部形态";
inline constexpr std::string_view kZeroWindowDetailMessage =
    "您在参数设置区设置欲出指数分析0期，至少需要1期！";

// The refusal for the window text, tested on the value before rounding (0.4 passes).
std::optional<Refusal> DetailRefusal(std::string_view windowText);

// The form a selected name stands for in one family; nullopt when it is none of its names.
using DetailFormMaker = std::optional<Form> (*)(const RunContext& context,
                                                std::string_view selected);

// One test of the detail view's dispatch. A route without a form function shows no list.
struct DetailRoute {
    bool (*matches)(std::string_view selected);
    DetailFormMaker form = nullptr;
};

// The form the selected text stands for, by the first route whose test holds, named by the
// text; nullopt when no test holds or the matching route has no list for it.
std::optional<Form> DetailFormByRoutes(std::span<const DetailRoute> routes,
                                       const RunContext& context, std::string_view selected);

using DetailProgress = std::function<void(std::size_t rowsDone, std::size_t rowsTotal)>;

// Every item's row, in item order, each handed to `emit` as soon as it is made. Columns 0..7;
// the order key is left empty (the grid keeps what column 8 held).
void ForEachDetailRow(const Form& form, const RunContext& context,
                      const std::function<void(const StatisticsRow&)>& emit,
                      const DetailProgress& progress = {});
// The same rows as text, each the nine fields joined by "|" and ended by LF, handed to `emit` a
// batch of lines at a time in item order: no row is made, for the largest forms' listings.
void ForEachDetailText(const Form& form, const RunContext& context,
                       const std::function<void(std::string_view lines)>& emit,
                       const DetailProgress& progress = {});
std::vector<StatisticsRow> DetailRows(const Form& form, const RunContext& context,
                                      const DetailProgress& progress = {});

// What one click on the form list shows.
struct DetailView {
    enum class Kind {
        Refused,  // `message` says why; nothing changes
        Summary,  // rows of the summary file
        Items,    // rows of one form
        NoList,   // the grid keeps its rows
    };
    Kind kind = Kind::NoList;
    std::string message;
    std::vector<StatisticsRow> rows;
};

// `windowText` is the N typed; the context's window is replaced by its rounded value.
DetailView ShowFormDetailByRoutes(std::span<const DetailRoute> routes, std::string_view selected,
                                  std::string_view windowText, const RunContext& context,
                                  const std::filesystem::path& summaryFile,
                                  const DetailProgress& progress = {});

// "▲当前显示项目：" + selected + " 共" + rows + "条".
std::string DetailStatusText(std::string_view selected, std::size_t rowCount);

}  // namespace hd
