// The statistics grid CPtjsj as a model over its rows: nine text fields per row, the last one a
// hidden order key. The rows' ticks, ranges, bulk operations and header sort are the core's
// condition selection; the model applies them and tells the view in one signal each.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_row.h"
#include "store/view_state.h"
#include "tickets/condition_selection.h"

namespace hd::ui {

class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        TickColumn,
        FormColumn,
        ItemColumn,
        DueColumn,
        BetsColumn,
        OccurrencesColumn,
        OmissionColumn,
        LegendColumn,
        OrderKeyColumn,
        ColumnCount
    };

    explicit StatisticsModel(QObject* parent = nullptr);

    // Replaces every row (one reset) with the rows of another view.
    void SetRows(std::vector<StatisticsRow> rows);
    // A form's item rows: row r keeps the order key the grid's row r held, as the grid's hidden
    // column is not rewritten by a form view.
    void SetFormRows(std::vector<StatisticsRow> rows);
    const std::vector<StatisticsRow>& Rows() const { return rows_; }
    void SetSavedRows(const std::vector<SavedGridRow>& rows);
    std::vector<SavedGridRow> SavedRows() const;

    // Grid rows count from 1 (the first data row), as the selection rules do.
    void Press(int row, bool withModifier);
    void ToggleTick(int row);
    void TickAll();
    void InvertTicks();
    // Returns the new status text made from `statusText`.
    std::string RemoveUnticked(std::string_view statusText);
    // A custom row at the top (grid row 1).
    void InsertTopRow(StatisticsRow row);
    // 验证组合's result, one entry per row (1 hit): column 0 yellow for a hit, white for a miss.
    // The marks go with their rows and are gone when other rows come in.
    void SetVerified(std::vector<std::uint8_t> hits);
    bool IsVerifiedHit(int row) const;
    void SortByHeader(int column);
    const SelectionState& Selection() const { return selection_; }
    void SetHighlightedRow(int row) { selection_.highlightedRow = row; }
    // The row whose trend chart is open: its form and legend cells green, its item blue; 0 gives
    // every row its normal colours.
    void SetChartRow(int row);
    int ChartRow() const { return chartRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // SetRows put another view's rows in (an edit of the rows, such as a removal, is none).
    void rowsReplaced();

  private:
    void TicksChanged(int firstRow, int lastRow);

    std::vector<StatisticsRow> rows_;
    std::vector<std::uint8_t> hits_;  // beside rows_; empty when not verified
    SelectionState selection_;
    int chartRow_ = 0;
    QFont boldFont_;
};

}  // namespace hd::ui
