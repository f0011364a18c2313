// The user port of the desktop program: the window's dialogs and its sound cues.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "workspace/user_port.h"

class QWidget;

namespace hd::app {

class Prompts;
class SoundCues;

class WindowPort : public UserPort {
  public:
    // `openUrl` is the user's browser (tests catch the pages there).
    WindowPort(QWidget* parent, Prompts& prompts, SoundCues& cues,
               std::function<void(const QUrl&)> openUrl = {})
        : parent_(parent), prompts_(prompts), cues_(cues), openUrl_(std::move(openUrl)) {}

    std::optional<std::string> AskText(std::string_view title, std::string_view prompt,
                                       std::string_view proposal) override;
    std::optional<std::string> AskToComplete(std::string_view title, std::string_view prompt,
                                             std::string_view beginning) override;
    bool Confirm(std::string_view text) override;
    bool ConfirmRisky(std::string_view text, std::string_view risky) override;
    void Inform(std::string_view text) override;
    void PlayCue(std::string_view name) override;
    void OpenUrl(std::string_view address) override;

  private:
    QWidget* parent_;
    Prompts& prompts_;
    SoundCues& cues_;
    std::function<void(const QUrl&)> openUrl_;
};

}  // namespace hd::app
