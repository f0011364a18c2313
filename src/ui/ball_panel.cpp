#include "ui/ball_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "tickets/ball_panel_bets.h"
#include "ui/look.h"

namespace hd::ui {
namespace {

constexpr std::uint32_t kDragColour = 0x000000FF;
constexpr std::uint32_t kBankerColour = 0x00FF00FF;
constexpr std::uint32_t kSelectedNumber = 0x00FFFFFF;
constexpr std::uint32_t kUnselectedNumber = 0x00808080;

QString ColourStyle(std::uint32_t bgr) {
    return QStringLiteral("color: %1; background: transparent;").arg(ColorFromBgr(bgr).name());
}

}  // namespace

BallPanel::BallPanel(QWidget* frame) : QObject(frame) {
    for (int k = 0; k < kBallPositions; ++k) {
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
        label->setGeometry(TwipRectToPixels(left - 20 - 60, top + 45 - 60, 480, 480));
        label->raise();  // in front of its ball
        balls_[k] = ball;
        numberLabels_[k] = label;
    }
    bankerSwitch_ = new QCheckBox(QStringLiteral("选胆"), frame);
    bankerSwitch_->setObjectName(QStringLiteral("Check2"));
    bankerSwitch_->setGeometry(TwipRectToPixels(150, 1380, 900, 330));

    const char* const pickCaptions[] = {"全", "反", "加"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(pickCaptions[i]), frame);
        button->setObjectName(QStringLiteral("Command4_%1").arg(i));
        button->setGeometry(TwipRectToPixels(1100 + i * 520, 1350, 480, 390));
    }
    sortButton_ = new QPushButton(
        QString::fromUtf8(kSortByTemperature.data(), static_cast<int>(kSortByTemperature.size())),
        frame);
    sortButton_->setObjectName(QStringLiteral("Command5"));
    sortButton_->setGeometry(TwipRectToPixels(2750, 1350, 1350, 390));

    betLabel_ = new QLabel(frame);
    betLabel_->setObjectName(QStringLiteral("Label4"));
    betLabel_->setFont(HeiTi(12, true));
    betLabel_->setStyleSheet(ColourStyle(0x00FFFF00));
    betLabel_->setAlignment(Qt::AlignCenter);
    betLabel_->setGeometry(TwipRectToPixels(150, 1950, 3950, 600));

    SetState(ParseBallPanel({}, {}));
}

void BallPanel::SetState(const BallPanelState& state) {
    state_ = state;
    for (int k = 0; k < kBallPositions; ++k) ShowPosition(k);
    UpdateBetLabel();
}

void BallPanel::ShowPosition(int k) {
    const BallState s = state_.states[k];
    balls_[k]->setVisible(s != BallState::Unselected);
    balls_[k]->setStyleSheet(ColourStyle(s == BallState::Banker ? kBankerColour : kDragColour));
    numberLabels_[k]->setStyleSheet(
        ColourStyle(s == BallState::Unselected ? kUnselectedNumber : kSelectedNumber));
    numberLabels_[k]->setText(QString::fromStdString(state_.numbers[k]));
}

void BallPanel::SetSortCaption(const QString& caption) {
    sortButton_->setText(caption);
}

QString BallPanel::SortCaption() const {
    return sortButton_->text();
}

void BallPanel::UpdateBetLabel() {
    betLabel_->setText(QString::fromStdString(BetLabelText(BallPanelBetCount(state_))));
}

}  // namespace hd::ui
