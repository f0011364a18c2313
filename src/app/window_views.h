// The main window's widgets and models as it builds them; each controller is given the ones it
// works on. The comments give the names the design uses.
#pragma once

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTextEdit;
class QToolBar;
class QWidget;

namespace hd::ui {
class BallPanel;
class CentredNote;
class DragFrame;
class FormList;
class GridView;
class HistoryModel;
class StatisticsModel;
class StatusPanel;
}  // namespace hd::ui

namespace hd::app {

struct WindowViews {
    ui::HistoryModel* historyModel = nullptr;
    ui::StatisticsModel* statsModel = nullptr;

    QToolBar* toolbar = nullptr;           // Toolbar1
    QWidget* untippedButton = nullptr;     // "参数" has no tooltip, not even its caption
    QMenu* rightMenu = nullptr;            // rightcd
    QWidget* historySlot = nullptr;        // the history grid's place; wide, the grid overlaps
    ui::GridView* history = nullptr;       // CPhistory
    QSplitter* panes = nullptr;            // form list | statistics grid | slips
    QSplitter* slipPanes = nullptr;        // slip list over slip view
    ui::FormList* formList = nullptr;      // Listxm
    ui::GridView* statistics = nullptr;    // CPtjsj
    ui::CentredNote* emptyHint = nullptr;  // on the statistics grid while there are no draws
    QListWidget* slipList = nullptr;       // Listtzd
    QTextEdit* slipView = nullptr;         // tzh
    QProgressBar* progress = nullptr;      // jdt
    QWidget* cancelSlot = nullptr;         // room beside the progress bar for the Cancel button
    QPushButton* cancelJob = nullptr;
    QWidget* panelRow = nullptr;  // StatusBar1's four panels
    std::array<ui::StatusPanel*, 4> panels{};

    ui::DragFrame* parameterFrame = nullptr;  // Frame1
    QCheckBox* showBallPanel = nullptr;       // Check1
    QCheckBox* tooltipsOff = nullptr;         // Check3
    QCheckBox* soundOff = nullptr;            // Check4
    QLineEdit* omissionWindow = nullptr;      // Text3
    QPushButton* regroup = nullptr;           // Command3(0) 随机分组
    ui::DragFrame* ballFrame = nullptr;       // Frame3
    ui::BallPanel* ballPanel = nullptr;
    QWidget* chartFrame = nullptr;       // frameZST
    ui::DragFrame* chartArea = nullptr;  // Frame4
};

}  // namespace hd::app
