#include "app/shutdown_controller.h"

#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

#include "app/job_presenter.h"
#include "app/outside_changes_controller.h"
#include "app/pane_layout.h"
#include "app/prompts.h"
#include "app/tray_icon.h"
#include "app/view_state_controller.h"
#include "app/window_settings.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"

namespace hd::app {

ShutdownController::ShutdownController(QWidget& window, Prompts& prompts,
                                       std::filesystem::path appDir, ShutdownParts parts,
                                       QObject* parent)
    : QObject(parent),
      window_(window),
      prompts_(prompts),
      appDir_(std::move(appDir)),
      parts_(parts) {}

void ShutdownController::Arm(bool keepsSettings) {
    armed_ = true;
    keepsSettings_ = keepsSettings;
}

void ShutdownController::OnClose(QCloseEvent& event) {
    if (!armed_) {
        event.accept();
        return;
    }
    // A run or a detail view is stopped first; the window closes once it has, and the view
    // keeps the rows it showed before the job.
    JobPresenter& jobs = parts_.jobs;
    if (jobs.Blocking()) {
        jobs.CancelThen([this] { window_.close(); });
        event.ignore();
        return;
    }
    // A saved view still being read stops being read; its file stays as it was, unless the
    // grid has other rows by now.
    if (jobs.Busy()) jobs.Stop();
    const bool viewUnread = parts_.view.Unread();
    // A window opened on a folder that another window has leaves that window's settings alone.
    const QStringList failures = keepsSettings_ ? KeepSettings(viewUnread) : QStringList();
    std::error_code error;
    std::filesystem::remove(files::In(appDir_, files::kScratchFile), error);
    parts_.tray.Hide();
    // A setting that could not be kept is said so, not passed over.
    if (!failures.isEmpty()) {
        prompts_.Inform(&window_, QStringLiteral("设置未能保存：\n") + failures.join('\n'));
    }
    armed_ = false;
    parts_.layout.SetActive(false);
    parts_.outside.Stop();
    event.accept();
}

QStringList ShutdownController::KeepSettings(bool viewUnread) {
    QStringList failures;
    // Only the window's own keys are written, into the settings as they are now.
    const ShutdownSettings settings = parts_.settings.Collect();
    const auto settingsFile = files::In(appDir_, files::kSettingsFile);
    if (const WriteResult r = ChangeDataFolder(
            appDir_, [&] { return WriteShutdownSettings(settingsFile, settings); });
        !r) {
        failures << QString::fromStdString(r.error);
    }
    if (const WriteResult r = viewUnread ? WriteResult{} : parts_.view.Save(); !r) {
        failures << QString::fromStdString(r.error);
    }
    return failures;
}

}  // namespace hd::app
