#include "app/frame_places.h"

#include <QWidget>

#include "ui/look.h"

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

void FramePlaces::PlaceWindow(QWidget& window, const TwipRect& r) {
    window.setGeometry(ui::TwipRectToPixels(static_cast<int>(r.left), static_cast<int>(r.top),
                                            static_cast<int>(r.width), static_cast<int>(r.height)));
    window_ = {window.geometry(), r};
}

TwipRect FramePlaces::SavedWindowRect(const QWidget& window) const {
    const QRect g = window.geometry();
    if (window_ && window_->first == g) return window_->second;
    return TwipRect{ui::PixelsToTwipsX(g.x()), ui::PixelsToTwipsY(g.y()),
                    ui::PixelsToTwipsX(g.width()), ui::PixelsToTwipsY(g.height())};
}

}  // namespace hd::app
