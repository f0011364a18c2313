// The 回测推荐 report in the window: the per-form figures as a sortable table, and a plot of the
// cumulative hit ratio against the 1 that chance alone gives, for the whole catalogue or for
// the form picked in the table.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointF>
#include <QVector>
#include <QWidget>
#include <memory>
#include <vector>

#include "workspace/backtest.h"

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace hd::ui {

// One row per form that made recommendations, in run order.
class BacktestTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { FormColumn, Recommendations, Hits, Expected, Ratio, PValue, ColumnCount };
    // The value a column sorts by (numbers as numbers; no ratio sorts below every ratio).
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;
    void SetReport(std::shared_ptr<const BacktestReport> report);
    const FormBacktest* FormAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::shared_ptr<const BacktestReport> report_;
    std::vector<const FormBacktest*> rows_;
};

// Cumulative hits over cumulative expected hits, step by step, with the line at 1.
class HitRatioPlot : public QWidget {
    Q_OBJECT
  public:
    explicit HitRatioPlot(QWidget* parent = nullptr);
    void SetSeries(const QString& title, std::vector<double> cumulativeHits,
                   std::vector<double> cumulativeExpected, const QString& firstPeriod,
                   const QString& lastPeriod);
    const QString& Title() const { return title_; }
    // (step, ratio) of the steps where some hit was expected.
    QVector<QPointF> RatioPoints() const;
    QSize sizeHint() const override { return {720, 260}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
    std::vector<double> hits_;
    std::vector<double> expected_;
    QString firstPeriod_;
    QString lastPeriod_;
};

class BacktestView : public QDialog {
    Q_OBJECT
  public:
    explicit BacktestView(QWidget* parent = nullptr);
    // Shows a new report; `savedTo` is the saved file's path, or why it could not be saved.
    void ShowReport(std::shared_ptr<const BacktestReport> report, const QString& savedTo);

  private:
    void PlotSelected();

    std::shared_ptr<const BacktestReport> report_;
    QLabel* summary_ = nullptr;
    QLabel* saved_ = nullptr;
    BacktestTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* table_ = nullptr;
    HitRatioPlot* plot_ = nullptr;
};

// The cumulative hits and expected hits of one form, step by step.
void CumulativeOf(const FormBacktest& form, std::vector<double>& hits,
                  std::vector<double>& expected);

}  // namespace hd::ui
