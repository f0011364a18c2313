// The main window's menu bar, right-click menu and toolbar, made from the command tables; its
// own keys (F1, F10); the design's tooltips and the Tab order. Each menu line, button and key
// only names its command and runs it on the route.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QTextEdit>
#include <QToolBar>

#include "app/command_route.h"
#include "app/frame_places.h"
#include "app/main_window.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/look.h"

namespace hd::app {

using ui::HeiTi;
using ui::Q;

namespace {

// A toolbar picture: the caption's first character on a rounded tile of its group's colour.
QIcon ToolbarIcon(const QString& caption, const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
    painter.setPen(Qt::white);
    QFont font = HeiTi(13, true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

// A caption with its keyboard letter, the way Chinese menus show it: "执行统计(&S)".
QString WithMnemonic(const char* caption, char mnemonic) {
    QString text = Q(caption);
    if (mnemonic) text += QStringLiteral("(&%1)").arg(QLatin1Char(mnemonic));
    return text;
}

// Alt alone puts the keyboard on the menu bar, as on the desktops our users come from; the
// style this program draws with leaves that off.
class MenuBarKeys : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void MainWindow::BuildMenus() {
    const auto addLines = [this](QMenu* menu, std::span<const MenuLine> lines, auto& self) -> void {
        menu->setToolTipsVisible(true);
        for (const MenuLine& line : lines) {
            if (Q(line.caption) == QStringLiteral("-")) {
                menu->addSeparator();
            } else if (!line.subMenu.empty()) {
                self(menu->addMenu(WithMnemonic(line.caption, line.mnemonic)), line.subMenu, self);
            } else {
                QAction* action = menu->addAction(WithMnemonic(line.caption, line.mnemonic));
                if (line.objectName) action->setObjectName(Q(line.objectName));
                const Command command = *line.command;
                action->setData(static_cast<int>(command));
                if (line.shortcut) {
                    action->setShortcut(QKeySequence(Q(line.shortcut)));
                    addAction(action);  // the key works wherever the focus is in the window
                }
                connect(action, &QAction::triggered, this,
                        [this, command] { route_->Run(command); });
            }
        }
    };
    for (const MenuTitle& title : MenuBarTable()) {
        addLines(menuBar()->addMenu(WithMnemonic(title.caption, title.mnemonic)), title.lines,
                 addLines);
    }
    auto* keys = new MenuBarKeys;
    keys->setParent(menuBar());
    menuBar()->setStyle(keys);
    views_.rightMenu = new QMenu(Q("右击菜单"), this);
    views_.rightMenu->setObjectName(QStringLiteral("rightcd"));
    addLines(views_.rightMenu, RightClickTable(), addLines);
}

void MainWindow::BuildToolbar() {
    views_.toolbar = addToolBar(Q("工具栏"));
    views_.toolbar->setObjectName(QStringLiteral("Toolbar1"));
    views_.toolbar->setMovable(false);
    views_.toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    views_.toolbar->setIconSize(QSize(24, 24));
    views_.toolbar->setFixedHeight(ui::TwipsToPixelsY(kToolbarHeight));
    // Each group of buttons between separators shares a colour.
    const QColor groupColours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                   QColor(0xc6, 0x28, 0x28), QColor(0x6a, 0x1b, 0x9a),
                                   QColor(0x45, 0x5a, 0x64)};
    int group = -1;
    int number = 0;
    for (const ToolbarButton& button : ToolbarTable()) {
        ++number;
        if (!button.caption) {
            views_.toolbar->addSeparator()->setObjectName(
                QStringLiteral("Toolbar1_%1").arg(number));
            ++group;
            continue;
        }
        const QString caption = Q(button.caption);
        QAction* action =
            views_.toolbar->addAction(ToolbarIcon(caption, groupColours[group % 5]), caption);
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
        const Command command = *button.command;
        action->setData(static_cast<int>(command));
        if (button.tooltip) {
            action->setToolTip(Q(button.tooltip));
        } else {
            views_.untippedButton = views_.toolbar->widgetForAction(action);
            views_.untippedButton->setToolTip({});
            views_.untippedButton->installEventFilter(this);
        }
        connect(action, &QAction::triggered, this, [this, command] { route_->Run(command); });
    }
}

void MainWindow::AddWindowShortcuts() {
    auto* about = new QAction(Q("关于本软件"), this);
    about->setObjectName(QStringLiteral("about"));
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, [this] { route_->Run(Command::ShowAbout); });
    addAction(about);
    // F10 opens the first menu, as Alt does.
    auto* menus = new QAction(this);
    menus->setObjectName(QStringLiteral("openMenus"));
    menus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menus, &QAction::triggered, this, [this] {
        if (!menuBar()->actions().isEmpty() && menuBar()->isEnabled()) {
            menuBar()->setActiveAction(menuBar()->actions().first());
        }
    });
    addAction(menus);
}

void MainWindow::ApplyDesignTooltips() {
    views_.history->setToolTip(
        Q("鼠标停在最近期号，可查看奖号分布图，停在最远期号关闭显示；右击奖号区域手工输入最新数据；"
          "右击其他区域查看更多形态"));
    views_.formList->setToolTip(Q("组合项目列表，点击查看具体项目情况"));
    views_.statistics->setToolTip(Q("击列标执行排序，点击出现图例列查看该形态历史遗漏走势图"));
    views_.slipList->setToolTip(Q("你的投注单"));
    views_.slipView->setToolTip(Q("点击上面一份投注单，在此查看该投注单中的投注号码"));
    views_.parameterFrame->setToolTip(Q("点击拖动，右击关闭"));
    views_.ballFrame->setToolTip(Q("选择号球，可拖动，右击关闭"));
    views_.chartArea->setToolTip(Q("可拖动，右击关闭"));
}

void MainWindow::SetTabOrder() {
    // Left to right as the panes stand, then the parameter frame's controls.
    const QWidget* order[] = {views_.history,     views_.formList, views_.statistics,
                              views_.slipList,    views_.slipView, views_.showBallPanel,
                              views_.tooltipsOff, views_.soundOff, views_.omissionWindow};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }
}

}  // namespace hd::app
