/*
 * Builds the controls of the ball panel inside a given frame and keeps them in step with a core
 * panel value. Every change of that value goes through SetPanel, which stores it and redraws all
 * positions, the sort caption and the bet label. In the other direction, an event filter on the
 * balls and number labels turns a left press and release into numberClicked. The click changes
 * nothing here; whoever receives it has to hand in a new panel.
 */
#include "ui/ball_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include "ui/look.h"

namespace hd::ui {
namespace {

// Colours are written blue, green, red from the high byte down, so 0x000000FF is red and
// 0x00FFFF00 is cyan.
constexpr std::uint32_t kDragColour = 0x000000FF;
constexpr std::uint32_t kBankerColour = 0x00FF00FF;
constexpr std::uint32_t kSelectedNumber = 0x00FFFFFF;
constexpr std::uint32_t kUnselectedNumber = 0x00808080;

QString ColourStyle(std::uint32_t bgr) {
    return QStringLiteral("color: %1; background: transparent;").arg(ColorFromBgr(bgr).name());
}

}  // namespace

// The frame is the parent of this object and of the controls, so it deletes them all; the member
// pointers own nothing.
BallPanel::BallPanel(QWidget* frame) : QObject(frame) {
    for (int k = 0; k < kBallPositions; ++k) {
        // Positions are laid out in twips, ten to a row. For k = 12 that is column 2 of row 1:
        // left 2 * 400 + 150 = 950, top 480 + 345 = 825.
        const int left = (k % 10) * 400 + 150;
        const int top = (k / 10) * 480 + 345;
        auto* ball = new QLabel(QStringLiteral("●"), frame);
        ball->setObjectName(QStringLiteral("hq%1").arg(k + 1));
        ball->setFont(HeiTi(24));
        ball->setAlignment(Qt::AlignCenter);
        ball->setGeometry(TwipRectToPixels(left - 60, top - 60, 480, 480));
        auto* label = new QLabel(frame);
        label->setObjectName(QStringLiteral("Labelhsz%1").arg(k + 1));
        label->setFont(HeiTi(9, true));
        label->setAlignment(Qt::AlignCenter);
        // The same size as the ball, but 20 twips further left and 45 further down.
        label->setGeometry(TwipRectToPixels(left - 20 - 60, top + 45 - 60, 480, 480));
        label->raise();  // in front of its ball
        // A press on a ball is a click, not the start of a drag of the frame.
        ball->installEventFilter(this);
        label->installEventFilter(this);
        balls_[k] = ball;
        numberLabels_[k] = label;
    }
    bankerSwitch_ = new QCheckBox(QStringLiteral("选胆"), frame);
    bankerSwitch_->setObjectName(QStringLiteral("Check2"));
    bankerSwitch_->setGeometry(TwipRectToPixels(150, 1380, 900, 330));
    // White words on the dark panel. Set in the palette, not a style sheet: a sheet's colour
    // would paint the tick white on the white box too, which makes a ticked box look disabled.
    QPalette words = bankerSwitch_->palette();
    words.setColor(QPalette::WindowText, Qt::white);
    bankerSwitch_->setPalette(words);

    const char* const pickCaptions[] = {"全", "反", "加"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(pickCaptions[i]), frame);
        button->setObjectName(QStringLiteral("Command4_%1").arg(i));
        button->setGeometry(TwipRectToPixels(1100 + i * 520, 1350, 480, 390));
    }
    sortButton_ = new QPushButton(frame);
    sortButton_->setObjectName(QStringLiteral("Command5"));
    sortButton_->setGeometry(TwipRectToPixels(2750, 1350, 1350, 390));

    betLabel_ = new QLabel(frame);
    betLabel_->setObjectName(QStringLiteral("Label4"));
    betLabel_->setFont(HeiTi(12, true));
    betLabel_->setStyleSheet(ColourStyle(0x00FFFF00));
    betLabel_->setAlignment(Qt::AlignCenter);
    betLabel_->setGeometry(TwipRectToPixels(150, 1950, 3950, 600));

    // The qualifier is needed: inside this class a plain BallPanel means the widget class.
    // Starting from a default panel gives every control its text and colour before a saved state
    // arrives.
    SetPanel(hd::BallPanel());
}

void BallPanel::SetPanel(const hd::BallPanel& panel) {
    panel_ = panel;
    for (int k = 0; k < kBallPositions; ++k) ShowPosition(k);
    sortButton_->setText(Q(panel_.SortCaption()));
    betLabel_->setText(Q(panel_.BetLabel()));
}

bool BallPanel::BankerMode() const {
    return bankerSwitch_->isChecked();
}

void BallPanel::SetState(const BallPanelState& state) {
    // The panel is rebuilt from the new state and the present caption; SetSortCaption does the
    // reverse, so neither setter loses what the other restored.
    SetPanel(hd::BallPanel(state, panel_.SortCaption()));
}

void BallPanel::SetSortCaption(const QString& caption) {
    SetPanel(hd::BallPanel(panel_.State(), caption.toStdString()));
}

QString BallPanel::SortCaption() const {
    return sortButton_->text();
}

// Here k counts from 0, while object names and numberClicked count from 1. An unselected position
// hides its ball and leaves a grey number, which still takes clicks.
void BallPanel::ShowPosition(int k) {
    const BallState s = panel_.State().states[k];
    balls_[k]->setVisible(s != BallState::Unselected);
    balls_[k]->setStyleSheet(ColourStyle(s == BallState::Banker ? kBankerColour : kDragColour));
    numberLabels_[k]->setStyleSheet(
        ColourStyle(s == BallState::Unselected ? kUnselectedNumber : kSelectedNumber));
    numberLabels_[k]->setText(QString::fromStdString(panel_.State().numbers[k]));
}

// Returning true keeps a left click on a ball from reaching the label or the frame; other events
// pass through. A double click arrives as press, release, double click, release and so sends
// numberClicked twice.
bool BallPanel::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;  // the right button closes the frame
    int position = 0;
    for (int k = 0; k < kBallPositions; ++k) {
        if (watched == balls_[k] || watched == numberLabels_[k]) position = k + 1;
    }
    // Zero means that the watched object is neither a ball nor a number label.
    if (position == 0) return false;
    if (type == QEvent::MouseButtonRelease) {
        // A click ends where it began, as a button's does.
        const auto* widget = static_cast<QWidget*>(watched);
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it, so the position is checked too: dragging off the ball cancels the click.
        if (pressed_ == watched && widget->rect().contains(mouse->position().toPoint())) {
            emit numberClicked(position);
        }
        // Forgotten after every release, so that an old press cannot pair with a later one.
        pressed_ = nullptr;
    } else {
        // A double click is a second click.
        pressed_ = watched;
    }
    return true;
}

}  // namespace hd::ui
