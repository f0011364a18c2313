#include "ui/picture_delegate.h"

#include <QPainter>
#include <QPixmap>

#include "ui/history_model.h"

namespace hd::ui {

void PictureDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QVariant picture = index.data(HistoryModel::PictureRole);
    if (!picture.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant back = index.data(Qt::BackgroundRole);
    if (back.isValid()) painter->fillRect(option.rect, back.value<QColor>());
    const QPixmap pixmap = picture.value<QPixmap>();
    QSize size = pixmap.size();
    size.scale(option.rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, pixmap);

    // The text over the ball, without the style's background this time.
    QStyleOptionViewItem textOption = option;
    initStyleOption(&textOption, index);
    textOption.backgroundBrush = Qt::NoBrush;
    textOption.palette.setColor(QPalette::Text, Qt::white);
    textOption.font.setBold(true);
    QStyledItemDelegate::paint(painter, textOption, index);
}

}  // namespace hd::ui
