/*
 * Presents a History as table rows: a HistoryGrid decides what each cell holds, and the model adds
 * colours, pictures and change signals. The caller appends to the History first and then calls the
 * matching append method. That method compares sizes through GrewBy, which either lets the grid be
 * extended or reloads it whole.
 */
#include "ui/history_model.h"

#include "ui/look.h"

namespace hd::ui {
namespace {

// Colours of the loaded grid, &H00BBGGRR.
constexpr std::uint32_t kMiddleBandBack = 0x00E1FDE6;  // numbers 06..10
constexpr std::uint32_t kOmissionText = 0x00808080;
constexpr std::uint32_t kOmissionBack = 0x00E0E0E0;
constexpr std::uint32_t kNumbersText = 0x000000FF;
constexpr std::uint32_t kEvenPeriodBack = 0x00C0FFC0;
constexpr std::uint32_t kEvenNumbersBack = 0x00CED1FF;
constexpr std::uint32_t kHandEnteredBack = 0x0000FFFF;
constexpr std::uint32_t kUpdateAddedBack = 0x0000FFFF;

bool InMiddleBand(int column) {
    // Number n sits in column n + 1, so columns 7 to 11 are numbers 06 to 10.
    return column >= 7 && column <= 11;
}

}  // namespace

// Only a reference to the History is kept, so it must outlive the model.
HistoryModel::HistoryModel(const History& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history) {
    grid_.Load(history_);
}

void HistoryModel::SetPictures(const QPixmap& middle, const QPixmap& other) {
    middlePicture_ = middle;
    otherPicture_ = other;
}

void HistoryModel::Reload() {
    beginResetModel();
    grid_.Load(history_);
    endResetModel();
}

template <typename AddOne>
void HistoryModel::AppendRows(std::size_t count, AddOne addOne) {
    if (count == 0) return;
    // The blank row changes on its own: rows being inserted leave the rows around them as
    // they were.
    if (grid_.IsBlankRow(0)) {
        // The first draw takes over the blank row, so the row count stays 1 and a data change is
        // enough. Three draws on an empty grid change row 0 and then insert rows 1 and 2.
        addOne();
        --count;
        emit dataChanged(index(0, 0), index(0, HistoryGrid::kColumns - 1));
        if (count == 0) return;
    }
    // Read before the draws are added: with 50 rows and a count of 2, rows 50 and 51 are
    // announced.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(count) - 1);
    for (std::size_t i = 0; i < count; ++i) addOne();
    endInsertRows();
}

bool HistoryModel::GrewBy(std::size_t count) {
    // Compares draws rather than rows, since an empty grid has one row but no draw. With 100 draws
    // shown and a count of 1, a History of 101 passes and one of 102 reloads.
    if (grid_.DrawCount() + count == history_.size()) return true;
    // Another program changed the store as well: the grid shows the history anew.
    Reload();
    // The reload has already taken in the new draws as loaded ones, so the callers must not append
    // them again.
    return false;
}

void HistoryModel::AppendHandEntered() {
    if (GrewBy(1)) AppendRows(1, [this] { grid_.AddedByHand(); });
}

void HistoryModel::AppendUpdated(std::size_t count) {
    // Draws are added one at a time so that AppendRows can give the first of them to the blank
    // row.
    if (GrewBy(count)) AppendRows(count, [this] { grid_.AddedByUpdate(1); });
}

void HistoryModel::Follow() {
    GrewBy(0);
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.RowCount());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : HistoryGrid::kColumns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (grid_.IsBlankRow(row)) return {};

    const bool hand = grid_.IsHandAdded(row);
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(grid_.At(history_, row, column).text);
        case Qt::BackgroundRole:
            if (grid_.IsUpdateAdded(row)) return ColorFromBgr(kUpdateAddedBack);
            if (hand) {
                return column <= NumbersColumn ? QVariant(ColorFromBgr(kHandEnteredBack))
                                               : QVariant();
            }
            // Tested before the middle band, so omission counts in columns 7 to 11 get the
            // omission colour.
            if (grid_.At(history_, row, column).kind == HistoryGrid::CellKind::Omission) {
                return ColorFromBgr(kOmissionBack);
            }
            if (InMiddleBand(column)) return ColorFromBgr(kMiddleBandBack);
            if (grid_.IsEvenRow(row) && column == PeriodColumn)
                return ColorFromBgr(kEvenPeriodBack);
            if (grid_.IsEvenRow(row) && column == NumbersColumn) {
                return ColorFromBgr(kEvenNumbersBack);
            }
            return {};
        case Qt::ForegroundRole:
            if (column == NumbersColumn && !hand) return ColorFromBgr(kNumbersText);
            if (grid_.At(history_, row, column).kind == HistoryGrid::CellKind::Omission) {
                return ColorFromBgr(kOmissionText);
            }
            return {};
        case PictureRole: {
            const auto cell = grid_.At(history_, row, column);
            if (!cell.picture) return {};
            // Only drawn numbers carry a picture, so the column is at least 2 here and the number
            // at least 1.
            const int number = column - 1;
            const QPixmap& picture = number >= 6 && number <= 10 ? middlePicture_ : otherPicture_;
            // An invalid value makes PictureDelegate fall back to its ordinary painting.
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        default:
            return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (section == PeriodColumn) return QStringLiteral("期 号");
    if (section == NumbersColumn) return QStringLiteral("开奖号码");
    // Column 2 gives 01 and column 16 gives 15.
    return QStringLiteral("%1").arg(section - 1, 2, 10, QLatin1Char('0'));
}

}  // namespace hd::ui
