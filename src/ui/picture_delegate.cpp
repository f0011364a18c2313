#include "ui/picture_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "ui/history_model.h"

namespace hd::ui {

void PictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QVariant picture = index.data(HistoryModel::PictureRole);
    if (!picture.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // One pass, bottom up: the cell's back colour, the ball, the number in white over the ball.
    // The text goes straight to the style with no background, since the delegate's own paint
    // would read the cell's back colour again and cover the ball with it.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.backgroundBrush.style() != Qt::NoBrush) {
        painter->fillRect(cell.rect, cell.backgroundBrush);
    }
    const QPixmap pixmap = picture.value<QPixmap>();
    QSize size = pixmap.size();
    size.scale(cell.rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(cell.rect.center());
    painter->drawPixmap(target, pixmap);

    cell.backgroundBrush = Qt::NoBrush;
    cell.palette.setColor(QPalette::Text, Qt::white);
    cell.palette.setColor(QPalette::HighlightedText, Qt::white);
    cell.font.setBold(true);
    // Two digits that stay within the ball, however small the rows make it.
    cell.font.setPixelSize(std::max(6, target.height() * 3 / 5));
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

}  // namespace hd::ui
