#include "app/frame_places.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/look.h"
#include "ui/window_layout.h"

namespace hd::app {

QRect ClientRect(int left, int top, int width, int height) {
    return ui::TwipRectToPixels(left, top - kToolbarHeight, width, height);
}

void FramePlaces::PlaceFrame(QWidget& frame, const FramePosition& position) {
    frame.move(ui::TwipsToPixelsX(static_cast<int>(position.left)),
               ui::TwipsToPixelsY(static_cast<int>(position.top) - kToolbarHeight));
    frames_[&frame] = {frame.pos(), position};
}

FramePosition FramePlaces::SavedPosition(const QWidget& frame) const {
    const auto placed = frames_.find(&frame);
    if (placed != frames_.end() && placed->second.first == frame.pos()) {
        return placed->second.second;
    }
    return FramePosition{ui::PixelsToTwipsX(frame.x()),
                         ui::PixelsToTwipsY(frame.y()) + kToolbarHeight};
}

namespace {

LayoutRect ToLayout(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The screen a rectangle stands on (most of all its centre), else the window's own.
const QScreen* ScreenOf(const QWidget& window, const QRect& rect) {
    if (const QScreen* screen = QGuiApplication::screenAt(rect.center())) return screen;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// `rect` for the window's client area, kept with the window's frame (as far as it is known
// yet) within the available part of the screen it stands on.
QRect KeptOnItsScreen(const QWidget& window, const QRect& rect) {
    const QScreen* screen = ScreenOf(window, rect);
    if (!screen) return rect;
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const FrameMargins margins{client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom()};
    const LayoutRect kept =
        KeptOnScreen(ToLayout(rect), ToLayout(screen->availableGeometry()), margins);
    return QRect(kept.left, kept.top, kept.width, kept.height);
}

}  // namespace

void FramePlaces::PlaceWindow(QWidget& window, const TwipRect& r) {
    const QRect stored =
        ui::TwipRectToPixels(static_cast<int>(r.left), static_cast<int>(r.top),
                             static_cast<int>(r.width), static_cast<int>(r.height));
    // A place saved on a larger screen, or on one no longer there, is brought within this one.
    const QRect placed = KeptOnItsScreen(window, stored);
    window.setGeometry(placed);
    // Only a place taken as it was stored is saved back as it was read.
    if (placed == stored) {
        window_ = {window.geometry(), r};
    } else {
        window_.reset();
    }
}

void FramePlaces::KeepWindowOnScreen(QWidget& window) {
    const QRect kept = KeptOnItsScreen(window, window.geometry());
    if (kept != window.geometry()) window.setGeometry(kept);
}

TwipRect FramePlaces::SavedWindowRect(const QWidget& window) const {
    const QRect g = window.geometry();
    if (window_ && window_->first == g) return window_->second;
    return TwipRect{ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()),
                    ui::PixelsToTwipsX(g.width()), ui::PixelsToTwipsY(g.height())};
}

}  // namespace hd::app
