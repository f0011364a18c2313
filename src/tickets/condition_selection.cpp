#include "tickets/condition_selection.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "store/text_codec.h"

namespace hd {
namespace {

// A whole field that reads as a decimal number (sign, digits, optional fraction).
std::optional<double> AsNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Sort key of one cell. Numbers come before texts so that the order stays a strict weak
// ordering even when a column mixes both; numbers compare by value, texts by their bytes. The
// keys are sorted themselves, with their row, so that a sort of 400,000 rows reads memory in
// order.
struct CellKey {
    bool isText;
    double number;
    const std::string* text;
    std::size_t row;

    bool operator<(const CellKey& o) const {
        if (isText != o.isText) return !isText;
        if (!isText) return number < o.number;
        return *text < *o.text;
    }
};

}  // namespace

const std::string& CellText(const StatisticsRow& row, int column) {
    switch (column) {
        case 0:
            return row.tick;
        case 1:
            return row.formName;
        case 2:
            return row.itemText;
        case 3:
            return row.dueIndex;
        case 4:
            return row.comboCount;
        case 5:
            return row.occurrences;
        case 6:
            return row.currentOmission;
        case 7:
            return row.legend;
        default:
            return row.orderKey;
    }
}

void ToggleTick(StatisticsRow& row) {
    row.tick = row.tick.empty() ? std::string(kTickMark) : "";
}

void PressOnRow(std::vector<StatisticsRow>& rows, SelectionState& state, int row,
                bool withModifier) {
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    if (!withModifier) {
        state.anchorRow = row;
        return;
    }
    const int from = std::max(state.anchorRow, 1);
    for (int r = from; r <= row; ++r) rows[r - 1].tick = std::string(kTickMark);
}

void TickAll(std::vector<StatisticsRow>& rows) {
    for (auto& row : rows) row.tick = std::string(kTickMark);
}

void InvertTicks(std::vector<StatisticsRow>& rows) {
    for (auto& row : rows) ToggleTick(row);
}

std::string RemoveUnticked(std::vector<StatisticsRow>& rows, std::string_view statusText) {
    std::erase_if(rows, [](const StatisticsRow& r) { return !IsTicked(r); });
    if (rows.empty()) rows.emplace_back();
    const std::size_t blank = statusText.find(' ');
    std::string status(blank == std::string_view::npos ? std::string_view()
                                                       : statusText.substr(0, blank + 1));
    const std::size_t count = rows.front().formName.empty() ? 0 : rows.size();
    status += "共有" + std::to_string(count) + "个组合形态";
    return status;
}

std::vector<std::size_t> SortRows(std::vector<StatisticsRow>& rows, int column, bool ascending) {
    const int keyColumn = column == 1 ? 8 : column;
    std::vector<CellKey> keys;
    keys.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& text = CellText(rows[r], keyColumn);
        const auto number = AsNumber(text);
        keys.push_back({!number.has_value(), number.value_or(0), &text, r});
    }
    std::stable_sort(keys.begin(), keys.end(), [ascending](const CellKey& a, const CellKey& b) {
        return ascending ? a < b : b < a;
    });
    // Rows move into place along the permutation's cycles: no second copy of the rows.
    std::vector<bool> placed(rows.size(), false);
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (placed[start]) continue;
        StatisticsRow held = std::move(rows[start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = keys[at].row;
            if (from == start) break;
            rows[at] = std::move(rows[from]);
            at = from;
        }
        rows[at] = std::move(held);
    }
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const CellKey& key : keys) order.push_back(key.row);
    return order;
}

bool LoadsIntoBallPanel(std::string_view formName) {
    if (formName.find("胆") != std::string_view::npos) return true;
    for (char n = '0'; n <= '5'; ++n) {
        if (formName.ends_with(std::string{n, '-', n})) return true;
    }
    return false;
}

BallPanelState BallPanelFromRow(const BallPanelState& panel, std::string_view formName,
                                std::string_view itemText) {
    // A number belongs to a list when its two digits occur in it (every number is followed by a
    // blank, so no two neighbours can form another number).
    const auto has = [](std::string_view list, const std::string& number) {
        return !number.empty() && list.find(number) != std::string_view::npos;
    };
    std::string_view bankers;
    std::string_view drags = "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 ";
    std::string_view excluded;
    if (formName.find("胆") != std::string_view::npos) {
        // Without a "-" there are no bankers: the whole item is the drag list.
        const auto dash = itemText.find('-');
        if (dash == std::string_view::npos) {
            drags = itemText;
        } else {
            bankers = itemText.substr(0, dash);
            drags = itemText.substr(dash + 1);
        }
    } else {
        // The hit range "lo-hi" closes the name; a character that is no digit reads as 0.
        const auto digitAt = [&](std::size_t fromEnd) {
            const std::size_t count = CharCount(formName);
            if (count < fromEnd) return 0;
            const std::string c = CharSubstr(formName, count - fromEnd, 1);
            return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
        };
        const int lo = digitAt(3);
        const int hi = digitAt(1);
        const int size = static_cast<int>(CharCount(itemText) / 3);
        if (lo != 0 || hi != 0) {
            if (lo == size && hi == size) {
                bankers = itemText;
            } else {
                drags = itemText;
            }
        } else {
            excluded = itemText;
        }
    }
    BallPanelState loaded = panel;
    for (int p = 0; p < kBallPositions; ++p) {
        const std::string& number = panel.numbers[p];
        if (has(bankers, number)) {
            loaded.states[p] = BallState::Banker;
        } else if (has(excluded, number) || !has(drags, number)) {
            loaded.states[p] = BallState::Unselected;
        } else {
            loaded.states[p] = BallState::Drag;
        }
    }
    return loaded;
}

std::vector<std::size_t> SortByHeader(std::vector<StatisticsRow>& rows, SelectionState& state,
                                      int column) {
    auto order = SortRows(rows, column, state.nextSortAscending);
    state.nextSortAscending = !state.nextSortAscending;
    return order;
}

}  // namespace hd
