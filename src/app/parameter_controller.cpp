/*
 * Wires the parameter frame's switches and the omission window box to what they act on. The
 * constructor connects each check box to the ball frame, the tooltips or the sounds, and puts an
 * event filter on the box. From then on its key releases reach the cache check and its font
 * changes the width.
 */
#include "app/parameter_controller.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "app/command_route.h"
#include "app/sound_cues.h"
#include "ui/drag_frame.h"
#include "ui/look.h"
#include "workspace/folder_upkeep.h"
#include "workspace/user_port.h"

namespace hd::app {

// The wider of two widths wins: 650 twips in pixels, or four zeros in the box's font plus 16
// pixels. With zeros 9 pixels wide the text side asks for 4 * 9 + 16 = 52.
void FitOmissionWindow(QLineEdit& box) {
    box.setFixedWidth(
        std::max(ui::TwipsToPixelsX(650),
                 QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("0000")) + 16));
}

ParameterController::ParameterController(std::filesystem::path appDir, UserPort& port,
                                         SoundCues& cues, ParameterViews views,
                                         std::function<void()> keepFramesInSight, QObject* parent)
    : QObject(parent),
      appDir_(std::move(appDir)),
      port_(port),
      views_(std::move(views)),
      keepFramesInSight_(std::move(keepFramesInSight)) {
    connect(views_.showBallPanel, &QCheckBox::toggled, this,
            [this](bool on) { views_.ballFrame->setVisible(on); });
    connect(views_.tooltipsOff, &QCheckBox::toggled, this, &ParameterController::OnTooltipSwitch);
    connect(views_.soundOff, &QCheckBox::toggled, &cues, &SoundCues::SetMuted);
    // Closing the frame by hand only unticks the box; the toggled signal above then hides the
    // frame, so tick and frame agree.
    connect(views_.ballFrame, &ui::DragFrame::closedByUser, this,
            [this] { views_.showBallPanel->setChecked(false); });
    views_.omissionWindow->installEventFilter(this);
}

void ParameterController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::ShowParameters, [this] { Show(); });
}

void ParameterController::Show() {
    views_.frame->show();
    views_.frame->raise();
    keepFramesInSight_();
}

// Switching off overwrites the tooltip texts without keeping them, so switching on has nothing to
// put back and only tells the user.
void ParameterController::OnTooltipSwitch(bool off) {
    if (off) {
        for (QWidget* view : views_.tipped) view->setToolTip(QString());
        return;
    }
    // They come back with the next start.
    port_.PlayCue("1");
    port_.Inform("好的，窗口各部件的功能提示已经开启，下次重启软件生效！");
}

void ParameterController::DropStaleCache() {
    DropBankerDragCacheIfStale(appDir_, views_.omissionWindow->text().toStdString());
}

bool ParameterController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != views_.omissionWindow) return false;
    // On release rather than press: by then the box has taken the key in and text() holds the new
    // N.
    if (event->type() == QEvent::KeyRelease) DropStaleCache();
    if (event->type() == QEvent::FontChange) FitOmissionWindow(*views_.omissionWindow);
    return false;
}

}  // namespace hd::app
