/*
 * Keeps the view's facts in status_ and derives both label texts from them and the grid's row
 * count. The other Show methods change status_ and then call Refresh(), which the model's reset,
 * insert and remove signals also reach, so a change of rows alone renews the texts.
 */
#include "app/view_panels.h"

#include <QLabel>

#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;

ViewPanels::ViewPanels(ui::StatisticsModel& model, QLabel& cutoff, QLabel& form, QObject* parent)
    : QObject(parent), model_(model), cutoff_(cutoff), form_(form) {
    status_ = ViewStatusFromTexts(kNoCutoffText, kNoFormText);
    connect(&model_, &QAbstractItemModel::modelReset, this, &ViewPanels::Refresh);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &ViewPanels::Refresh);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &ViewPanels::Refresh);
}

std::size_t ViewPanels::RowCount() const {
    const auto& rows = model_.Rows();
    if (rows.size() == 1 && rows.front() == StatisticsRow{}) return 0;
    return rows.size();
}

void ViewPanels::ShowSaved(std::string_view cutoffText, std::string_view formText) {
    status_ = ViewStatusFromTexts(cutoffText, formText);
    Refresh();
}

void ViewPanels::ShowRun(std::string_view newestPeriod) {
    status_ = ViewStatus{"★统计截止期号：" + std::string(newestPeriod), "▲当前显示项目：",
                         "全部形态", false};
    Refresh();
}

void ViewPanels::ShowForm(std::string_view selected, bool rowsReplaced) {
    status_.formPrefix = "▲当前显示项目：";
    status_.form = selected;
    // Rows that stayed on the grid keep their cleared mark; only a new set of rows ends it.
    if (rowsReplaced) status_.cleared = false;
    Refresh();
}

void ViewPanels::ShowCleared() {
    status_.cleared = true;
    Refresh();
}

void ViewPanels::ShowWaiting() {
    // status_ is not touched, so the next Refresh() has the former view to return to. A model
    // signal during the wait also replaces these texts.
    cutoff_.setText(Q("★统计截止期号：请稍等......"));
    form_.setText(Q("▲当前显示项目：请稍等......"));
}

void ViewPanels::Refresh() {
    const std::size_t rows = RowCount();
    cutoff_.setText(Q(CutoffPanelText(status_, rows)));
    form_.setText(Q(FormPanelText(status_, rows)));
}

}  // namespace hd::app
