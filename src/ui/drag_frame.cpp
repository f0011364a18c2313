/*
 * Moves or hides the target widget from mouse events on this frame; a press records the anchor
 * that later moves measure from.
 */
#include "ui/drag_frame.h"

#include <QMouseEvent>

namespace hd::ui {

void DragFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        Target()->hide();
        emit closedByUser();
        return;
    }
    anchor_ = event->position().toPoint();
    Target()->raise();
}

void DragFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    QWidget* target = Target();
    // The event position is local to this frame, which travels with the target: anchor (10, 5) and
    // pointer (14, 5) move it 4 right.
    target->move(target->pos() + event->position().toPoint() - anchor_);
}

}  // namespace hd::ui
