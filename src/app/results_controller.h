// 更新数据, 导入开奖数据… and 导出开奖数据… in the window. The update's downloads run on the
// background job (progress in bytes, the Cancel button stops it); the draws it stored join the
// history grid when it comes back. An import shows its preview in a dialog before it stores.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "workspace/results_commands.h"

class QLabel;
class QWidget;

namespace hd::app {

class CommandRoute;
class JobPresenter;

class ResultsController : public QObject {
    Q_OBJECT
  public:
    // The file the user picks for an import (false) or an export (true); nullopt: cancelled.
    using ChooseFile = std::function<std::optional<std::filesystem::path>(bool forExport)>;
    // Shows an import's preview; true when the user chose to store its new draws.
    using ConfirmImport = std::function<bool(const std::string& previewText, std::size_t newDraws)>;
    struct Views {
        QWidget* window = nullptr;  // parent of the dialogs
        QLabel* status = nullptr;
    };

    // `added` runs after draws joined the history (the grid and the caption follow it).
    ResultsController(Workspace& workspace, UserPort& port, JobPresenter& jobs, Views views,
                      std::function<void(std::size_t added)> added, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void UpdateResults();
    void ImportDraws();
    void ExportDraws();

    // Dialog replacements for tests.
    void SetChooseFile(ChooseFile choose) { chooseFile_ = std::move(choose); }
    void SetConfirmImport(ConfirmImport confirm) { confirmImport_ = std::move(confirm); }

  private:
    void ShowBytes(std::size_t done, std::size_t total);
    void ShowStoredDraws();
    void FinishUpdate(const ResultsUpdateOutcome& outcome);

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    Views views_;
    std::function<void(std::size_t)> added_;
    ChooseFile chooseFile_;
    ConfirmImport confirmImport_;
};

}  // namespace hd::app
