// The main window's frames over its panes: the parameter frame (Frame1), the ball panel's
// frame (Frame3) and the trend chart's (frameZST), each at its design place until the user drags
// it elsewhere.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/parameter_controller.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/look.h"

namespace hd::app {

using ui::BackStyle;
using ui::ColorFromBgr;
using ui::HeiTi;
using ui::Q;
using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

// Three frames are created as children of the central widget, so they float over the panes instead
// of taking a share of the layout. Each is named, sized, registered with places_ and left hidden.
// The pointers go into views_, which ApplyDesignTooltips dereferences and SetTabOrder reads, so
// the frames must be built before either runs.
void MainWindow::BuildParameterFrame() {
    views_.parameterFrame = new ui::DragFrame(centralWidget());
    views_.parameterFrame->setObjectName(QStringLiteral("Frame1"));
    views_.parameterFrame->setFrameShape(QFrame::Box);
    views_.parameterFrame->setAutoFillBackground(true);
    views_.parameterFrame->setGeometry(ClientRect(3990, 4050, 4725, 1845));
    // Takes the same left and top as the geometry above; change the two together, or the frame's
    // registered place no longer matches where it starts.
    places_.PlaceFrame(*views_.parameterFrame, {3990, 4050});

    // Laid out rather than placed, so that no control covers another at any font size or scale;
    // the frame grows to what its contents need.
    auto* grid = new QVBoxLayout(views_.parameterFrame);
    // The layout's minimum becomes the frame's own minimum, so larger text pushes the frame past
    // the size set above instead of squeezing the controls.
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    grid->setContentsMargins(TwipsToPixelsX(120), TwipsToPixelsY(20), TwipsToPixelsX(120),
                             TwipsToPixelsY(90));
    grid->setSpacing(TwipsToPixelsY(60));
    auto* caption = new QLabel(Q("参数设置"), views_.parameterFrame);
    caption->setFont(HeiTi(9));
    // The value is ordered blue, green, red: 0x00FF0000 has FF in the blue byte, so name() gives
    // #0000ff, blue rather than red.
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ColorFromBgr(0x00FF0000).name()));
    // A press on the caption passes through to the frame beneath, so the frame can be dragged by
    // its title too.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(caption);

    auto* checks = new QHBoxLayout;
    checks->setSpacing(TwipsToPixelsX(150));
    views_.showBallPanel = new QCheckBox(Q("显示号球盘"), views_.parameterFrame);
    views_.showBallPanel->setObjectName(QStringLiteral("Check1"));
    views_.tooltipsOff = new QCheckBox(Q("关闭功能提示"), views_.parameterFrame);
    views_.tooltipsOff->setObjectName(QStringLiteral("Check3"));
    views_.soundOff = new QCheckBox(Q("关闭声音提示"), views_.parameterFrame);
    views_.soundOff->setObjectName(QStringLiteral("Check4"));
    for (QCheckBox* check : {views_.showBallPanel, views_.tooltipsOff, views_.soundOff})
        checks->addWidget(check);
    checks->addStretch(1);
    grid->addLayout(checks);

    // "欲出指数统计近 [N] 次遗漏": the box stands between the two halves of the label.
    auto* window = new QHBoxLayout;
    window->setSpacing(TwipsToPixelsX(60));
    auto* before = new QLabel(Q("欲出指数统计近"), views_.parameterFrame);
    auto* after = new QLabel(Q("次遗漏"), views_.parameterFrame);
    views_.omissionWindow = new QLineEdit(Q("1"), views_.parameterFrame);
    views_.omissionWindow->setObjectName(QStringLiteral("Text3"));
    views_.omissionWindow->setFont(HeiTi(12, true));
    views_.omissionWindow->setAlignment(Qt::AlignCenter);
    // Read in the same byte order, 0x00C0FFFF is the pale yellow #ffffc0 and 0x000000FF is pure
    // red.
    views_.omissionWindow->setStyleSheet(BackStyle("QLineEdit", 0x00C0FFFF, 0x000000FF));
    // Called once the font is set; later font changes reach the box through eventFilter, which
    // ignores everything until built_ is true.
    FitOmissionWindow(*views_.omissionWindow);
    for (QLabel* label : {before, after}) label->setFont(HeiTi(12));
    window->addWidget(before);
    window->addWidget(views_.omissionWindow);
    window->addWidget(after);
    window->addStretch(1);
    grid->addLayout(window);

    views_.regroup = new QPushButton(Q("随机分组"), views_.parameterFrame);
    views_.regroup->setObjectName(QStringLiteral("Command3_0"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(views_.regroup);
    buttons->addStretch(1);
    grid->addLayout(buttons);
    // Without this the frame would appear together with the main window, as child widgets do
    // unless hidden explicitly.
    views_.parameterFrame->hide();
}

void MainWindow::BuildBallFrame() {
    views_.ballFrame = new ui::DragFrame(centralWidget());
    views_.ballFrame->setObjectName(QStringLiteral("Frame3"));
    views_.ballFrame->setFrameShape(QFrame::NoFrame);
    views_.ballFrame->setAutoFillBackground(true);
    // The selector matches the object name set above, which keeps the colour off the child
    // widgets; rename one and the background is lost.
    views_.ballFrame->setStyleSheet(QStringLiteral("#Frame3 { background: #1d3b5c; }"));
    views_.ballFrame->setGeometry(ClientRect(7710, 1260, 4245, 2835));
    places_.PlaceFrame(*views_.ballFrame, {7710, 1260});
    views_.ballPanel = new ui::BallPanel(views_.ballFrame);
    views_.ballFrame->hide();
}

// Two widgets make up the chart: a plain outer one that carries position and colour, and a
// DragFrame filling it that takes the mouse.
void MainWindow::BuildChartFrame() {
    views_.chartFrame = new QWidget(centralWidget());
    views_.chartFrame->setObjectName(QStringLiteral("frameZST"));
    views_.chartFrame->setAutoFillBackground(true);
    // The Window colour shows only because autoFillBackground is on.
    QPalette palette = views_.chartFrame->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(0x00808080));
    views_.chartFrame->setPalette(palette);
    views_.chartFrame->setGeometry(ClientRect(6000, 2520, 14475, 6225));
    places_.PlaceFrame(*views_.chartFrame, {6000, 2520});
    views_.chartArea = new ui::DragFrame(views_.chartFrame);
    views_.chartArea->setObjectName(QStringLiteral("Frame4"));
    // Dragging the inner frame has to move the outer one, otherwise it would slide about inside
    // its parent.
    views_.chartArea->SetMovingTarget(views_.chartFrame);
    // Copies the outer frame's size, so that must be set first; no layout here carries a later
    // resize over to the inner frame.
    views_.chartArea->setGeometry(QRect(QPoint(0, 0), views_.chartFrame->size()));
    views_.chartFrame->hide();
}

}  // namespace hd::app
