// The drawing of a trend chart: the line of omission runs, its value labels and the dotted
// average line, painted from the core's geometry in one widget. Twips become pixels through the
// screen's logical DPI; only what falls inside the widget is drawn.
#pragma once

#include <QRectF>
#include <QWidget>
#include <vector>

#include "chart/trend_chart.h"

namespace hd::ui {

class TrendChartView : public QWidget {
    Q_OBJECT
  public:
    explicit TrendChartView(QWidget* parent = nullptr);

    void SetChart(TrendChart chart);
    const TrendChart& Chart() const { return chart_; }
    // Value labels from this x on (in twips) are left to what the frame shows there (the
    // figures); 0: the whole width is the line's.
    void SetPlotEnd(int twips) { plotEnd_ = twips; }

    // The value labels the last paint drew, in the order drawn: the newest point's first, then
    // those at peaks and valleys, then the rest; a label that would cover one already drawn is
    // left out.
    struct DrawnLabel {
        std::size_t point;
        QRectF box;  // the text's own box, in pixels
    };
    const std::vector<DrawnLabel>& DrawnLabels() const { return drawnLabels_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintLabels(class QPainter& painter, double visibleFrom, double visibleTo);

    TrendChart chart_;
    int plotEnd_ = 0;
    std::vector<DrawnLabel> drawnLabels_;
};

}  // namespace hd::ui
