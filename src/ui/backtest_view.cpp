/*
 * Shows a backtest report as a sortable table of forms above a plot of cumulative hits over
 * expected hits. ShowReport fills the summary, hands the shared report to the table model and
 * draws the curve of all forms together. After that, a change of the table's current row leads to
 * PlotSelected, which maps the sorted row back to the model's row, adds up that form's picks and
 * gives the two series to the plot. The model's rows are pointers into the report, so the model
 * holds a share of it for as long as it shows them.
 */
#include "ui/backtest_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "tables/game.h"
#include "ui/look.h"

namespace hd::ui {

// ---- the table -------------------------------------------------------------------------------

void BacktestTableModel::SetReport(std::shared_ptr<const BacktestReport> report) {
    beginResetModel();
    report_ = std::move(report);
    // The old pointers lead into the report just released, so they go before anything can read
    // them; the reset keeps views from asking in between.
    rows_.clear();
    if (report_) {
        for (const auto& form : report_->forms) {
            // Forms without recommendations are left out, so a row number is not an index into the
            // report's forms.
            if (form.recommendations > 0) rows_.push_back(&form);
        }
    }
    endResetModel();
}

// Takes a row of this model, not of the sorted view. A row outside the table, such as the -1 of an
// invalid index, gives null.
const FormBacktest* BacktestTableModel::FormAt(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)];
}

int BacktestTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invalid root index has rows, and a cell has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BacktestTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BacktestTableModel::data(const QModelIndex& index, int role) const {
    const FormBacktest* form = FormAt(index.row());
    if (!form) return {};
    if (role == Qt::TextAlignmentRole && index.column() != FormColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != kSortRole) return {};
    // The display role gives rounded text and the sort role the raw value. Sorted as text, "10.25"
    // would come before "9.50".
    const bool sorting = role == kSortRole;
    switch (index.column()) {
        case FormColumn:
            // Sorting by this column goes by row number, which brings back run order and not the
            // order of the labels.
            return sorting ? QVariant(index.row()) : QVariant(Q(form->label));
        case Recommendations:
            return QVariant::fromValue(static_cast<qulonglong>(form->recommendations));
        case Hits:
            return QVariant::fromValue(static_cast<qulonglong>(form->hits));
        case Expected:
            return sorting ? QVariant(form->expectedHits)
                           : QVariant(QString::number(form->expectedHits, 'f', 2));
        case Ratio:
            // A form without a ratio sorts as -1, below every real ratio, since hits over expected
            // hits cannot be negative.
            if (sorting) return form->Ratio() ? *form->Ratio() : -1.0;
            return Q(RatioText(form->Ratio()));
        case PValue:
            return sorting ? QVariant(form->pValue) : QVariant(Q(PValueText(form->pValue)));
        default:
            return {};
    }
}

QVariant BacktestTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[ColumnCount] = {"组合形态", "推荐次数", "命中次数",
                                                     "期望命中", "命中比",   "p值"};
    if (section < 0 || section >= ColumnCount) return {};
    return Q(kTitles[section]);
}

// ---- the plot --------------------------------------------------------------------------------

HitRatioPlot::HitRatioPlot(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(180);
}

// Both series need the same length: RatioPoints walks the expected one and reads the hits at the
// same index.
void HitRatioPlot::SetSeries(const QString& title, std::vector<double> cumulativeHits,
                             std::vector<double> cumulativeExpected, const QString& firstPeriod,
                             const QString& lastPeriod) {
    title_ = title;
    hits_ = std::move(cumulativeHits);
    expected_ = std::move(cumulativeExpected);
    firstPeriod_ = firstPeriod;
    lastPeriod_ = lastPeriod;
    update();
}

QVector<QPointF> HitRatioPlot::RatioPoints() const {
    QVector<QPointF> points;
    for (std::size_t step = 0; step < expected_.size(); ++step) {
        // Steps before anything was expected are skipped, as they would divide by zero. The point
        // keeps its step number, so the curve starts further right: hits 0, 1, 1 over expected 0,
        // 0.5, 1 give (1, 2.0) and (2, 1.0).
        if (expected_[step] > 0.0)
            points.append({static_cast<double>(step), hits_[step] / expected_[step]});
    }
    return points;
}

void HitRatioPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    // The margins hold the text drawn outside the frame: tick figures on the left, the title
    // above, the periods below.
    const QRectF frame = QRectF(rect()).adjusted(58, 30, -18, -40);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect()).adjusted(8, 4, -8, 0), Qt::AlignLeft | Qt::AlignTop,
                     title_ + Q("：累计命中比（红）与随机的期望 1（绿虚线）"));
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(frame);

    const QVector<QPointF> points = RatioPoints();
    // Returning here also covers an empty series, whose size minus one further down would wrap
    // round to a huge number.
    if (points.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(frame, Qt::AlignCenter, Q("没有推荐，无可画之线"));
        return;
    }
    // The ratio and the line at 1 both in view, with a margin; a flat series gets some room.
    double low = 1.0;
    double high = 1.0;
    for (const QPointF& point : points) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // Ratios from 0.5 to 3.0 get a margin of 0.2 and an axis from 0.3 to 3.2. A flat series at 1
    // gets 0.9 to 1.1, so the height that the scaling divides by is never zero. The lower end
    // stops at 0.
    const double margin = std::max(0.1, (high - low) * 0.08);
    low = std::max(0.0, low - margin);
    high += margin;
    // At least 1, so a report of a single step does not divide by zero.
    const double lastStep = std::max<double>(1.0, static_cast<double>(expected_.size() - 1));
    // Maps a step and a ratio to a pixel. The ratio is subtracted from the bottom edge because
    // pixel rows grow downwards.
    auto at = [&](double step, double ratio) {
        return QPointF(frame.left() + frame.width() * step / lastStep,
                       frame.bottom() - frame.height() * (ratio - low) / (high - low));
    };

    // Ticks on the ratio axis.
    const QFontMetrics metrics(font());
    constexpr int kTicks = 5;
    // Five intervals make six grid lines: an axis from 0.9 to 1.1 is marked 0.90, 0.94 and so on
    // up to 1.10.
    for (int tick = 0; tick <= kTicks; ++tick) {
        const double ratio = low + (high - low) * tick / kTicks;
        const QPointF left = at(0, ratio);
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(left, QPointF(frame.right(), left.y()));
        painter.setPen(Qt::darkGray);
        painter.drawText(
            QRectF(0, left.y() - metrics.height() / 2.0, frame.left() - 6, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(ratio, 'f', 2));
    }
    // The periods at both ends of the step axis.
    const QRectF below(frame.left(), frame.bottom() + 4, frame.width(), metrics.height() + 4);
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, firstPeriod_);
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, lastPeriod_);
    painter.drawText(below, Qt::AlignHCenter | Qt::AlignTop,
                     Q("回测 %1 期").arg(static_cast<qulonglong>(expected_.size())));

    // Drawn after the grid and before the curve, so the curve stays on top where they cross.
    painter.setPen(QPen(QColor(0, 150, 0), 1.5, Qt::DashLine));
    painter.drawLine(at(0, 1.0), at(lastStep, 1.0));

    QPainterPath path;
    path.moveTo(at(points.front().x(), points.front().y()));
    for (const QPointF& point : points) path.lineTo(at(point.x(), point.y()));
    painter.setPen(QPen(QColor(220, 30, 30), 1.6));
    painter.drawPath(path);
}

// ---- the dialog ------------------------------------------------------------------------------

void CumulativeOf(const FormBacktest& form, std::vector<double>& hits,
                  std::vector<double>& expected) {
    hits.clear();
    expected.clear();
    double hit = 0.0;
    double share = 0.0;
    for (const Pick& pick : form.picks) {
        // A step without a pick adds nothing but still gets an entry, which keeps the index equal
        // to the step. Three steps with picks covering 1% of all combinations, the second without
        // a pick, give expected sums of 0.01, 0.01 and 0.02.
        if (pick.item != Pick::kNone) {
            hit += pick.carried ? 1.0 : 0.0;
            // The chance that a random draw falls among the pick's combinations, each being
            // equally likely. Summed over the steps it is the number of hits that chance alone
            // would give.
            share += static_cast<double>(pick.comboCount) / kCombinationCount;
        }
        hits.push_back(hit);
        expected.push_back(share);
    }
}

BacktestView::BacktestView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("hcReport"));
    setWindowTitle(Q("回测推荐"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("hcSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    model_ = new BacktestTableModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(BacktestTableModel::kSortRole);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("hcTable"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // run order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(BacktestTableModel::FormColumn,
                                                     QHeaderView::Stretch);
    // This must follow setModel, which gives the table a new selection model. The plot does not
    // exist yet, but PlotSelected returns early while there is no report.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &BacktestView::PlotSelected);

    plot_ = new HitRatioPlot(this);
    plot_->setObjectName(QStringLiteral("hcPlot"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(table_);
    splitter->addWidget(plot_);
    // Extra height is shared three to two between table and plot.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    saved_ = new QLabel(this);
    saved_->setObjectName(QStringLiteral("hcSaved"));
    saved_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(Q("关闭"));
    // The window opens with the button in focus: a table in focus would pick its first row,
    // and the plot is to show the whole catalogue first.
    close->setDefault(true);
    QWidget::setTabOrder(close, table_);
    // The Close button has the reject role, so pressing it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(splitter, 1);
    layout->addWidget(saved_);
    layout->addWidget(buttons);
    resize(900, 680);
}

void BacktestView::ShowReport(std::shared_ptr<const BacktestReport> report,
                              const QString& savedTo) {
    report_ = std::move(report);
    // The report must not be null: it is read from here on without a check.
    const BacktestReport& r = *report_;
    // The arg calls fill the lowest marker left, so their order must follow %1 to %11, and a call
    // with two strings fills two markers. %11 stands twice and both take the count of forms
    // tested; the bare % in "1%/" has no digit after it and stays as it is.
    summary_->setText(
        Q("最近 %1 期（%2 - %3），欲出指数统计近 %4 次遗漏；每一期都用该期之前的数据重新统计。"
          "全部形态：推荐 %5 次，命中 %6 次，随机也会有的期望命中 %7 次，命中比 %8；"
          "校正后显著高于随机 %9 个、显著低于随机 %10 个（共 %11 个形态，p < 1%/%11）。\n"
          "开奖号码若是随机的，命中比会在 1 附近波动；本回测只陈述过去的数据，不预示今后的开奖"
          "结果。")
            .arg(static_cast<qulonglong>(r.steps))
            .arg(Q(r.firstPeriod), Q(r.lastPeriod))
            .arg(r.window)
            .arg(static_cast<qulonglong>(r.recommendations))
            .arg(static_cast<qulonglong>(r.hits))
            .arg(QString::number(r.expectedHits, 'f', 2), Q(RatioText(r.Ratio())))
            .arg(static_cast<qulonglong>(r.beatingChance))
            .arg(static_cast<qulonglong>(r.belowChance))
            .arg(static_cast<qulonglong>(r.formsTested)));
    saved_->setText(savedTo);
    // Undoes a sort chosen for an earlier report, in the header and in the proxy, so the new one
    // opens in run order.
    table_->sortByColumn(-1, Qt::AscendingOrder);
    sorted_->sort(-1);
    model_->SetReport(report_);
    table_->selectionModel()->clearCurrentIndex();  // the catalogue's curve until a pick
    table_->resizeColumnsToContents();
    // Called directly, because clearing a current index that was already empty sends no signal and
    // the plot would keep its old curve.
    PlotSelected();
}

void BacktestView::PlotSelected() {
    if (!report_) return;
    const QModelIndex current = table_->currentIndex();
    const FormBacktest* form =
        current.isValid() ? model_->FormAt(sorted_->mapToSource(current).row()) : nullptr;
    if (!form) {
        // The curve for all forms comes ready made in the report, while a single form's is added
        // up afresh at each selection.
        plot_->SetSeries(Q("全部形态"), report_->cumulativeHits, report_->cumulativeExpected,
                         Q(report_->firstPeriod), Q(report_->lastPeriod));
        return;
    }
    std::vector<double> hits;
    std::vector<double> expected;
    CumulativeOf(*form, hits, expected);
    plot_->SetSeries(Q(form->label), std::move(hits), std::move(expected), Q(report_->firstPeriod),
                     Q(report_->lastPeriod));
}

}  // namespace hd::ui
