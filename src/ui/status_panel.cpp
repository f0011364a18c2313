/*
 * Draws a label's text by hand, shortened with an ellipsis when the line has no room for it, and
 * answers tooltip events with the full text in that case. Elided and paintEvent measure the same
 * width, the contents less both margins, so the tooltip switches just when the drawing is cut.
 */
#include "ui/status_panel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace hd::ui {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
    // With the Ignored policy a layout pays no heed to the width sizeHint asks for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

bool StatusPanel::Elided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin();
}

QSize StatusPanel::minimumSizeHint() const {
    // Zero width lets the bar shrink the panel below its text; the height stays the label's.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize StatusPanel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 2 * margin() + 4,
                 QLabel::sizeHint().height());
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(Qt::AlignLeft | Qt::AlignVCenter), palette(),
                          isEnabled(), shown, foregroundRole());
}

bool StatusPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = Elided() ? text() : toolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QLabel::event(event);
}

}  // namespace hd::ui
