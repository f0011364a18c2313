// hd15x5-cli's twins of 验证组合 and of the ball panel's "加": their options, how they are
// declared on the command line, and their bodies.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"

namespace CLI {
class App;
}

namespace hd::cli {

// 验证组合 of the rows in a file (nine "|"-joined fields a line, UTF-8 or GBK), by default the
// last run's summary file.
struct VerifyOptions : FolderOptions {
    std::optional<std::string> rows;
};

// "加": the custom row of a group of numbers and a hit range, as the window adds it.
struct CustomOptions : FolderOptions {
    std::string numbers;  // "03 07 11 "
    std::string range;    // "1-2"
};

extern const char* const kVerifyAbout;
extern const char* const kCustomAbout;
void DeclareVerify(CLI::App& command, VerifyOptions& options);
void DeclareCustom(CLI::App& command, CustomOptions& options);

int Verify(const VerifyOptions& options, std::ostream& out, std::ostream& err);
int Custom(const CustomOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
