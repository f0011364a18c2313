#include "ui/statistics_model.h"

#include "ui/look.h"

namespace hd::ui {
namespace {

// Back colour of the data cells per column 0..7, &H00BBGGRR.
constexpr std::uint32_t kColumnBack[] = {0x00FFFFFF, 0x00DCE8FC, 0x004968FC, 0x00ABFAA7,
                                         0x00FEE6DE, 0x00C0FFFF, 0x00EDFEED, 0x00B4D7FA};
constexpr std::uint32_t kTickText = 0x000000FF;
constexpr std::uint32_t kItemText = 0x0000FFFF;

const char* const kHeaders[] = {"选",       "组合形态", "组合项目",       "欲出概率", "所需注数",
                                "出现次数", "当前遗漏", "出  现  图  例", ""};

}  // namespace

void StatisticsModel::SetRows(std::vector<SavedGridRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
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
            return QString::fromStdString(rows_[static_cast<std::size_t>(index.row())][column]);
        case Qt::TextAlignmentRole:
            if (column == TickColumn) return int(Qt::AlignCenter);
            if (column == FormColumn || column == ItemColumn)
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return column < OrderKeyColumn ? QVariant(ColorFromBgr(kColumnBack[column]))
                                           : QVariant();
        case Qt::ForegroundRole:
            if (column == TickColumn) return ColorFromBgr(kTickText);
            if (column == ItemColumn) return ColorFromBgr(kItemText);
            return {};
        case Qt::FontRole:
            if (column == TickColumn || column == ItemColumn) return HeiTi(10, true);
            return {};
        default:
            return {};
    }
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole) return QString::fromUtf8(kHeaders[section]);
    return {};
}

}  // namespace hd::ui
