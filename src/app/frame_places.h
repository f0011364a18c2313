// Places in the window's client area. The design gives them in twips from the top of the classic
// client area, which the toolbar shares; ours starts below the toolbar. A place read from the
// settings is remembered in twips, so that a frame or a window the user left where it was saves
// exactly what it read rather than a value rounded through pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <map>
#include <optional>
#include <utility>

#include "store/settings.h"

class QWidget;

namespace hd::app {

// The toolbar's height in twips: the top of our client area in the design's measure.
inline constexpr int kToolbarHeight = 885;

// A design rectangle in the client area, in pixels.
QRect ClientRect(int left, int top, int width, int height);

class FramePlaces {
  public:
    // Moves the frame to a stored place and remembers it.
    void PlaceFrame(QWidget& frame, const FramePosition& position);
    // The frame's place to store: the remembered one while the frame has not moved.
    FramePosition SavedPosition(const QWidget& frame) const;

    // Puts the window on a stored rectangle, kept within the available screen, and remembers
    // it when it was taken as stored.
    void PlaceWindow(QWidget& window, const TwipRect& rect);
    // Once the window is shown and its frame known: the frame too is brought within the screen.
    void KeepWindowOnScreen(QWidget& window);
    // The window's rectangle to store: the remembered one while the window has not moved.
    TwipRect SavedWindowRect(const QWidget& window) const;

  private:
    std::map<const QWidget*, std::pair<QPoint, FramePosition>> frames_;
    std::optional<std::pair<QRect, TwipRect>> window_;
};

}  // namespace hd::app
