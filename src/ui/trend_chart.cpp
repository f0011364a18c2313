/*
 * Paints a chart whose geometry is in twips onto a widget measured in pixels. SetChart stores the
 * chart and schedules a repaint; paintEvent then draws the background, average line and segments,
 * and hands the same clipped painter to PaintLabels, so labels lie over the lines. Both skip what
 * is out of view in twips and scale when drawing. The list of drawn labels is rebuilt by the
 * paint, so after SetChart it describes the old chart until the repaint has run.
 */
#include "ui/trend_chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "ui/look.h"

namespace hd::ui {
namespace {

constexpr std::uint32_t kBackground = 0x00402010;  // deep blue, for yellow, red and green lines
constexpr std::uint32_t kBorder = 0x00808080;      // the chart frame's own grey

// Pixels per twip, as precise as the logical DPI gives them.
double ScaleX() {
    // Converting 14400 twips, ten inches, and dividing keeps the fraction that rounding a single
    // twip would lose: at 96 DPI that is 960 pixels, or 1/15 pixel per twip.
    return TwipsToPixelsX(14400) / 14400.0;
}
double ScaleY() {
    return TwipsToPixelsY(14400) / 14400.0;
}

// The newest point's label first, then those that mark a turn, then the rest.
int Priority(LabelPlace place) {
    switch (place) {
        case LabelPlace::LastAbove:
        case LabelPlace::LastBelow:
            return 0;
        case LabelPlace::Peak:
        case LabelPlace::Valley:
            return 1;
        case LabelPlace::Slope:
            break;
    }
    return 2;
}

}  // namespace

TrendChartView::TrendChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("trendChart"));
    // Presses and drags belong to the frame around it, which moves and closes the chart.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font = HeiTi(8);
    font.setPixelSize(std::max(8, TwipsToPixelsY(chart::kLabelHeight) - 2));
    setFont(font);
}

void TrendChartView::SetChart(TrendChart chart) {
    chart_ = std::move(chart);
    update();
}

void TrendChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromBgr(kBackground));
    painter.setPen(ColorFromBgr(kBorder));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const double sx = ScaleX();
    const double sy = ScaleY();
    // plotEnd_ is in twips and needs scaling; width() is in pixels already.
    const double plotWidth = plotEnd_ > 0 ? plotEnd_ * sx : width();
    painter.setClipRect(QRectF(0, 0, plotWidth, height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Cleared before the early return, so an empty chart leaves no labels of the last one.
    drawnLabels_.clear();
    if (chart_.points.empty()) return;

    QPen average(ColorFromBgr(chart::kGreen), 1, Qt::DotLine);
    painter.setPen(average);
    painter.drawLine(QPointF(0, chart_.averageY * sy),
                     QPointF(chart::kAverageLineEnd * sx, chart_.averageY * sy));

    // Only what lies across the plot is drawn: a long history runs far off to the left.
    const double visibleFrom = -chart::kPointStep;
    const double visibleTo = plotWidth / sx + chart::kPointStep;
    QPen line(Qt::red, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // No 0x00BBGGRR colour equals this start value, so the first visible segment replaces the
    // dotted pen; later ones change it just when the colour does.
    std::uint32_t colour = 0xFFFFFFFF;
    for (const ChartSegment& segment : chart_.segments) {
        if (!segment.shown || segment.to.x < visibleFrom || segment.from.x > visibleTo) continue;
        if (segment.colour != colour) {
            colour = segment.colour;
            line.setColor(ColorFromBgr(colour));
            painter.setPen(line);
        }
        painter.drawLine(QPointF(segment.from.x * sx, segment.from.y * sy),
                         QPointF(segment.to.x * sx, segment.to.y * sy));
    }
    PaintLabels(painter, visibleFrom, visibleTo);
}

void TrendChartView::PaintLabels(QPainter& painter, double visibleFrom, double visibleTo) {
    const double sx = ScaleX();
    const double sy = ScaleY();
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < chart_.labels.size(); ++k) {
        const ChartLabel& label = chart_.labels[k];
        if (label.text.empty() || label.left + chart::kLabelWidth < visibleFrom ||
            label.left > visibleTo) {
            continue;
        }
        order.push_back(k);
    }
    // Stable, so labels of equal priority keep their order in the chart.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return Priority(chart_.labels[a].place) < Priority(chart_.labels[b].place);
    });

    const QFontMetricsF metrics(font());
    painter.setPen(ColorFromBgr(chart::kGreen));
    for (const std::size_t k : order) {
        const ChartLabel& label = chart_.labels[k];
        const QString text = QString::fromStdString(label.text);
        const double width = metrics.horizontalAdvance(text);
        const double centre = (label.left + chart::kLabelWidth / 2.0) * sx;
        const QRectF box(centre - width / 2, label.top * sy, width, metrics.height());
        // The widening serves the overlap test alone; the list stores the text's own box.
        const QRectF room = box.adjusted(-1, 0, 1, 0);  // a pixel between neighbours
        if (std::any_of(drawnLabels_.begin(), drawnLabels_.end(),
                        [&room](const DrawnLabel& other) { return other.box.intersects(room); })) {
            continue;
        }
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        drawnLabels_.push_back({k, box});
    }
}

}  // namespace hd::ui
