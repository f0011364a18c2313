// Status panels 2 and 3: what the statistics grid shows. They keep the facts of the view (its
// cut-off, the form shown, whether unticked rows were cleared) and make their texts afresh from
// these and the grid's row count whenever the grid changes, so no text outlives its view.
#pragma once

#include <QObject>
#include <string_view>

#include "store/view_state.h"

class QLabel;

namespace hd::ui {
class StatisticsModel;
}

namespace hd::app {

class ViewPanels : public QObject {
    Q_OBJECT
  public:
    ViewPanels(ui::StatisticsModel& model, QLabel& cutoff, QLabel& form, QObject* parent = nullptr);

    // The texts saved with the view (the empty view's when there was none).
    void ShowSaved(std::string_view cutoffText, std::string_view formText);
    // A run's rows: its newest period, all forms.
    void ShowRun(std::string_view newestPeriod);
    // The detail view of `selected`; `rowsReplaced` is false when the grid kept its rows.
    void ShowForm(std::string_view selected, bool rowsReplaced);
    // 清除未选 left the ticked rows.
    void ShowCleared();
    // A run is being made; Refresh() brings the view's texts back if it does not finish.
    void ShowWaiting();
    void Refresh();

    const ViewStatus& Status() const { return status_; }
    // Data rows of the grid; its one blank row, when nothing else is left, is none.
    std::size_t RowCount() const;

  private:
    ui::StatisticsModel& model_;
    QLabel& cutoff_;
    QLabel& form_;
    ViewStatus status_;
};

}  // namespace hd::app
