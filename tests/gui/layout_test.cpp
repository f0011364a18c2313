// The window at any size: a minimum below which it does not go, panes that share the width
// with the statistics grid first, borders the user moves and keeps, status panels that always
// fit, and a parameter frame whose controls never cover one another.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "ui/look.h"
#include "ui/status_panel.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

class LayoutTest : public GuiTest {
  protected:
    void StartNormal(QSize size) {
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        view.rows.assign(200, SavedGridRow{"", "连号状态", "01 02 03 -04 05 06 07 08 09 ", "1", "2",
                                           "3", "4", "12★3★★45★6", "00001"});
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        WriteHistory(300);
        StartedWindow();
        Resize(size);
    }
    void Resize(QSize size) {
        window_->showNormal();
        QApplication::processEvents();
        window_->resize(size);
        QApplication::processEvents();
    }
    // A widget's rectangle in the window's coordinates.
    QRect InWindow(const char* name) {
        auto* widget = Find<QWidget>(name);
        return QRect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size());
    }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    int FixedColumns() {
        int width = 0;
        for (int c = 0; c < 7; ++c) width += Grid()->columnWidth(c);
        return width;
    }
};

TEST_F(LayoutTest, WindowStopsAtItsMinimumWithEveryPaneInSight) {
    StartNormal({1400, 900});
    const QSize minimum = window_->minimumSize();
    EXPECT_GE(minimum.width(), 760);
    EXPECT_GE(minimum.height(), 480);
    window_->resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(window_->size(), minimum);

    // Side by side, none covering the next, all within the window.
    const QRect window(QPoint(0, 0), window_->size());
    const char* row[] = {"historySlot", "Listxm", "CPtjsj", "Listtzd"};
    for (std::size_t i = 0; i < std::size(row); ++i) {
        const QRect pane = InWindow(row[i]);
        EXPECT_TRUE(window.contains(pane)) << row[i];
        EXPECT_GE(pane.width(), Find<QWidget>(row[i])->minimumWidth()) << row[i];
        if (i > 0) {
            EXPECT_LE(InWindow(row[i - 1]).right(), pane.left()) << row[i];
        }
    }
    EXPECT_TRUE(window.contains(InWindow("tzh")));
    EXPECT_TRUE(window.contains(InWindow("jdt")));
    EXPECT_LE(InWindow("Listtzd").bottom(), InWindow("tzh").top());
    // The statistics grid keeps a useful width: its tick, form and item columns.
    EXPECT_GE(Grid()->viewport()->width(),
              Grid()->columnWidth(0) + Grid()->columnWidth(1) + Grid()->columnWidth(2) / 2);
    // The risk warning stays in sight, whole.
    const QRect warning = InWindow("StatusBar1_4");
    EXPECT_TRUE(window.contains(warning));
    EXPECT_FALSE(Find<ui::StatusPanel>("StatusBar1_4")->Elided());
    for (const char* panel : {"StatusBar1_1", "StatusBar1_2", "StatusBar1_3"}) {
        EXPECT_LE(InWindow(panel).right(), warning.left()) << panel;
    }
}

TEST_F(LayoutTest, StatisticsGridGetsTheWidthTheOtherPanesCanSpare) {
    StartNormal({1600, 900});
    const int slipsWide = Find<QWidget>("slipPanes")->width();
    const int listWide = Find<QWidget>("Listxm")->width();
    struct Case {
        QSize size;
        bool fixedColumnsInSight;
    };
    // A small 800 × 500, two thirds of a 1920 × 1080 screen, and larger.
    for (const Case c : {Case{{800, 500}, false}, Case{{1280, 720}, true}, Case{{1600, 900}, true},
                         Case{{1900, 1000}, true}}) {
        Resize(c.size);
        const int viewport = Grid()->viewport()->width();
        EXPECT_GE(Grid()->width(), Grid()->minimumWidth()) << c.size.width();
        EXPECT_EQ(viewport >= FixedColumns(), c.fixedColumnsInSight) << c.size.width();
        // The legend fills what the other columns leave, or keeps its own width and scrolls.
        const int legend = Grid()->columnWidth(7);
        if (viewport - FixedColumns() >= ui::TwipsToPixelsX(2000)) {
            EXPECT_EQ(FixedColumns() + legend, viewport) << c.size.width();
        } else {
            EXPECT_EQ(legend, ui::TwipsToPixelsX(2000)) << c.size.width();
            EXPECT_GT(Grid()->horizontalScrollBar()->maximum(), 0) << c.size.width();
        }
        // Narrower than the design, the slips give way before the list.
        if (c.size.width() < 1600) {
            EXPECT_LT(Find<QWidget>("slipPanes")->width(), slipsWide) << c.size.width();
        }
        if (c.size.width() >= 1280) {
            EXPECT_EQ(Find<QWidget>("Listxm")->width(), listWide) << c.size.width();
        }
    }
}

TEST_F(LayoutTest, BordersTheUserMovesStayWhereTheyWereMoved) {
    StartNormal({1400, 900});
    auto* panes = Find<QSplitter>("panes");
    QList<int> sizes = panes->sizes();
    const int list = sizes[0] + 60;
    sizes[1] -= 60;
    sizes[0] = list;
    panes->setSizes(sizes);
    emit panes->splitterMoved(sizes[0], 1);  // as a drag of the handle reports it
    for (const QSize size : {QSize(1600, 900), QSize(1300, 800)}) {
        Resize(size);
        EXPECT_EQ(Find<QWidget>("Listxm")->width(), list) << size.width();
    }
}

TEST_F(LayoutTest, ParameterFrameControlsNeverOverlapAtAnyFontSize) {
    StartNormal({1400, 900});
    window_->Execute(app::Command::ShowParameters);
    auto* frame = Find<QWidget>("Frame1");
    for (const double points : {9.0, 14.0, 22.0}) {
        for (QWidget* control : frame->findChildren<QWidget*>()) {
            QFont font = control->font();
            font.setPointSizeF(points);
            control->setFont(font);
        }
        QApplication::processEvents();
        QList<QWidget*> shown;
        for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible()) continue;
            EXPECT_TRUE(frame->rect().contains(control->geometry()))
                << points << " " << control->objectName().toStdString();
            // What the control needs to show its text whole.
            EXPECT_GE(control->width(), control->minimumSizeHint().width())
                << points << " " << control->objectName().toStdString();
            for (QWidget* other : shown) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << points << " " << control->objectName().toStdString() << " covers "
                    << other->objectName().toStdString();
            }
            shown << control;
        }
        // "近", the N box and "次" stand in this order on one line.
        const QRect box = Find<QLineEdit>("Text3")->geometry();
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("欲出指数统计近")) {
                EXPECT_LE(label->geometry().right(), box.left());
            }
            if (label->text() == QStringLiteral("次遗漏")) {
                EXPECT_GE(label->geometry().left(), box.right());
            }
        }
    }
}

}  // namespace
}  // namespace hd::test
