/*
 * Moves settings between the stored structures and the window's widgets. The widgets are the only
 * holders of the values in between, so Collect() reads whatever the user left there. The pointers
 * in views_ are used without a test and must be set before a call.
 */
#include "app/window_settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>

#include "app/frame_places.h"
#include "ui/ball_panel.h"
#include "ui/look.h"

namespace hd::app {

void WindowSettings::Restore(const StartSettings& s) {
    // An empty caption leaves the panel's present one standing.
    if (!s.sortCaption.empty()) views_.ballPanel->SetSortCaption(ui::Q(s.sortCaption));
    views_.showBallPanel->setChecked(s.showBallPanel);
    views_.tooltipsOff->setChecked(s.tooltipsOff);
    views_.soundOff->setChecked(s.soundOff);
    views_.omissionWindow->setText(ui::Q(s.omissionWindow));
    // A frame without a stored place stays where it is.
    if (s.parameterFrame) places_.PlaceFrame(*views_.parameterFrame, *s.parameterFrame);
    if (s.ballFrame) places_.PlaceFrame(*views_.ballFrame, *s.ballFrame);
    if (s.chartFrame) places_.PlaceFrame(*views_.chartFrame, *s.chartFrame);
}

void WindowSettings::RestoreWindow(const StartSettings& settings) {
    QMainWindow& window = *views_.window;
    WindowShow state = WindowShow::Maximized;
    // Place and state are optional on their own: a stored rectangle without a state is applied,
    // and the window still opens maximized. Placing comes before the switch, so it is done for
    // each of the three states.
    if (settings.window) {
        if (settings.window->rect) places_.PlaceWindow(window, *settings.window->rect);
        if (settings.window->state) state = *settings.window->state;
    }
    switch (state) {
        case WindowShow::Normal:
            window.showNormal();
            places_.KeepWindowOnScreen(window);
            break;
        case WindowShow::Minimized:
            window.showMinimized();
            break;
        case WindowShow::Maximized:
            window.showMaximized();
            break;
    }
}

ShutdownSettings WindowSettings::Collect() const {
    ShutdownSettings s;
    s.ballPanel = views_.ballPanel->State();
    s.tooltipsOff = views_.tooltipsOff->isChecked();
    s.soundOff = views_.soundOff->isChecked();
    s.sortCaption = views_.ballPanel->SortCaption().toStdString();
    // Qt gives -1 here when the list has no current row.
    s.formListIndex = views_.formList->currentRow();
    s.showBallPanel = views_.showBallPanel->isChecked();
    s.omissionWindow = views_.omissionWindow->text().toStdString();
    s.parameterFrame = places_.SavedPosition(*views_.parameterFrame);
    s.ballFrame = places_.SavedPosition(*views_.ballFrame);
    s.chartFrame = places_.SavedPosition(*views_.chartFrame);
    const QMainWindow& window = *views_.window;
    // A minimized window leaves s.window unset, so neither its state nor its rectangle is
    // collected. The state written below is therefore only Maximized or Normal.
    if (!window.isMinimized()) {
        const WindowShow state = window.isMaximized() ? WindowShow::Maximized : WindowShow::Normal;
        s.window = WindowPlacementText(state, places_.SavedWindowRect(window));
    }
    return s;
}

}  // namespace hd::app
