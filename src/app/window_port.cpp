/*
 * Carries the workspace's questions, notices and cues to the window's Prompts and SoundCues
 * objects, with parent_ passed to each dialog. Text is converted to QString on the way in, and
 * typed answers go back as UTF-8 strings.
 */
#include "app/window_port.h"

#include <QDesktopServices>

#include "app/prompts.h"
#include "app/sound_cues.h"
#include "ui/look.h"

namespace hd::app {

using ui::Q;

std::optional<std::string> WindowPort::AskText(std::string_view title, std::string_view prompt,
                                               std::string_view proposal) {
    const auto answer = prompts_.AskText(parent_, Q(title), Q(prompt), Q(proposal));
    // No answer stays distinct from an empty one, which is returned as an empty string.
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

std::optional<std::string> WindowPort::AskToComplete(std::string_view title,
                                                     std::string_view prompt,
                                                     std::string_view beginning) {
    const auto answer = prompts_.AskToComplete(parent_, Q(title), Q(prompt), Q(beginning));
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

bool WindowPort::Confirm(std::string_view text) {
    return prompts_.Confirm(parent_, Q(text));
}

bool WindowPort::ConfirmRisky(std::string_view text, std::string_view risky) {
    // The caller names only the risky choice; the caption of the way out is fixed here.
    return prompts_.ChooseRisky(parent_, Q(text), QStringLiteral("取消"), Q(risky));
}

void WindowPort::Inform(std::string_view text) {
    prompts_.Inform(parent_, Q(text));
}

void WindowPort::PlayCue(std::string_view name) {
    cues_.Play(Q(name));
}

void WindowPort::OpenUrl(std::string_view address) {
    const QUrl url(Q(address));
    // An empty std::function tests false, so a port built without an opener uses the desktop's
    // browser.
    if (openUrl_) {
        openUrl_(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

}  // namespace hd::app
