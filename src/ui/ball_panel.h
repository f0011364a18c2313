// The ball panel's contents (Frame3): fifteen balls with their number labels laid out ten to a
// row, the banker switch, the pick buttons, the sort button and the bet label.
#pragma once

#include <QWidget>
#include <array>

#include "store/settings.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hd::ui {

class BallPanel : public QObject {
    Q_OBJECT
  public:
    // Builds the controls inside `frame`.
    explicit BallPanel(QWidget* frame);

    void SetState(const BallPanelState& state);
    const BallPanelState& State() const { return state_; }
    void SetSortCaption(const QString& caption);
    QString SortCaption() const;
    // 投注需求: the bet label from the current pick.
    void UpdateBetLabel();

  private:
    void ShowPosition(int position);

    BallPanelState state_;
    std::array<QLabel*, kBallPositions> balls_{};
    std::array<QLabel*, kBallPositions> numberLabels_{};
    QCheckBox* bankerSwitch_ = nullptr;
    QPushButton* sortButton_ = nullptr;
    QLabel* betLabel_ = nullptr;
};

}  // namespace hd::ui
