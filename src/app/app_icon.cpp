/*
 * Paints the same picture afresh at four pixel sizes and collects the results in one icon, so that
 * Qt has a picture near the size it needs.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace hd::app {

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient shade(size * 0.35, size * 0.3, size * 0.7);
        shade.setColorAt(0, QColor(255, 150, 140));
        shade.setColorAt(1, QColor(190, 20, 20));
        painter.setBrush(shade);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        QFont font;
        font.setBold(true);
        // Multiplying before dividing keeps the whole-number result above zero: 7 pixels at size
        // 16, 14 at 32, 21 at 48.
        font.setPixelSize(size * 9 / 20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("15"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace hd::app
