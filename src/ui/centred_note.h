// A note over a view (the hint on an empty grid): centred on its parent, as wide as the parent
// allows up to a limit, and centred again whenever the parent changes size.
#pragma once

#include <QLabel>

namespace hd::ui {

class CentredNote : public QLabel {
    Q_OBJECT
  public:
    CentredNote(QWidget* parent, int widestPixels);

    // Shows the text, placed for the parent's present size.
    void ShowText(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    int widest_;
};

}  // namespace hd::ui
