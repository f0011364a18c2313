// The statistics grid CPtjsj as a model over its rows: nine text fields per row, the last one a
// hidden order key.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "store/view_state.h"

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

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<SavedGridRow> rows);
    const std::vector<SavedGridRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<SavedGridRow> rows_;
};

}  // namespace hd::ui
