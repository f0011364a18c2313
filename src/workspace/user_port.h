// How a command talks to the user: ask for a text, confirm, inform, play a cue, show progress,
// and notice a request to stop. The window answers with dialogs; tests and the command-line
// tool answer with a script.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/refusal.h"

namespace hd {

class UserPort {
  public:
    virtual ~UserPort() = default;
    // The typed text, or nullopt when the question was cancelled.
    virtual std::optional<std::string> AskText(std::string_view title, std::string_view prompt,
                                               std::string_view proposal) = 0;
    // The same, for an answer whose beginning is known: the user types on after `beginning`
    // rather than over it.
    virtual std::optional<std::string> AskToComplete(std::string_view title,
                                                     std::string_view prompt,
                                                     std::string_view beginning) {
        return AskText(title, prompt, beginning);
    }
    // True for OK, false for Cancel.
    virtual bool Confirm(std::string_view text) = 0;
    // A question before something that cannot be undone: "取消" is the answer Enter and Esc
    // give, true only when the user picks `risky`. A script answers it as Confirm.
    virtual bool ConfirmRisky(std::string_view text, std::string_view risky) {
        (void)risky;
        return Confirm(text);
    }
    virtual void Inform(std::string_view text) = 0;
    // A named sound cue ("ok", "error", "start", ...); silent where the user turned sounds off.
    virtual void PlayCue(std::string_view name) = 0;
    // Opens a web page (an http or https address) in the user's browser.
    virtual void OpenUrl(std::string_view address) = 0;
};

// A refusal told: cue "error" and why. Nothing was done.
inline void Refuse(UserPort& port, std::string_view reason) {
    port.PlayCue("error");
    port.Inform(reason);
}

// The refusal told, when there is one. True when there was: the command stops there.
inline bool Refused(UserPort& port, const std::optional<Refusal>& refusal) {
    if (refusal) Refuse(port, refusal->reason);
    return refusal.has_value();
}

// A job that ended in an error: cue "error" and what went wrong.
inline void TellJobFailure(UserPort& port, std::string_view reason) {
    port.PlayCue("error");
    port.Inform("操作未能完成：" + std::string(reason));
}

// Thrown out of a long job's progress report once the job was cancelled; not an error, so it
// is no std::exception and no catch of failures swallows it.
struct JobCancelled {};

// The stop button of one long job. Progress reports go through it from any thread; the report
// after a cancel ends the job with JobCancelled.
class JobControl {
  public:
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    void ThrowIfCancelled() const {
        if (cancelled_) throw JobCancelled{};
    }

  private:
    std::atomic<bool> cancelled_{false};
};

// A progress report that first asks whether the job was stopped (no control: the report alone).
template <typename Progress>
Progress Watched(const Progress& progress, const JobControl* control) {
    if (!control) return progress;
    return [progress, control](std::size_t done, std::size_t total) {
        control->ThrowIfCancelled();
        if (progress) progress(done, total);
    };
}

// Answers from a script, and a record of everything said: for tests and the command-line tool.
class ScriptedPort : public UserPort {
  public:
    std::deque<std::optional<std::string>> answers;  // nullopt cancels; none left cancels too
    std::deque<bool> confirmations;                  // none left: OK
    std::vector<std::string> asked;                  // prompts in order
    std::vector<std::string> proposals;
    std::vector<std::string> beginnings;  // the proposals that were to be typed on
    std::vector<std::string> questions;
    std::vector<std::string> told;
    std::vector<std::string> cues;
    std::vector<std::string> opened;  // web pages

    std::optional<std::string> AskText(std::string_view, std::string_view prompt,
                                       std::string_view proposal) override {
        asked.emplace_back(prompt);
        proposals.emplace_back(proposal);
        if (answers.empty()) return std::nullopt;
        auto answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> AskToComplete(std::string_view title, std::string_view prompt,
                                             std::string_view beginning) override {
        beginnings.emplace_back(beginning);
        return AskText(title, prompt, beginning);
    }
    bool Confirm(std::string_view text) override {
        questions.emplace_back(text);
        if (confirmations.empty()) return true;
        const bool ok = confirmations.front();
        confirmations.pop_front();
        return ok;
    }
    void Inform(std::string_view text) override { told.emplace_back(text); }
    void PlayCue(std::string_view name) override { cues.emplace_back(name); }
    void OpenUrl(std::string_view address) override { opened.emplace_back(address); }
};

}  // namespace hd
