// The order in which the run evaluates the families, and which family lists the items of a
// form name in the detail view. The only place that knows every family.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "stats/form.h"

namespace hd {

// One step of the run: a family (or part of one) with its forms in run order.
struct CatalogueStep {
    std::string_view title;
    FamilyForms (*forms)(const RunContext& context);
};
const std::vector<CatalogueStep>& RunCatalogue();

// One test of the detail view's dispatch; the first route whose test holds wins. A route
// without a form function shows no list.
struct DetailRoute {
    bool (*matches)(std::string_view selected);
    std::optional<Form> (*form)(const RunContext& context, std::string_view selected);
};
const std::vector<DetailRoute>& DetailRoutes();

}  // namespace hd
