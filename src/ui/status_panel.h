// One panel of the status bar. When the bar is too narrow for its text the text is cut off with
// "…" and the whole of it becomes the panel's tooltip; a panel never widens the window.
#pragma once

#include <QLabel>

namespace hd::ui {

class StatusPanel : public QLabel {
    Q_OBJECT
  public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // True while the text does not fit. The panel's own tooltip (the risk warning has one) shows
    // when nothing is cut off.
    bool Elided() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace hd::ui
