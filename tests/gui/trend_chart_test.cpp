// The trend chart in the window: opened from a row's legend, its row coloured while it is open,
// paged, closed and saved from its menu, dragged, and painted where the model puts its lines.
#include "ui/trend_chart.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/chart_controller.h"
#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;
using Model = ui::StatisticsModel;

// A legend with `appearances` stars, its runs cycling 0..6.
std::string LongLegend(int appearances) {
    std::string legend;
    for (int k = 0; k < appearances; ++k) legend += std::to_string(k % 7) + "★";
    return legend + "2";
}

class TrendChartTest : public GuiTest {
  protected:
    // Rows "形态1".. with the given legends.
    void StartWithLegends(const std::vector<std::string>& legends) {
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        view.rows.clear();
        for (std::size_t i = 0; i < legends.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            view.rows.push_back(
                SavedGridRow{"", "形态" + n, n + "号", "0", "5", "6", "7", legends[i], "0000" + n});
        }
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        CopyCues();
        StartedWindow();
        window_->showNormal();
        window_->resize(1800, 1000);  // the legend column in sight
        QApplication::processEvents();
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    void ClickLegend(int row) {
        const QPoint at =
            Grid()->visualRect(Grid()->model()->index(row - 1, Model::LegendColumn)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    QColor Back(int row, int column) {
        return Grid()->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QColor>();
    }
    // The colours of a row's form, item and legend cells.
    std::vector<QColor> RowColours(int row) {
        return {Back(row, Model::FormColumn), Back(row, Model::ItemColumn),
                Back(row, Model::LegendColumn)};
    }
    std::vector<QColor> Normal() {
        return {ui::ColorFromBgr(0x00DCE8FC), ui::ColorFromBgr(0x004968FC),
                ui::ColorFromBgr(0x00B4D7FA)};
    }
    std::vector<QColor> Highlighted() {
        return {ui::ColorFromBgr(0x0000FF00), ui::ColorFromBgr(0x00FF0000),
                ui::ColorFromBgr(0x0000FF00)};
    }
    QString Text(const char* label) { return Find<QLabel>(label)->text(); }
    ui::TrendChartView* View() { return Find<ui::TrendChartView>("trendChart"); }
    app::ChartController* Controller() {
        return window_->findChild<app::ChartController*>(QStringLiteral("chartController"));
    }
    void RightClickChart() {
        QTest::mouseClick(Find<QWidget>("Frame4"), Qt::RightButton, {}, QPoint(40, 200));
    }
    int OkCues() {
        int n = 0;
        for (const auto& call : *cues_) n += call[0].toString() == QStringLiteral("ok");
        return n;
    }

    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(TrendChartTest, LegendClickOpensTheChartAndTheMenuClosesIt) {
    StartWithLegends({"3★★5★1", LongLegend(120), "★★"});
    QWidget* frame = Find<QWidget>("frameZST");
    EXPECT_FALSE(frame->isVisible());

    ClickLegend(1);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(Text("Label3_6"), QStringLiteral("形态1->1号--历史遗漏走势图"));
    EXPECT_EQ(Text("Label1_5"), QStringLiteral("3"));  // 出现次数
    EXPECT_EQ(Text("Label1_4"), QStringLiteral("5"));  // 最大遗漏
    EXPECT_EQ(Text("Label1_2"), QStringLiteral("3"));  // 平均遗漏: 9 / 3
    EXPECT_EQ(Text("Label1_3"), QStringLiteral("1"));  // 当前遗漏
    EXPECT_FALSE(Find<QPushButton>("Command3_1")->isVisible());
    EXPECT_EQ(RowColours(1), Highlighted());
    EXPECT_EQ(RowColours(2), Normal());
    EXPECT_EQ(OkCues(), 1);

    // Another row's chart replaces it; the first row gets its colours back.
    ClickLegend(2);
    EXPECT_EQ(Text("Label1_5"), QStringLiteral("120"));
    EXPECT_EQ(RowColours(1), Normal());
    EXPECT_EQ(RowColours(2), Highlighted());
    QPushButton* later = Find<QPushButton>("Command3_1");
    QPushButton* earlier = Find<QPushButton>("Command3_2");
    ASSERT_TRUE(later->isVisible());
    ASSERT_TRUE(earlier->isVisible());
    const double newest = View()->Chart().points.back().x;
    EXPECT_DOUBLE_EQ(newest, 13150);
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(View()->Chart().points.back().x, newest - 1800);
    QTest::mouseClick(earlier, Qt::LeftButton);
    QTest::mouseClick(earlier, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(View()->Chart().points.back().x, newest + 1800);
    EXPECT_TRUE(frame->isVisible());

    // The right button brings the chart's menu; 关闭 hides the chart and restores the colours,
    // and the row stays the highlighted one.
    RightClickChart();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("chartMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(frame->isVisible());
    menu->findChild<QAction*>(QStringLiteral("chartClose"))->trigger();
    menu->hide();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(RowColours(2), Normal());
    EXPECT_EQ(window_->findChild<Model*>()->Selection().highlightedRow, 2);
}

TEST_F(TrendChartTest, AFrameDraggedByTheChartKeepsItsPlace) {
    StartWithLegends({"1★2"});
    ClickLegend(1);
    QWidget* frame = Find<QWidget>("frameZST");
    QWidget* area = Find<QWidget>("Frame4");
    const QPoint before = frame->pos();
    const QPoint press(300, 200);  // over the line and its labels: they let the press through
    QTest::mousePress(area, Qt::LeftButton, {}, press);
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(-45, 30)),
                     QPointF(area->mapToGlobal(press + QPoint(-45, 30))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, press + QPoint(-45, 30));
    EXPECT_EQ(frame->pos(), before + QPoint(-45, 30));
    const QPoint moved = frame->pos();
    CloseWindow();

    StartedWindow();
    EXPECT_EQ(Find<QWidget>("frameZST")->pos(), moved);
}

TEST_F(TrendChartTest, SavedPictureHasTheChartsSize) {
    StartWithLegends({"3★★5★1"});
    ClickLegend(1);
    app::ChartController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    QString proposed;
    QString answer = QString::fromStdString((appDir_ / "走势").string());
    controller->SetSaveFileChooser([&](QWidget*, const QString& proposal) {
        proposed = proposal;
        return answer;
    });
    RightClickChart();
    auto* menu = window_->findChild<QMenu*>(QStringLiteral("chartMenu"));
    menu->findChild<QAction*>(QStringLiteral("chartSave"))->trigger();
    menu->hide();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("形态1 1号走势图.png"))) << proposed.toStdString();
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString((appDir_ / "走势.png").string()), "PNG"));
    EXPECT_EQ(picture.size(), Find<QWidget>("frameZST")->size());
    EXPECT_TRUE(prompts_.told.isEmpty()) << prompts_.told.join('\n').toStdString();

    // A place that cannot be written is said; a cancelled dialog writes nothing.
    answer = QString::fromStdString((appDir_ / "no such folder" / "x.png").string());
    controller->SaveAs();
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].startsWith(QStringLiteral("走势图未能保存：")))
        << prompts_.told[0].toStdString();
    EXPECT_FALSE(fs::exists(appDir_ / "no such folder"));
    answer.clear();
    controller->SaveAs();
    EXPECT_EQ(prompts_.told.size(), 1);
}

TEST_F(TrendChartTest, ALegendThatIsNotRunsIsRefusedAndChangesNothing) {
    StartWithLegends({"3★1", "2★x★1"});
    ClickLegend(1);
    ClickLegend(2);
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_EQ(prompts_.told[0],
              QStringLiteral("无法画出走势图：出现图例只能由遗漏次数和“★”组成，第2段是“x”"));
    // The first row's chart stays, with its row's colours.
    EXPECT_TRUE(Find<QWidget>("frameZST")->isVisible());
    EXPECT_EQ(Text("Label3_6"), QStringLiteral("形态1->1号--历史遗漏走势图"));
    EXPECT_EQ(RowColours(1), Highlighted());
    EXPECT_EQ(RowColours(2), Normal());
}

// The lines are painted where the model puts them, in their colours (a mix-up of the colour
// bytes or of twips and pixels shows here), and no two value labels cover each other.
TEST_F(TrendChartTest, LinesArePaintedWhereTheModelPutsThem) {
    StartWithLegends({"0★6★0★6", LongLegend(400)});
    ClickLegend(1);
    const QImage painted = View()->grab().toImage();
    const auto colourAt = [&painted](double xTwips, double yTwips) {
        return painted.pixelColor(static_cast<int>(xTwips * ui::TwipsToPixelsX(14400) / 14400),
                                  static_cast<int>(yTwips * ui::TwipsToPixelsY(14400) / 14400));
    };
    // Up from 5800 to 900 (red), then down (yellow), each sampled at its middle.
    const QColor up = colourAt(225, 3350);
    EXPECT_TRUE(up.red() > 200 && up.green() < 60 && up.blue() < 60) << up.name().toStdString();
    const QColor down = colourAt(375, 3350);
    EXPECT_TRUE(down.red() > 200 && down.green() > 200 && down.blue() < 60)
        << down.name().toStdString();

    ClickLegend(2);
    View()->grab();
    const TrendChart& chart = View()->Chart();
    const auto& drawn = View()->DrawnLabels();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().point, chart.labels.size() - 1);  // the newest point's, always
    for (std::size_t a = 0; a < drawn.size(); ++a) {
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            EXPECT_FALSE(drawn[a].box.intersects(drawn[b].box)) << a << " " << b;
        }
    }
}

}  // namespace
}  // namespace hd::test
