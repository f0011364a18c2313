/*
 * Joins every form family into one static route table and derives from it the two orders the
 * program works in. The run takes the steps as the entries stand in the table, while the detail
 * view takes the name tests out of the entries and sorts them by place. Moving an entry therefore
 * changes the run order but not which test wins, and changing a place number does the reverse.
 * Both derived lists are copied once, on first use. The last three functions pass those lists to
 * the generic run and detail routines.
 */
#include "forms/catalogue.h"

#include <algorithm>

#include "forms/banker_drag_forms.h"
#include "forms/consecutive_forms.h"
#include "forms/group_forms.h"
#include "forms/jump_forms.h"
#include "forms/positional_forms.h"
#include "forms/sum_span_forms.h"
#include "forms/value_forms.h"
#include "store/text_codec.h"

namespace hd {

namespace {

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}
bool BeginsWith(std::string_view text, std::string_view word) {
    return text.starts_with(word);
}
// The character at a 0-based character position.
std::string CharAt(std::string_view text, std::size_t position) {
    // A Chinese character takes several bytes in the string, so a plain index would land inside
    // one; CharSubstr counts whole characters. In 胆2拖5, position 2 is 拖.
    return CharSubstr(text, position, 1);
}

}  // namespace

// Entries in run order; each family's forms come in the order its module gives them. The
// numbers are the name tests' places in the dispatch. A family without tests of its own has
// its names caught by another entry's test.
const std::vector<FamilyRoute>& Catalogue() {
    using S = std::string_view;
    // The lambdas capture nothing, which lets them convert to the plain function pointers a
    // NameTest holds. The table is built on the first call and lives until the program ends, so
    // the returned reference stays valid.
    static const std::vector<FamilyRoute> routes = {
        {{"连号状态", ConsecutiveRunForms},
         {{4, [](S s) { return Contains(s, "连号状态"); }}},
         ConsecutiveDetailForm},
        {{"空区形态", EmptyZoneRunForms},
         {{5, [](S s) { return Contains(s, "空区形态"); }}},
         EmptyZoneDetailForm},
        {{"首位分布", TensRunForms},
         {{6, [](S s) { return Contains(s, "首位分布"); }}},
         TensDetailForm},
        {{"跳变分布", JumpResidueRunForms},
         {{16,
           [](S s) {
               return Contains(s, "跳变分布") || Contains(s, "三码跳变") || Contains(s, "四码跳变");
           }}},
         JumpDetailForm},
        // Named by 跳变分布's test.
        {{"三码跳变", JumpPairRunForms}, {}, JumpDetailForm},
        {{"四码跳变", JumpTripleRunForms}, {}, JumpDetailForm},
        {{"出号再现", RepeatRunForms},
         {{3, [](S s) { return Contains(s, "出号再现"); }}},
         RepeatDetailForm},
        {{"隔N号出现", GapRunForms},
         {{12, [](S s) { return Contains(s, "号出现"); }}},
         GapDetailForm},
        {{"定位五分出球数", ZoneHitRunForms},
         {{1, [](S s) { return s == "定位五分出球数"; }}},
         ZoneHitDetailForm},
        {{"码出", SetHitRunForms},
         {{9, [](S s) { return CharSubstr(s, 1, 2) == "码出"; }},
          {10, [](S s) { return Contains(s, "码出"); }}},  // 10码出, and 分组's names
         NumberGroupDetailForm},
        {{"定位 一位", OneMarkPositionalRunForms},
         {{2, [](S s) { return Contains(s, "定位"); }}},
         PositionalSetDetailForm},
        // Named by 定位 一位's test.
        {{"定位 两位", TwoMarkPositionalRunForms}, {}, PositionalSetDetailForm},
        {{"胆拖", BankerDragRunForms},
         {{11, [](S s) { return BeginsWith(s, "胆") && CharAt(s, 2) == "拖"; }}},
         BankerDragDetailForm},
        {{"热冷", HotColdRunForms},
         {{8, [](S s) { return BeginsWith(s, "热冷"); }}},
         NumberGroupDetailForm},
        // 位差 and 三分 come last in the dispatch so that no name the tests before them catch
        // changes its view.
        {{"位差", DifferenceRunForms},
         {{17, [](S s) { return BeginsWith(s, "位差"); }}},
         ValueDetailForm},
        {{"三分", ThreeWaySplitRunForms},
         {{18, [](S s) { return BeginsWith(s, "三分"); }}},
         ThreeWaySplitDetailForm},
        {{"球值跨度", SpanRunForms},
         {{13, [](S s) { return BeginsWith(s, "球值跨度"); }}},
         ValueDetailForm},
        {{"奇偶分布 质合分布 除三分布", PatternRunForms},
         {{14,
           [](S s) {
               return BeginsWith(s, "奇偶分布") || BeginsWith(s, "质合分布") ||
                      BeginsWith(s, "除三分布");
           }}},
         PatternDetailForm},
        {{"四宫出码", PalaceRunForms},
         {{7, [](S s) { return Contains(s, "四宫出码"); }}},
         NumberGroupDetailForm},
        {{"和除 除p和", SumRemainderRunForms},
         {{15,
           [](S s) {
               // 除 alone would also hold for 除三分布, so 和 is asked for at character 3 as well; 除三分布
               // has 布 there.
               return BeginsWith(s, "和除") || (BeginsWith(s, "除") && CharAt(s, 3) == "和");
           }}},
         ValueDetailForm},
        // Named by 码出's test at 10.
        {{"分组", WindowRunForms}, {}, NumberGroupDetailForm},
    };
    return routes;
}

const std::vector<RunStep>& RunCatalogue() {
    static const std::vector<RunStep> steps = [] {
        std::vector<RunStep> list;
        // An entry with an empty test list still gives its step, so 三码跳变 and 分组 are run although
        // no test of their own names them.
        for (const auto& route : Catalogue()) list.push_back(route.step);
        return list;
    }();
    return steps;
}

const std::vector<DetailRoute>& DetailDispatch() {
    static const std::vector<DetailRoute> dispatch = [] {
        struct Placed {
            int place;
            DetailRoute route;
        };
        std::vector<Placed> tests;
        for (const auto& family : Catalogue()) {
            // An entry may give no test, one, or several (码出 has two); each becomes a route of its
            // own to the same detail form maker.
            for (const auto& name : family.names)
                tests.push_back({name.place, {name.matches, family.detailForm}});
        }
        // Places need not follow table order, so the tests are sorted here. 定位五分出球数 holds for the
        // tests at 1 and at 2 and must reach 1, or it would be read as a positional set. The sort
        // is stable, so tests sharing a place would keep run order.
        std::stable_sort(tests.begin(), tests.end(),
                         [](const Placed& a, const Placed& b) { return a.place < b.place; });
        std::vector<DetailRoute> routes;
        for (const auto& test : tests) routes.push_back(test.route);
        return routes;
    }();
    return dispatch;
}

RunResult RunStatistics(const RunContext& context, const RunProgress& progress) {
    return RunSteps(RunCatalogue(), context, progress);
}

std::optional<Form> DetailFormFor(const RunContext& context, std::string_view selected) {
    return DetailFormByRoutes(DetailDispatch(), context, selected);
}

DetailView ShowFormDetail(std::string_view selected, std::string_view windowText,
                          const RunContext& context, const std::filesystem::path& summaryFile,
                          const DetailProgress& progress) {
    return ShowFormDetailByRoutes(DetailDispatch(), selected, windowText, context, summaryFile,
                                  progress);
}

}  // namespace hd
