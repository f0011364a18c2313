// The history grid: loading, its look, hover widths, manual entry and the outside chart link.
#include <QDate>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "ui/history_model.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;
using ui::ColorFromBgr;

class HistoryViewTest : public GuiTest {
  protected:
    QTableView* Grid() { return Find<QTableView>("CPhistory"); }
    QVariant Cell(int row, int column, int role = Qt::DisplayRole) {
        return Grid()->model()->index(row, column).data(role);
    }
    void RightClick(int row, int column) {
        QTableView* grid = Grid();
        grid->scrollTo(grid->model()->index(row, column));
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    }
};

TEST_F(HistoryViewTest, LoadedGridLook) {
    WriteText(files::kHistoryStore, "[h]\r\n2026=01020304050607080910\r\n2027=1112131415\r\n");
    fs::create_directories(In(files::kPictureFolder));
    fs::copy_file(fs::path(HD_ASSET_DIR) / "CPdata/ball.jpg", In(files::kBallPicture));
    fs::copy_file(fs::path(HD_ASSET_DIR) / "CPdata/ball1.jpg", In(files::kBallPicture610));
    StartedWindow();
    EXPECT_EQ(window_->windowTitle(),
              QStringLiteral("华东15选5遥峰数谱 V%1--共有历史数据 3 期").arg(HD_VERSION));
    ASSERT_EQ(Grid()->model()->rowCount(), 3);
    EXPECT_EQ(Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("期 号"));
    EXPECT_EQ(Grid()->model()->headerData(16, Qt::Horizontal).toString(), QStringLiteral("15"));
    EXPECT_EQ(Cell(2, 0).toString(), QStringLiteral("2027001"));
    EXPECT_EQ(Cell(1, 1).toString(), QStringLiteral("06 07 08 09 10"));
    EXPECT_EQ(Cell(0, 1, Qt::ForegroundRole).value<QColor>(), ColorFromBgr(0x000000FF));
    // Second row: even colours.
    EXPECT_EQ(Cell(1, 0, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x00C0FFC0));
    EXPECT_EQ(Cell(1, 1, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x00CED1FF));
    EXPECT_FALSE(Cell(0, 0, Qt::BackgroundRole).isValid());
    // Number 01 was last drawn two draws ago: grey counts on grey.
    EXPECT_EQ(Cell(2, 2).toString(), QStringLiteral("2"));
    EXPECT_EQ(Cell(2, 2, Qt::ForegroundRole).value<QColor>(), ColorFromBgr(0x00808080));
    EXPECT_EQ(Cell(2, 2, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x00E0E0E0));
    // The middle band, and the ball pictures behind drawn numbers.
    EXPECT_EQ(Cell(0, 7, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x00E1FDE6));
    EXPECT_TRUE(Cell(1, 7, ui::HistoryModel::PictureRole).isValid());
    EXPECT_TRUE(Cell(0, 2, ui::HistoryModel::PictureRole).isValid());
    EXPECT_FALSE(Cell(2, 2, ui::HistoryModel::PictureRole).isValid());
}

TEST_F(HistoryViewTest, HoverOverRecentPeriodsWidensTheGrid) {
    fs::create_directories(In(files::kPictureFolder));
    ASSERT_TRUE(WriteHistoryStore(In(files::kHistoryStore), GenerateHistory(60, 3)));
    StartedWindow();
    QTableView* grid = Grid();
    const auto hover = [&](int row, int column) {
        grid->scrollTo(grid->model()->index(row, column));
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        return grid->width();
    };
    // Narrow, the period and numbers in their design width; widened, at least the design width
    // and wide enough for every number column.
    const int narrow = ui::TwipsToPixelsX(3240);
    const int wide = hover(59, 0);  // the latest draw
    EXPECT_GE(wide, ui::TwipsToPixelsX(7800));
    EXPECT_LE(grid->columnViewportPosition(16) + grid->columnWidth(16), grid->viewport()->width());
    EXPECT_EQ(hover(41, 0), wide);    // the 19th latest
    EXPECT_EQ(hover(59, 1), wide);    // another column changes nothing
    EXPECT_EQ(hover(40, 0), narrow);  // the 20th latest
    EXPECT_EQ(hover(59, 0), wide);
    QMouseEvent overStats(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Find<QTableView>("CPtjsj")->viewport(), &overStats);
    EXPECT_EQ(grid->width(), narrow);
}

TEST_F(HistoryViewTest, ManualEntryAcceptedAndRefused) {
    WriteText(files::kHistoryStore, "[h]\r\n2026=0102030405\r\n");
    StartedWindow();
    struct Case {
        std::optional<QString> answer;
        bool added;
        bool told;
    };
    const Case cases[] = {
        {std::nullopt, false, false},                               // cancelled
        {QStringLiteral("2026002 01 02 03 04"), false, true},       // four numbers
        {QStringLiteral("2026002 01 02 03 04 05  "), false, true},  // two trailing blanks
        {QStringLiteral("2026002 01 01 02 03 04 "), false, true},   // a repeated number
        {QStringLiteral("2026003 01 02 03 04 05 "), false, true},   // not the next period
        {QStringLiteral("2026002 07 01 12 03 09 "), true, false},
        {QStringLiteral("2026003 15 14 13 11 10"), true, false},  // no trailing blank
    };
    int rows = 1;
    for (const auto& c : cases) {
        prompts_.told.clear();
        prompts_.answers = {c.answer};
        RightClick(0, 1);
        rows += c.added;
        EXPECT_EQ(Grid()->model()->rowCount(), rows) << c.answer.value_or("cancel").toStdString();
        EXPECT_EQ(!prompts_.told.isEmpty(), c.told) << c.answer.value_or("cancel").toStdString();
    }
    EXPECT_EQ(prompts_.titles.first(), QStringLiteral("请手动输入2026002期开奖号码"));
    EXPECT_EQ(prompts_.asked.first(),
              QStringLiteral("请手动输入2026002期开奖号码：期号后接5个两位号码，以空格分隔。\n"
                             "例如：2026002 01 03 07 09 12"));
    // The period is proposed to type the numbers after, not to be typed over.
    EXPECT_EQ(prompts_.proposals.first(), QStringLiteral("2026002 "));
    EXPECT_EQ(prompts_.beginnings.first(), QStringLiteral("2026002 "));
    EXPECT_EQ(ReadIniKey("h", "2026", In(files::kHistoryStore)), "010203040501030709121011131415");
    EXPECT_EQ(Cell(1, 0).toString(), QStringLiteral("2026002"));
    EXPECT_EQ(Cell(1, 1).toString(), QStringLiteral("01 03 07 09 12"));
    EXPECT_EQ(Cell(1, 0, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x0000FFFF));
    EXPECT_EQ(Cell(1, 1, Qt::BackgroundRole).value<QColor>(), ColorFromBgr(0x0000FFFF));
    EXPECT_EQ(Cell(2, 1).toString(), QStringLiteral("10 11 13 14 15"));
    EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("共有历史数据 3 期")));
    EXPECT_EQ(window_->Draws().size(), 3u);
}

// The real input box: a proposal comes selected, so typing replaces it; a beginning leaves the
// cursor after it, so that the numbers typed follow the period.
TEST(InputBoxTest, ABeginningIsTypedOnAndAProposalTypedOver) {
    app::DialogPrompts prompts;
    const struct {
        bool typeOn;
        QString answer;
    } cases[] = {
        {true, QStringLiteral("2026042 01 03 07 09 12")},
        {false, QStringLiteral("01 03 07 09 12")},
    };
    for (const auto& c : cases) {
        QString selected = QStringLiteral("none seen");
        QTimer::singleShot(0, [&selected] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QInputDialog*>(top);
                if (!box || !box->isVisible()) continue;
                auto* edit = box->findChild<QLineEdit*>();
                selected = edit->selectedText();
                QTest::keyClicks(edit, QStringLiteral("01 03 07 09 12"));
                box->accept();
            }
        });
        const QString title = QStringLiteral("请手动输入2026042期开奖号码");
        const auto answer =
            c.typeOn ? prompts.AskToComplete(nullptr, title, title, QStringLiteral("2026042 "))
                     : prompts.AskText(nullptr, title, title, QStringLiteral("2026042 "));
        EXPECT_EQ(selected, c.typeOn ? QString() : QStringLiteral("2026042 "));
        EXPECT_EQ(answer.value_or(QStringLiteral("cancelled")), c.answer);
    }
}

TEST_F(HistoryViewTest, FailedStoreWriteAddsNoRow) {
    // A folder where the store should be: it cannot be read, which the start says, and manual
    // entry is refused before it asks for a draw it could not store.
    fs::create_directories(In(files::kHistoryStore) / "kept");
    StartedWindow();
    prompts_.answers = {QStringLiteral("2026001 01 02 03 04 05 ")};
    RightClick(0, 1);
    ASSERT_EQ(prompts_.told.size(), 2);
    for (const auto& text : prompts_.told) EXPECT_TRUE(text.contains(QStringLiteral("无法读取")));
    EXPECT_TRUE(prompts_.asked.isEmpty());
    EXPECT_EQ(window_->Draws().size(), 0u);
    EXPECT_EQ(Cell(0, 0).toString(), QString());
    EXPECT_TRUE(fs::is_directory(In(files::kHistoryStore) / "kept"));
}

TEST_F(HistoryViewTest, RightClickElsewhereOpensTheChartPage) {
    WriteText(files::kHistoryStore, "[h]\r\n2026=0102030405\r\n");
    WriteText(files::kSettingsFile, "[s]\r\n随1=x\r\n");
    StartedWindow();
    RightClick(0, 5);
    EXPECT_TRUE(opened_.isEmpty());
    ASSERT_EQ(prompts_.told.size(), 1);  // no host set yet: say where to set it
    CloseWindow();

    ASSERT_TRUE(WriteIniKey("s", "fbt", "https://charts.test/", In(files::kSettingsFile)));
    StartedWindow();
    RightClick(0, 0);
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.first(), QUrl(QStringLiteral("https://charts.test/plot/sh15x5-hmfb.html")));
}

// The widened grid draws each recent draw's numbers as a ball with the number on it: in the
// band of numbers 06 to 10 the ball must not disappear under the band's pale green.
TEST_F(HistoryViewTest, BallsArePaintedOverTheBandsBackground) {
    WriteText(files::kHistoryStore, "[h]\r\n2026=0106081015\r\n");
    fs::create_directories(In(files::kPictureFolder));
    fs::copy_file(fs::path(HD_ASSET_DIR) / "CPdata/ball.jpg", In(files::kBallPicture));
    fs::copy_file(fs::path(HD_ASSET_DIR) / "CPdata/ball1.jpg", In(files::kBallPicture610));
    StartedWindow();
    QTableView* grid = Grid();
    QMouseEvent hover(QEvent::MouseMove, QPointF(5, 5),
                      grid->viewport()->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &hover);
    const QImage shown = grid->viewport()->grab().toImage();
    struct Case {
        int column;
        bool blue;  // the ball of 06..10; red for the others
    };
    for (const Case c :
         {Case{2, false}, Case{7, true}, Case{9, true}, Case{11, true}, Case{16, false}}) {
        const QRect cell = grid->visualRect(grid->model()->index(0, c.column));
        ASSERT_TRUE(grid->viewport()->rect().contains(cell)) << c.column;
        int ball = 0;
        int white = 0;
        int band = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor p = shown.pixelColor(x, y);
                if (c.blue ? p.blue() > 100 && p.blue() > p.red() + 60 && p.green() < 120
                           : p.red() > 100 && p.red() > p.blue() + 60 && p.green() < 100) {
                    ++ball;
                }
                if (p.red() > 235 && p.green() > 235 && p.blue() > 235) ++white;
                if (p == ui::ColorFromBgr(0x00E1FDE6)) ++band;
            }
        }
        const int area = cell.width() * cell.height();
        // The ball covers a good part of the cell, the number on it is white, and the band's
        // colour is left only around the ball.
        EXPECT_GT(ball, area / 10) << c.column;
        EXPECT_GT(white, 3) << c.column;
        EXPECT_LT(band, area * 2 / 3) << c.column;
    }
}

TEST_F(HistoryViewTest, EveryNumberColumnCanBeReached) {
    WriteHistory(60, 3);
    StartedWindow();
    QTableView* grid = Grid();
    const auto widen = [&] {
        grid->scrollToBottom();
        const QPoint at = grid->visualRect(grid->model()->index(59, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    };
    const auto lastColumnEnd = [&] {
        return grid->columnViewportPosition(16) + grid->columnWidth(16);
    };
    // With room, the widened grid shows all fifteen number columns.
    widen();
    EXPECT_LE(lastColumnEnd(), grid->viewport()->width());
    // Larger digits than the design's: the columns and the widened grid grow with them.
    QFont large = grid->font();
    large.setPointSize(large.pointSize() * 2);
    for (int c = 2; c < 17; ++c) grid->setColumnWidth(c, grid->columnWidth(c) * 2);
    window_->showNormal();
    window_->resize(window_->minimumSize());
    QApplication::processEvents();
    widen();
    // Wider than the window can show: a scroll bar reaches the columns beyond it.
    if (lastColumnEnd() > grid->viewport()->width()) {
        QScrollBar* across = grid->horizontalScrollBar();
        ASSERT_TRUE(across->isVisible());
        across->setValue(across->maximum());
        EXPECT_LE(lastColumnEnd(), grid->viewport()->width());
    }
}

TEST_F(HistoryViewTest, FirstStartShowsHowToGetDrawsInAndProposesThisYearsFirstPeriod) {
    StartedWindow();
    auto* hint = Find<QLabel>("emptyHint");
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("手工输入")));
    // The update is in this build: the hint names it too.
    EXPECT_TRUE(hint->text().contains(QStringLiteral("更新")));

    const QString first = QString::number(QDate::currentDate().year()) + QStringLiteral("001");
    // A refused entry comes back with what was typed, ready to be mended.
    const QString typo = first + QStringLiteral(" 01 02 03 04 5 ");
    prompts_.answers = {typo, first + QStringLiteral(" 05 04 03 02 01 ")};
    RightClick(0, 1);
    EXPECT_EQ(prompts_.titles.first(), QStringLiteral("请手动输入%1期开奖号码").arg(first));
    EXPECT_EQ(prompts_.proposals, (QStringList{first + QStringLiteral(" "), typo}));
    EXPECT_EQ(prompts_.told.size(), 1);
    ASSERT_EQ(window_->Draws().size(), 1u);
    EXPECT_EQ(Cell(0, 0).toString(), first);
    EXPECT_FALSE(hint->isVisible());
}

}  // namespace
}  // namespace hd::test
