// The form list Listxm. A click shows the form it was released over; by keyboard, Enter shows
// the current form at once and moving through the list shows the form the user stops on.
#pragma once

#include <QListWidget>
#include <QTimer>

namespace hd::ui {

class FormList : public QListWidget {
    Q_OBJECT
  public:
    explicit FormList(QWidget* parent = nullptr);

    // How long the current entry must stay before the keys' move shows it: a user holding an
    // arrow key passes entries without starting a view for each.
    static constexpr int kSettleMilliseconds = 300;

  signals:
    // The user asked by keyboard for the current form.
    void formRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QTimer settle_;
};

}  // namespace hd::ui
