// The trend chart in the window (走势图): drawn for a row of the statistics grid when its legend
// is clicked, paged with "->" and "<-", closed or saved as a picture from its right-click menu,
// moved by dragging (its place is kept as "zst" at shutdown). While the chart is open its row's
// cells show which row it belongs to.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>

#include "chart/trend_chart.h"
#include "store/text_codec.h"

class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace hd {
class UserPort;
}

namespace hd::ui {
class DragFrame;
class StatisticsModel;
class TrendChartView;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;

struct ChartViews {
    QWidget* frame = nullptr;       // frameZST
    ui::DragFrame* area = nullptr;  // Frame4, which the frame is dragged by
    ui::StatisticsModel* rows = nullptr;
};

// Where the user wants the picture (the proposed path given); "" when they cancel.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& proposal)>;

class ChartController : public QObject {
    Q_OBJECT
  public:
    ChartController(UserPort& port, ChartViews views, QObject* parent = nullptr);

    // Takes its commands on the route; its buttons and menu give them.
    void RegisterCommands(CommandRoute& route);
    // Draws the chart of grid row `row` (1 = the first data row) and colours the row.
    void Open(int row);
    // Hides the chart; its row gets its normal colours back.
    void Close();
    void Page(Paging direction);
    // "保存走势图…": asks where, then writes the chart as a PNG picture.
    void SaveAs();
    // The chart as it shows, as a PNG file written whole (nothing is left of a failed write).
    WriteResult SavePicture(const std::filesystem::path& path) const;
    // The save dialog (tests answer without one).
    void SetSaveFileChooser(SaveFileChooser choose) { chooseFile_ = std::move(choose); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildContents();
    void BuildMenu();
    void ShowChart();
    QString ProposedPicturePath() const;

    UserPort& port_;
    ChartViews views_;
    SaveFileChooser chooseFile_;

    ui::TrendChartView* view_ = nullptr;
    QLabel* title_ = nullptr;           // Label3(6)
    std::array<QLabel*, 4> figures_{};  // 出现次数, 最大遗漏, 平均遗漏, 当前遗漏
    QPushButton* later_ = nullptr;      // Command3(1) "->"
    QPushButton* earlier_ = nullptr;    // Command3(2) "<-"
    QMenu* menu_ = nullptr;

    // The chart shown: its row's texts, runs and paging.
    std::string formName_;
    std::string itemText_;
    LegendRuns runs_;
    std::int64_t offset_ = 0;
};

}  // namespace hd::app
