// Draws a cell's picture (HistoryModel::PictureRole) centred behind its centred text.
#pragma once

#include <QStyledItemDelegate>

namespace hd::ui {

class PictureDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace hd::ui
