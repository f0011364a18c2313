/*
 * Serves the statistics rows to a view and leaves ticking, sorting and removal to functions in hd,
 * adding the signals that tell the view what changed. The marks in hits_ run parallel to rows_:
 * they are either empty or one per row, so whatever drops, inserts or reorders rows must do the
 * same to them. Row arguments count from 1, while model indexes and vector positions count from 0.
 */
#include "ui/statistics_model.h"

#include <algorithm>

#include "ui/look.h"

namespace hd::ui {
namespace {

// Back colour of the data cells per column 0..7, &H00BBGGRR.
constexpr std::uint32_t kColumnBack[] = {0x00FFFFFF, 0x00DCE8FC, 0x004968FC, 0x00ABFAA7,
                                         0x00FEE6DE, 0x00C0FFFF, 0x00EDFEED, 0x00B4D7FA};
// The cells of the row whose trend chart is open.
constexpr std::uint32_t kChartRowBack = 0x0000FF00;   // form and legend
constexpr std::uint32_t kChartItemBack = 0x00FF0000;  // item
constexpr std::uint32_t kVerifiedHit = 0x0000FFFF;    // column 0 of a row 验证组合 found
constexpr std::uint32_t kTickText = 0x000000FF;
constexpr std::uint32_t kItemText = 0x0000FFFF;

const char* const kHeaders[] = {"选",       "组合形态", "组合项目",       "欲出概率", "所需注数",
                                "出现次数", "当前遗漏", "出  现  图  例", ""};

}  // namespace

StatisticsModel::StatisticsModel(QObject* parent)
    : QAbstractTableModel(parent), boldFont_(HeiTi(10, true)) {}

void StatisticsModel::SetRows(std::vector<StatisticsRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Marks belong to rows by position, so old ones would land on unrelated new rows.
    hits_.clear();
    endResetModel();
    // Sent after the reset has ended, so a directly connected slot that queries the model gets the
    // new rows.
    emit rowsReplaced();
}

void StatisticsModel::SetFormRows(std::vector<StatisticsRow> rows) {
    const std::size_t kept = std::min(rows.size(), rows_.size());
    // Keys carry over by position: with 10 old rows and 12 new ones, the last two keep the keys
    // they came with. Moving them out is fine because SetRows replaces rows_ next.
    for (std::size_t r = 0; r < kept; ++r) rows[r].orderKey = std::move(rows_[r].orderKey);
    SetRows(std::move(rows));
}

void StatisticsModel::SetSavedRows(const std::vector<SavedGridRow>& rows) {
    std::vector<StatisticsRow> converted;
    converted.reserve(rows.size());
    for (const SavedGridRow& row : rows) {
        converted.push_back(StatisticsRow::FromFields({row.begin(), row.end()}));
    }
    SetRows(std::move(converted));
}

std::vector<SavedGridRow> StatisticsModel::SavedRows() const {
    std::vector<SavedGridRow> saved;
    saved.reserve(rows_.size());
    for (const StatisticsRow& row : rows_) saved.push_back(row.Fields());
    return saved;
}

void StatisticsModel::TicksChanged(int firstRow, int lastRow) {
    // TickAll and InvertTicks pass 1 and 0 for an empty model, which must end here before an index
    // of row -1 is asked for.
    if (firstRow > lastRow) return;
    emit dataChanged(index(firstRow - 1, TickColumn), index(lastRow - 1, TickColumn),
                     {Qt::DisplayRole});
}

void StatisticsModel::Press(int row, bool withModifier) {
    hd::PressOnRow(rows_, selection_, row, withModifier);
    // An anchor below 1 is raised to 1, so the first index stays within the table.
    if (withModifier) TicksChanged(std::max(selection_.anchorRow, 1), row);
}

void StatisticsModel::ToggleTick(int row) {
    if (row < 1 || row > rowCount()) return;
    hd::ToggleTick(rows_[static_cast<std::size_t>(row - 1)]);
    TicksChanged(row, row);
}

void StatisticsModel::TickAll() {
    hd::TickAll(rows_);
    TicksChanged(1, rowCount());
}

void StatisticsModel::InvertTicks() {
    hd::InvertTicks(rows_);
    TicksChanged(1, rowCount());
}

std::string StatisticsModel::RemoveUnticked(std::string_view statusText) {
    beginResetModel();
    // The marks are filtered while rows_ still holds the unticked rows, because the removal below
    // shifts the positions. Ticks yes, no, yes with marks 1, 1, 0 leave marks 1, 0. If nothing is
    // ticked, hits_ ends up empty, which means no row is marked.
    if (!hits_.empty()) {
        std::vector<std::uint8_t> kept;
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (IsTicked(rows_[r])) kept.push_back(hits_[r]);
        }
        hits_ = std::move(kept);
    }
    std::string status = hd::RemoveUnticked(rows_, statusText);
    if (!hits_.empty()) hits_.resize(rows_.size(), 0);  // the blank row that may be left
    endResetModel();
    return status;
}

void StatisticsModel::InsertTopRow(StatisticsRow row) {
    beginInsertRows({}, 0, 0);
    rows_.insert(rows_.begin(), std::move(row));
    // The new row starts unmarked and the other marks move down with their rows; an empty hits_
    // needs no entry.
    if (!hits_.empty()) hits_.insert(hits_.begin(), 0);
    endInsertRows();
}

void StatisticsModel::SetVerified(std::vector<std::uint8_t> hits) {
    hits_ = std::move(hits);
    // A short list is padded with 0 and a long one cut, which keeps one mark per row.
    hits_.resize(rows_.size(), 0);
    if (!rows_.empty()) {
        emit dataChanged(index(0, TickColumn), index(rowCount() - 1, TickColumn),
                         {Qt::BackgroundRole});
    }
}

bool StatisticsModel::IsVerifiedHit(int row) const {
    // With hits_ empty the size test fails before any element is read.
    return row >= 1 && static_cast<std::size_t>(row) <= hits_.size() && hits_[row - 1] != 0;
}

void StatisticsModel::SortByHeader(int column) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const auto order = hd::SortByHeader(rows_, selection_, column);
    if (!hits_.empty()) {
        std::vector<std::uint8_t> sorted(hits_.size());
        // Each entry of order is taken as the earlier position of the row now at i. Order 2, 0, 1
        // turns marks 1, 0, 0 into 0, 1, 0.
        for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = hits_[order[i]];
        hits_ = std::move(sorted);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StatisticsModel::SetChartRow(int row) {
    const int before = chartRow_;
    chartRow_ = row;
    // The row that loses the chart colours needs repainting as much as the one that gains them. A
    // value outside the table, such as 0, colours no row and is skipped.
    for (const int changed : {before, row}) {
        if (changed < 1 || changed > rowCount()) continue;
        emit dataChanged(index(changed - 1, FormColumn), index(changed - 1, LegendColumn),
                         {Qt::BackgroundRole});
    }
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return Q(CellText(rows_[static_cast<std::size_t>(index.row())], column));
        case Qt::TextAlignmentRole:
            if (column == TickColumn) return int(Qt::AlignCenter);
            if (column == FormColumn || column == ItemColumn)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (column == TickColumn && IsVerifiedHit(index.row() + 1)) {
                return ColorFromBgr(kVerifiedHit);
            }
            // Columns not named inside this block fall through to their ordinary colour, even in
            // the chart's row.
            if (index.row() + 1 == chartRow_) {
                if (column == FormColumn || column == LegendColumn)
                    return ColorFromBgr(kChartRowBack);
                if (column == ItemColumn) return ColorFromBgr(kChartItemBack);
            }
            // The test keeps the lookup inside kColumnBack, which has 8 entries, so OrderKeyColumn
            // must not exceed 8.
            return column < OrderKeyColumn ? QVariant(ColorFromBgr(kColumnBack[column]))
                                           : QVariant();
        case Qt::ForegroundRole:
            if (column == TickColumn) return ColorFromBgr(kTickText);
            if (column == ItemColumn) return ColorFromBgr(kItemText);
            return {};
        case Qt::FontRole:
            if (column == TickColumn || column == ItemColumn) return boldFont_;
            return {};
        default:
            return {};
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check guards the kHeaders lookup below; a new column needs an entry there too.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole) return QString::fromUtf8(kHeaders[section]);
    return {};
}

}  // namespace hd::ui
