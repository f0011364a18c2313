// The command-line tool's user port: messages go to standard error, questions take their
// default (a script has no one to ask), cues are silent, web pages are named, not opened.
#pragma once

#include <ostream>

#include "workspace/user_port.h"

namespace hd::cli {

class StreamPort : public UserPort {
  public:
    explicit StreamPort(std::ostream& err) : err_(err) {}
    std::optional<std::string> AskText(std::string_view, std::string_view,
                                       std::string_view) override {
        return std::nullopt;
    }
    bool Confirm(std::string_view) override { return true; }
    void Inform(std::string_view text) override { err_ << text << '\n'; }
    void PlayCue(std::string_view) override {}
    // A script has no browser: the address is said instead.
    void OpenUrl(std::string_view address) override { err_ << "网页：" << address << '\n'; }

  private:
    std::ostream& err_;
};

}  // namespace hd::cli
