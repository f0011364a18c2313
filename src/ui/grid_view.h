// The grids' table view. Three habits a user expects of a long grid that the plain view lacks:
// taking the focus (by Tab or a click) leaves it where it was scrolled, a click on a cell wider
// than the view (the legend) does not scroll it sideways, and a cell whose text is cut off
// shows the whole text as its tooltip.
#pragma once

#include <QTableView>

namespace hd::ui {

class GridView : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

}  // namespace hd::ui
