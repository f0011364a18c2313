/*
 * Keeps a label centred over its parent by filtering the parent's resize events and rerunning the
 * placement that ShowText uses.
 */
#include "ui/centred_note.h"

#include <QEvent>
#include <algorithm>

namespace hd::ui {

CentredNote::CentredNote(QWidget* parent, int widestPixels)
    : QLabel(parent), widest_(widestPixels) {
    parent->installEventFilter(this);
}

void CentredNote::ShowText(const QString& text) {
    setText(text);
    Place();
    show();
}

void CentredNote::Place() {
    const QRect room = parentWidget()->rect();
    // Ten pixels stay free on each side: a 300-pixel parent with a limit of 400 gives 280, and a
    // parent under 20 gives 0.
    const int width = std::max(0, std::min(room.width() - 20, widest_));
    setFixedSize(width, heightForWidth(width));
    move(room.center() - rect().center());
}

bool CentredNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) Place();
    return false;
}

}  // namespace hd::ui
