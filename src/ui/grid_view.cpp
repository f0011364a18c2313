#include "ui/grid_view.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace hd::ui {

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    // A cell already partly in sight across keeps the view where it is across; only the rows
    // move to bring it in.
    const int left = columnViewportPosition(index.column());
    const int right = left + columnWidth(index.column());
    const bool partlyInSight = right > 0 && left < viewport()->width();
    const int across = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (hint == EnsureVisible && partlyInSight) horizontalScrollBar()->setValue(across);
}

void GridView::focusInEvent(QFocusEvent* event) {
    const int down = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();
    // Without a current cell the view would take the first one; the keys start from the top
    // row in sight instead.
    const QModelIndex current = currentIndex();
    const QRect shown = viewport()->rect();
    if (selectionModel() && model() && model()->rowCount() > 0 &&
        (!current.isValid() || !shown.intersects(visualRect(current)))) {
        const int row = std::max(0, rowAt(0));
        const int column = std::max(0, columnAt(0));
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(model()->index(row, column),
                                          QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
    QTableView::focusInEvent(event);
    verticalScrollBar()->setValue(down);
    horizontalScrollBar()->setValue(across);
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const QString text = index.data(Qt::DisplayRole).toString();
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : this->font());
            // The text's room in the cell: its width less the margins the style draws.
            const int margin =
                style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
            const int room = visualRect(index).width() - 2 * margin;
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > room) {
                QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
                return true;
            }
        }
    }
    return QTableView::viewportEvent(event);
}

}  // namespace hd::ui
