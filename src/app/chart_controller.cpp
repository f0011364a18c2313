/*
 * Builds the chart frame's contents once and then refills them for each row opened. Open reads the
 * row's legend into runs and keeps these with the row's texts and a paging offset; ShowChart draws
 * from that kept state, and Page changes only the offset before drawing again. The buttons and the
 * menu give their commands to the route, which calls back into the controller. Saving takes a
 * picture of the frame as it stands, encodes it in memory and then writes the file.
 */
#include "app/chart_controller.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>

#include "app/command_route.h"
#include "ui/drag_frame.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/trend_chart.h"
#include "workspace/user_port.h"

namespace hd::app {

using ui::ColorFromBgr;
using ui::HeiTi;
using ui::Q;
using ui::TwipRectToPixels;

namespace {

// The frame beside the line, in twips: the title over it, the figures and the paging buttons in
// a column on the right, where the newest point (at 13150) leaves room.
constexpr int kPlotEnd = 13260;
constexpr int kColumnLeft = 13320;
constexpr int kColumnWidth = 1080;
// The four figures start at 900, 1680, 2460 and 3240. A caption and its value take 660 of each 780
// step, and the last value ends at 3900, well above the buttons at 5400.
constexpr int kFirstFigureTop = 900;
constexpr int kFigureStep = 780;
constexpr int kCaptionHeight = 300;
constexpr int kValueHeight = 360;
constexpr int kButtonTop = 5400;
// Two buttons of 510 in a column of 1080 leave a gap of 60 between them.
constexpr int kButtonWidth = 510;
constexpr int kButtonHeight = 420;

constexpr std::uint32_t kTitleText = 0x00FFFFFF;
constexpr std::uint32_t kCaptionText = 0x00DCD0C8;
constexpr std::uint32_t kValueText = 0x0000FFFF;

// The captions in the order of figures_; the value labels keep the names Label1(5), (4), (2), (3).
constexpr const char* kCaptions[] = {"出现次数", "最大遗漏", "平均遗漏", "当前遗漏"};
constexpr int kValueIndex[] = {5, 4, 2, 3};

QLabel* FrameLabel(QWidget* parent, const QRect& place, const QFont& font, std::uint32_t colour,
                   Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(ColorFromBgr(colour).name()));
    // A press on a label is a press on the frame: it drags or opens the menu.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A file name made of the row's texts: characters a file name cannot hold become "_".
QString PictureName(const std::string& formName, const std::string& itemText) {
    // simplified() trims the ends and turns each run of white space, line breaks included, into
    // one space, so the loop below meets only the other control characters. The texts "A/B" and
    // "1:2" give "A_B 1_2走势图.png".
    QString name = (Q(formName) + QStringLiteral(" ") + Q(itemText)).simplified();
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    return name + Q("走势图.png");
}

QString DefaultChooser(QWidget* parent, const QString& proposal) {
    return QFileDialog::getSaveFileName(parent, Q("保存走势图"), proposal, Q("PNG 图片 (*.png)"));
}

}  // namespace

// The area must already exist and have its size: the contents become its children, and the chart
// view takes over that size here, with no later adjustment in this class.
ChartController::ChartController(UserPort& port, ChartViews views, QObject* parent)
    : QObject(parent), port_(port), views_(views), chooseFile_(DefaultChooser) {
    setObjectName(QStringLiteral("chartController"));
    BuildContents();
    BuildMenu();
    views_.area->installEventFilter(this);
}

void ChartController::BuildContents() {
    QWidget* area = views_.area;
    view_ = new ui::TrendChartView(area);
    view_->setGeometry(QRect(QPoint(0, 0), area->size()));
    view_->SetPlotEnd(kPlotEnd);

    title_ = FrameLabel(area, TwipRectToPixels(150, 120, kPlotEnd - 300, 480), HeiTi(11, true),
                        kTitleText, Qt::AlignLeft | Qt::AlignVCenter);
    title_->setObjectName(QStringLiteral("Label3_6"));
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        const int top = kFirstFigureTop + static_cast<int>(i) * kFigureStep;
        // No pointer to the caption label is kept, as its text stays fixed; the area owns it as
        // its parent.
        FrameLabel(area, TwipRectToPixels(kColumnLeft, top, kColumnWidth, kCaptionHeight), HeiTi(9),
                   kCaptionText, Qt::AlignCenter)
            ->setText(Q(kCaptions[i]));
        figures_[i] = FrameLabel(
            area, TwipRectToPixels(kColumnLeft, top + kCaptionHeight, kColumnWidth, kValueHeight),
            HeiTi(12, true), kValueText, Qt::AlignCenter);
        figures_[i]->setObjectName(QStringLiteral("Label1_%1").arg(kValueIndex[i]));
    }

    earlier_ = new QPushButton(QStringLiteral("<-"), area);
    earlier_->setObjectName(QStringLiteral("Command3_2"));
    earlier_->setGeometry(TwipRectToPixels(kColumnLeft, kButtonTop, kButtonWidth, kButtonHeight));
    earlier_->setToolTip(Q("向右移动，看更早的遗漏"));
    later_ = new QPushButton(QStringLiteral("->"), area);
    later_->setObjectName(QStringLiteral("Command3_1"));
    later_->setGeometry(TwipRectToPixels(kColumnLeft + kColumnWidth - kButtonWidth, kButtonTop,
                                         kButtonWidth, kButtonHeight));
    later_->setToolTip(Q("向左移动，看更近的遗漏"));
    // Without a focus policy a click on a button leaves the keyboard focus where it was.
    for (QPushButton* button : {earlier_, later_}) button->setFocusPolicy(Qt::NoFocus);
}

void ChartController::BuildMenu() {
    menu_ = new QMenu(views_.area);
    menu_->setObjectName(QStringLiteral("chartMenu"));
    menu_->addAction(Q("关闭"))->setObjectName(QStringLiteral("chartClose"));
    menu_->addAction(Q("保存走势图…"))->setObjectName(QStringLiteral("chartSave"));
}

void ChartController::RegisterCommands(CommandRoute& route) {
    // The chart's row stays highlighted in the grid as the chart's row.
    route.Register(Command::OpenTrendChart, [this](const CommandTarget& target) {
        views_.rows->SetHighlightedRow(target.row);
        Open(target.row);
    });
    route.Register(Command::PageChartEarlier, [this] { Page(Paging::Earlier); });
    route.Register(Command::PageChartLater, [this] { Page(Paging::Later); });
    route.Register(Command::CloseChart, [this] { Close(); });
    route.Register(Command::SaveChart, [this] { SaveAs(); });
    // The closures hold the route by reference, so it must live as long as the buttons and the
    // menu can give commands.
    const auto give = [&route](Command command) {
        return [&route, command] { route.Run(command); };
    };
    connect(earlier_, &QPushButton::clicked, this, give(Command::PageChartEarlier));
    connect(later_, &QPushButton::clicked, this, give(Command::PageChartLater));
    // The action is found by the object name set in BuildMenu, so the two names must change
    // together.
    connect(menu_->findChild<QAction*>(QStringLiteral("chartClose")), &QAction::triggered, this,
            give(Command::CloseChart));
    connect(menu_->findChild<QAction*>(QStringLiteral("chartSave")), &QAction::triggered, this,
            give(Command::SaveChart));
}

// Rows count from 1, so row 1 reads element 0; a row outside the grid leaves the present chart
// alone.
void ChartController::Open(int row) {
    const auto& rows = views_.rows->Rows();
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const StatisticsRow& picked = rows[static_cast<std::size_t>(row - 1)];
    LegendReading reading = ReadLegend(picked.legend);
    // The legend is read before any of the chart's own state changes, so after a refusal an open
    // chart keeps its runs, texts and offset.
    if (!reading.runs) {
        port_.PlayCue("error");
        port_.Inform("无法画出走势图：" + reading.refusal->reason);
        return;
    }
    views_.rows->SetChartRow(row);
    formName_ = picked.formName;
    itemText_ = picked.itemText;
    // The runs are kept here, so paging does not go back to the grid's rows.
    runs_ = std::move(*reading.runs);
    offset_ = 0;
    views_.frame->hide();
    ShowChart();
    views_.frame->show();
    views_.frame->raise();
    port_.PlayCue("ok");
}

// Both Open and Page end here, so the title, figures, buttons and line come from the same runs and
// offset.
void ChartController::ShowChart() {
    TrendChart chart = BuildTrendChart(runs_, offset_);
    title_->setText(Q(TrendChartTitle(formName_, itemText_)));
    const ChartFigures& f = chart.figures;
    // The order must match kCaptions, because the same index picks the caption and its value.
    const std::int64_t values[] = {f.appearances, f.longestRun, f.averageRun, f.currentRun};
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        figures_[i]->setText(QString::number(values[i]));
    }
    earlier_->setVisible(chart.pagingShown);
    later_->setVisible(chart.pagingShown);
    // Moved away last, as f refers into the chart and the paging flag is read from it above.
    view_->SetChart(std::move(chart));
}

void ChartController::Close() {
    views_.frame->hide();
    view_->SetChart({});
    // The row stays the highlighted row; only its colours go back.
    views_.rows->SetChartRow(0);
}

void ChartController::Page(Paging direction) {
    offset_ = PagedOffset(offset_, direction);
    ShowChart();
}

QString ChartController::ProposedPicturePath() const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the system names no pictures folder or the named one does
    // not exist.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(PictureName(formName_, itemText_));
}

void ChartController::SaveAs() {
    QString chosen = chooseFile_(views_.frame->window(), ProposedPicturePath());
    if (chosen.isEmpty()) return;
    // A name ending in ".PNG" stays as it is, while "a.jpg" becomes "a.jpg.png", since the
    // contents are PNG in either case.
    if (!chosen.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        chosen += QStringLiteral(".png");
    }
    const WriteResult saved = SavePicture(QFile::encodeName(chosen).toStdString());
    if (!saved) {
        port_.PlayCue("error");
        port_.Inform("走势图未能保存：" + saved.error);
        return;
    }
    port_.PlayCue("ok");
}

WriteResult ChartController::SavePicture(const std::filesystem::path& path) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Encoding goes to memory first, so a picture that cannot be encoded returns its error before
    // the file at the path is touched.
    if (!writer.write(views_.frame->grab().toImage())) {
        return WriteResult::Failure("PNG 图片未能生成（" + writer.errorString().toStdString() +
                                    "）");
    }
    return WriteFileAtomic(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Returning true ends the event here, so the area does not see the right press; a left press
// passes through and can start a drag.
bool ChartController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != views_.area) return false;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The right button brings the chart's menu instead of closing it outright.
        menu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        // The mouse's request was answered at the press; the keyboard's is answered here.
        if (request->reason() != QContextMenuEvent::Mouse) {
            // A request from the keyboard has no press to open the menu at, so the middle of the
            // area serves.
            menu_->popup(views_.area->mapToGlobal(views_.area->rect().center()));
        }
        return true;
    }
    return false;
}

}  // namespace hd::app
