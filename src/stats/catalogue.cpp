/*
 * Holds two fixed tables that tie form names to the functions of the form families: one gives the
 * run's steps in order, the other sends a selected text to the function that makes its detail
 * form. Both are built at the first call and handed out by reference, so they last as long as the
 * program. The detail tests overlap and the first that holds wins, so moving a route can change
 * which view a name gets.
 */
#include "stats/catalogue.h"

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
    // Counts characters, not bytes: a Chinese character takes several bytes, so text[position]
    // could land inside one.
    return CharSubstr(text, position, 1);
}

}  // namespace

// The run's order. Each family's forms come in the order its module gives them.
const std::vector<CatalogueStep>& RunCatalogue() {
    // The table holds functions, not forms; each is given the run's context when it is called. A
    // family may fill several steps, as 定位 does with one for one position and one for two.
    static const std::vector<CatalogueStep> steps = {
        {"连号状态", ConsecutiveRunForms},
        {"空区形态", EmptyZoneRunForms},
        {"首位分布", TensRunForms},
        {"跳变分布", JumpResidueRunForms},
        {"三码跳变", JumpPairRunForms},
        {"四码跳变", JumpTripleRunForms},
        {"出号再现", RepeatRunForms},
        {"隔N号出现", GapRunForms},
        {"定位五分出球数", ZoneHitRunForms},
        {"码出", SetHitRunForms},
        {"定位 一位", OneMarkPositionalRunForms},
        {"定位 两位", TwoMarkPositionalRunForms},
        {"胆拖", BankerDragRunForms},
        {"热冷", HotColdRunForms},
        {"位差", DifferenceRunForms},
        {"三分", ThreeWaySplitRunForms},
        {"球值跨度", SpanRunForms},
        {"奇偶分布 质合分布 除三分布", PatternRunForms},
        {"四宫出码", PalaceRunForms},
        {"和除 除p和", SumRemainderRunForms},
        {"分组", WindowRunForms},
    };
    return steps;
}

// The detail view's tests in the order they are tried on the selected text.
const std::vector<DetailRoute>& DetailRoutes() {
    // "定位五分出球数" also contains "定位", so its exact test must stay ahead of the wider one. The
    // lambdas capture nothing, as they have to convert to the plain function pointers of
    // DetailRoute.
    static const std::vector<DetailRoute> routes = {
        {[](std::string_view s) { return s == "定位五分出球数"; }, ZoneHitDetailForm},
        {[](std::string_view s) { return Contains(s, "定位"); }, PositionalSetDetailForm},
        {[](std::string_view s) { return Contains(s, "出号再现"); }, RepeatDetailForm},
        {[](std::string_view s) { return Contains(s, "连号状态"); }, ConsecutiveDetailForm},
        {[](std::string_view s) { return Contains(s, "空区形态"); }, EmptyZoneDetailForm},
        {[](std::string_view s) { return Contains(s, "首位分布"); }, TensDetailForm},
        {[](std::string_view s) { return Contains(s, "四宫出码"); }, NumberGroupDetailForm},
        {[](std::string_view s) { return BeginsWith(s, "热冷"); }, NumberGroupDetailForm},
        {[](std::string_view s) { return CharSubstr(s, 1, 2) == "码出"; }, NumberGroupDetailForm},
        {[](std::string_view s) { return Contains(s, "码出"); }, NumberGroupDetailForm},
        {[](std::string_view s) { return BeginsWith(s, "胆") && CharAt(s, 2) == "拖"; },
         BankerDragDetailForm},
        {[](std::string_view s) { return Contains(s, "号出现"); }, GapDetailForm},
        {[](std::string_view s) { return BeginsWith(s, "球值跨度"); }, ValueDetailForm},
        {[](std::string_view s) {
             return BeginsWith(s, "奇偶分布") || BeginsWith(s, "质合分布") ||
                    BeginsWith(s, "除三分布");
         },
         PatternDetailForm},
        {[](std::string_view s) {
             // Position 3 is the fourth character, so "除" and "和" stand two characters apart, as
             // in "除11和". "除三分布" has "布" there and would not match.
             return BeginsWith(s, "和除") || (BeginsWith(s, "除") && CharAt(s, 3) == "和");
         },
         ValueDetailForm},
        {[](std::string_view s) {
             // The three jump steps of the run, each with its own function there, share one detail
             // form.
             return Contains(s, "跳变分布") || Contains(s, "三码跳变") || Contains(s, "四码跳变");
         },
         JumpDetailForm},
        // Listed after the tests above so that no name they catch changes its view.
        {[](std::string_view s) { return BeginsWith(s, "位差"); }, ValueDetailForm},
        {[](std::string_view s) { return BeginsWith(s, "三分"); }, ThreeWaySplitDetailForm},
    };
    return routes;
}

}  // namespace hd
