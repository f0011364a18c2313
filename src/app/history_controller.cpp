#include "app/history_controller.h"

#include <QTableView>

#include "app/command_route.h"
#include "ui/history_model.h"

namespace hd::app {

HistoryController::HistoryController(Workspace& workspace, UserPort& port, ui::HistoryModel& model,
                                     QTableView& view, std::function<void()> changed,
                                     QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      model_(model),
      view_(view),
      changed_(std::move(changed)) {}

void HistoryController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::EnterDrawByHand, [this] { EnterDrawByHand(); });
    route.Register(Command::Regroup, [this] { Regroup(); });
}

void HistoryController::Load() {
    ReloadHistory(workspace_);
    model_.Reload();
    view_.scrollToBottom();
    changed_();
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
        model_.Follow();
        changed_();
        return;
    }
    model_.AppendHandEntered();
    view_.scrollToBottom();
    changed_();
}

void HistoryController::Regroup() {
    hd::Regroup(workspace_, port_);
}

}  // namespace hd::app
