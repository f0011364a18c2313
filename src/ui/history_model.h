// The history grid CPhistory as a model over the program's History: one row per draw, the
// period, the number text and one column per number with the omission counts after each
// number's latest appearance.
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

#include "store/history.h"
#include "ui/history_grid.h"

namespace hd::ui {

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { PeriodColumn = 0, NumbersColumn = 1, FirstNumberColumn = 2 };
    // The ball picture to draw centred behind a cell's text.
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit HistoryModel(const History& history, QObject* parent = nullptr);

    // The ball pictures for numbers 06..10 and for the others; a null pixmap draws none.
    void SetPictures(const QPixmap& middle, const QPixmap& other);
    // After the History was replaced by a fresh load.
    void Reload();
    // After one draw was appended to the History by hand.
    void AppendHandEntered();
    // After `count` draws were appended to the History by the results update or an import.
    void AppendUpdated(std::size_t count);
    // After the History was read again: shown anew when its size is not the grid's. The two
    // above do the same when the History grew by more (another program stored draws too).
    void Follow();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // True when the History is the grid's draws and `count` more; otherwise shown anew.
    bool GrewBy(std::size_t count);
    // Adds `count` rows, each through `addOne`; the blank row of an empty grid becomes the first
    // draw instead of gaining a neighbour.
    template <typename AddOne>
    void AppendRows(std::size_t count, AddOne addOne);

    const History& history_;
    HistoryGrid grid_;
    QPixmap middlePicture_;
    QPixmap otherPicture_;
};

}  // namespace hd::ui
