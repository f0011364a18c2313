// The ball panel's contents (Frame3): fifteen balls with their number labels laid out ten to a
// row, the banker switch, the pick buttons, the sort button and the bet label. It draws a
// core BallPanel value and hands a click on a ball on as numberClicked; what a click does is
// the core's.
#pragma once

#include <QWidget>
#include <array>

#include "store/settings.h"
#include "tickets/ball_panel.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hd::ui {

class BallPanel : public QObject {
    Q_OBJECT
  public:
    // Builds the controls inside `frame`.
    explicit BallPanel(QWidget* frame);

    // Draws `panel`: balls, number labels, the sort button's caption and the bet label
    // (投注需求).
    void SetPanel(const hd::BallPanel& panel);
    const hd::BallPanel& Panel() const { return panel_; }
    // "选胆" is ticked.
    bool BankerMode() const;

    // The saved states and numbers, the order staying as it is.
    void SetState(const BallPanelState& state);
    const BallPanelState& State() const { return panel_.State(); }
    // The saved caption, which restores the order shown.
    void SetSortCaption(const QString& caption);
    QString SortCaption() const;

  signals:
    // A left click on the ball at `position` (1..15).
    void numberClicked(int position);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPosition(int position);

    hd::BallPanel panel_;
    std::array<QLabel*, kBallPositions> balls_{};
    std::array<QLabel*, kBallPositions> numberLabels_{};
    QCheckBox* bankerSwitch_ = nullptr;
    QPushButton* sortButton_ = nullptr;
    QLabel* betLabel_ = nullptr;
    QObject* pressed_ = nullptr;  // the ball a left press began on
};

}  // namespace hd::ui
