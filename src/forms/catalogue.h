// The catalogue: every family with its place in the statistics run and in the detail view's
// dispatch, in one route table. The only place that knows every family; the run and the detail
// view over all of them are here too.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "stats/detail_view.h"
#include "stats/form.h"
#include "stats/run.h"
#include "tables/combination_universe.h"

namespace hd {

// A name test of the detail view's dispatch with its place there: tests are tried in ascending
// place and the first that holds wins. The order is what the user sees (a name that several
// tests catch goes to the first), so it is kept exactly as it is.
struct NameTest {
    int place = 0;
    bool (*matches)(std::string_view selected) = nullptr;
};

// One family (or one step of it) of the catalogue.
struct FamilyRoute {
    RunStep step;                 // how it lists its forms for the run, at its place
    std::vector<NameTest> names;  // the dispatch tests that send a name to `detailForm`
    DetailFormMaker detailForm = nullptr;
    // The condition test is not routed here: it reads a row by the shape of its form name, in
    // an order of its own that cuts across the families (tickets/condition_match.h), and calls
    // the families' classifiers from there.
};

// Every family in run order.
const std::vector<FamilyRoute>& Catalogue();
// The run's steps, in run order.
const std::vector<RunStep>& RunCatalogue();
// The detail view's tests, in dispatch order.
const std::vector<DetailRoute>& DetailDispatch();

// The run over every family.
RunResult RunStatistics(const RunContext& context, const RunProgress& progress = {});
// The form a selected name stands for, by the dispatch.
std::optional<Form> DetailFormFor(const RunContext& context, std::string_view selected);
// What one click on the form list shows (see ShowFormDetailByRoutes).
DetailView ShowFormDetail(std::string_view selected, std::string_view windowText,
                          const RunContext& context, const std::filesystem::path& summaryFile,
                          const DetailProgress& progress = {});

}  // namespace hd
