// Forms that classify a draw by a number computed from the numbers at chosen positions: the
// sum remainder (和除N), the sum of remainders (除pp和) and the difference of two positions
// (位差, 球值跨度).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stats/form.h"
#include "store/history.h"

namespace hd {

// One value form: a draw's value indexes the counts; items are the values listed in `values`.
struct ValueForm {
    enum class Kind { SumRemainder, RemainderSum, Difference, Span };
    Kind kind = Kind::SumRemainder;
    int divisor = 0;    // N (10..50) or p (3..15); unused by the differences
    std::string group;  // position digits ("13" for a difference)

    std::string Name() const;  // 和除10●●○○○, 除03和●●○○○, 位差●●○○○, 球值跨度○●○○●
    int ValueOf(const Draw& draw) const { return ValueOf(draw.sorted); }
    int ValueOf(const std::array<std::uint8_t, 5>& sorted) const;
    // Entry v counts the combinations whose value is v (0 beyond the table).
    std::span<const std::int32_t> CountTable() const;  // the table itself, for the program's life
    std::vector<std::int32_t> CountsByValue() const;
    // The item values in order: the run's list (nonzero counts for the sums, 1..14 for 位差,
    // the eleven spans for 球值跨度).
    std::vector<int> RunValues() const;
    // The detail view's list: every remainder 0..N-1 for 和除, otherwise as the run.
    std::vector<int> DetailValues() const;
};

// Run order: 和除 N = 10..50 (first pass), then 除 p = 3..15 (second pass), each by divisor then
// position group.
std::vector<ValueForm> SumRemainderForms();
std::vector<ValueForm> RemainderSumForms();
// The ten pairs 12, 13, ..., 45.
std::vector<ValueForm> DifferenceForms();
std::vector<ValueForm> SpanForms();

std::optional<ValueForm> ValueFormFromName(std::string_view name);

// ---- the families in the run and the detail view --------------------------------------------

// Both 和除 passes: 和除N then 除pp和; a form whose best value never occurred, or whose legend
// repeats an earlier one of its pass, gets no row.
FamilyForms SumRemainderRunForms(const RunContext& context);
FamilyForms DifferenceRunForms(const RunContext& context);  // 位差
FamilyForms SpanRunForms(const RunContext& context);        // 球值跨度
std::optional<Form> ValueDetailForm(const RunContext& context, std::string_view name);

}  // namespace hd
