// A frame the user drags with the left button and closes with the right one.
#pragma once

#include <QFrame>
#include <QPoint>

namespace hd::ui {

class DragFrame : public QFrame {
    Q_OBJECT
  public:
    using QFrame::QFrame;

    // The widget that moves and closes with this frame: the frame itself unless set (a chart
    // area drags its outer frame).
    void SetMovingTarget(QWidget* target) { target_ = target; }

  signals:
    // Hidden by a right-button press (the check box that shows it follows).
    void closedByUser();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QWidget* Target() { return target_ ? target_ : this; }

    QPoint anchor_;
    QWidget* target_ = nullptr;
};

}  // namespace hd::ui
