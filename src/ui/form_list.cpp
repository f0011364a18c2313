/*
 * Turns key presses into formRequested, at once for Enter and through a single-shot timer for
 * moves.
 */
#include "ui/form_list.h"

#include <QKeyEvent>

namespace hd::ui {

FormList::FormList(QWidget* parent) : QListWidget(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &FormList::formRequested);
}

void FormList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A move still settling would otherwise request the form a second time after Enter.
        settle_.stop();
        if (currentItem()) emit formRequested();
        event->accept();
        return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Starting a running timer begins its 300 ms again, so only the last of several quick moves is
    // reported.
    if (currentRow() != before && currentRow() >= 0) settle_.start();
}

void FormList::focusOutEvent(QFocusEvent* event) {
    // Leaving the list before the move settled shows nothing: the user went elsewhere.
    settle_.stop();
    QListWidget::focusOutEvent(event);
}

}  // namespace hd::ui
