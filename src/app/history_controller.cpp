/*
 * Keeps the history grid, the window title and the hint for an empty history in step with the
 * workspace's draws. Whatever changes the draws is followed by a matching update of the model and
 * then by ShowCount, which reads the workspace, so the draws must be in place before ShowAdded or
 * ShowReloaded is called.
 */
#include "app/history_controller.h"

#include <QTableView>

#include "app/command_route.h"
#include "app/prompts.h"
#include "store/file_names.h"
#include "store/settings.h"
#include "ui/centred_note.h"
#include "ui/history_model.h"
#include "ui/look.h"

namespace hd::app {

using ui::Q;

HistoryController::HistoryController(Workspace& workspace, UserPort& port, HistoryViews views,
                                     QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), views_(views) {}

// The handlers hold `this`, so the route must not run them once the controller is gone.
void HistoryController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::EnterDrawByHand, [this] { EnterDrawByHand(); });
    route.Register(Command::OpenOutsideChart, [this] { OpenOutsideChart(); });
    route.Register(Command::Regroup, [this] { Regroup(); });
}

// The workspace is read first, since the model and the count are taken from it. Skipped parts of
// the file are gathered into a single message.
void HistoryController::Load() {
    ReloadHistory(workspace_);
    views_.model->Reload();
    views_.grid->scrollToBottom();
    ShowCount();
    if (workspace_.historyUnreadable) {
        port_.PlayCue("error");
        port_.Inform(*workspace_.historyUnreadable);
    }
    if (!workspace_.historyProblems.empty()) {
        std::string text = "开奖数据文件中有无法读取的部分，已跳过：";
        for (const auto& problem : workspace_.historyProblems) text += "\n" + problem;
        port_.Inform(text);
    }
}

void HistoryController::EnterDrawByHand() {
    // The history is read again on the way, whether or not the draw was stored.
    if (!hd::EnterDrawByHand(workspace_, port_)) {
        // No row was added, so the grid is not scrolled to the end as it is below.
        views_.model->Follow();
        ShowCount();
        return;
    }
    views_.model->AppendHandEntered();
    views_.grid->scrollToBottom();
    ShowCount();
}

void HistoryController::Regroup() {
    // Without hd:: the name would find this member function and not the free one.
    hd::Regroup(workspace_, port_);
}

void HistoryController::OpenOutsideChart() {
    if (chartHost_.empty()) {
        port_.Inform("尚未设置号码分布图网站。请在 data/hd15x5/sz.ini 的 [s] 节加入一行 " +
                     std::string(kChartHostKey) + "=网址（例如 https://主机名），然后重启软件。");
        return;
    }
    // All trailing slashes go, so a host entered with none, one or two gives the same address.
    std::string host = chartHost_;
    while (!host.empty() && host.back() == '/') host.pop_back();
    port_.OpenUrl(host + std::string(kChartPagePath));
}

void HistoryController::ShowAdded(std::size_t added) {
    views_.model->AppendUpdated(added);
    views_.grid->scrollToBottom();
    ShowCount();
}

void HistoryController::ShowReloaded() {
    views_.model->Reload();
    views_.grid->scrollToBottom();
    ShowCount();
}

void HistoryController::ShowCount() {
    views_.window->setWindowTitle(
        ProgramCaption() + QStringLiteral("--共有历史数据 %1 期").arg(workspace_.history.size()));
    // An unreadable store also leaves no draws, but the hint would then wrongly say that there are
    // none yet; it is kept for a history that is really empty.
    if (!workspace_.history.empty() || workspace_.historyUnreadable) {
        views_.emptyHint->hide();
        return;
    }
    QString text =
        Q("还没有开奖数据。\n\n在左边开奖表的“开奖号码”一栏上单击右键"
          "（或选中后按菜单键），即可手工输入一期开奖号码。");
    text += Q("\n也可以点击工具栏上的“更新”，从网上下载全部开奖数据。");
    views_.emptyHint->ShowText(text);
}

}  // namespace hd::app
