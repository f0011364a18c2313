/*
 * Builds a wheel slip from typed numbers and a guarantee, and prints its path, line count and
 * lower bound. Declaring the options also sets up the checks, so malformed values are turned away
 * while parsing. The body then opens the folder, fills a WheelAsk, and passes it through
 * PrepareWheel, ExecuteWheel and FinishWheel; only the last of these steps may change the
 * workspace's slip list.
 */
#include "cli/wheel_commands.h"

#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/stream_port.h"
#include "store/file_names.h"
#include "tickets/slip_list.h"
#include "workspace/wheel_command.h"

namespace hd::cli {

const char* const kWheelAbout =
    "write a wheel (旋转矩阵) of the numbers given as a slip with the guarantee\n"
    "中M保T: when M drawn numbers are among them, one line holds T of them; prints\n"
    "the slip's path, then \"lines L lower bound B\"; the name joins the slip list";

void DeclareWheel(CLI::App& command, WheelOptions& options) {
    command
        .add_option("--numbers", options.numbers,
                    "6 to 15 different numbers 01..15 separated by blanks or commas\n"
                    "(\"01 02 03 04 05 06 07 08\")")
        ->type_name("LIST")
        ->required();
    command.add_option("--hit", options.hit, "M: drawn numbers among them, 2..5")
        ->type_name("M")
        ->required()
        ->check(CLI::Range(2, 5));
    command.add_option("--keep", options.keep, "T: numbers one line is sure to hold, 2..M")
        ->type_name("T")
        ->required()
        ->check(CLI::Range(2, 5));
    command
        .add_option("--seconds", options.seconds,
                    "how long to search for fewer lines, 0..3600 (\"0.5\"); counted in\n"
                    "work steps, so the result is the same on any machine;\n"
                    "default: the stored setting \"xzsj\", else 1")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                // For a CLI11 validator an empty string means the value is accepted; other text is
                // the error shown.
                if (ReadWheelSeconds(value)) return "";
                return "takes seconds 0..3600, e.g. \"0.5\", not \"" + value + "\"";
            },
            ""));
    command
        .add_option("--seed", options.seed,
                    "a whole number; the same seed gives the same slip (default 1)")
        ->type_name("X");
    // Runs once parsing has filled both fields, which a check on a single option cannot count on.
    // For example, --hit 3 --keep 4 passes both Range checks although T is above M. The lambda
    // holds options by reference, so the struct must outlive the parse.
    command.callback([&options] {
        if (const auto refusal = WheelGoalRefusal(options.hit, options.keep)) {
            throw CLI::ValidationError("--hit/--keep", refusal->reason);
        }
    });
}

int Wheel(const WheelOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;

    StreamPort port(err);
    WheelAsk ask{options.numbers, options.hit, options.keep, std::nullopt, options.seed};
    // Without --seconds the field stays nullopt, leaving the choice to PrepareWheel. A typed value
    // goes through the same reader the validator used.
    if (options.seconds) ask.seconds = ReadWheelSeconds(*options.seconds);
    const auto request = PrepareWheel(*workspace, port, ask);
    if (!request) return kFailed;
    const WheelOutcome outcome = ExecuteWheel(*request);
    // Called before the check on made, so the port is also there for an outcome without a slip.
    FinishWheel(*workspace, outcome, port);
    if (!outcome.made) return kFailed;
    if (!outcome.note.empty()) err << "hd15x5-cli: " << outcome.note << '\n';
    out << outcome.made->path.string() << '\n'
        << "lines " << outcome.wheel.lines.size() << " lower bound " << outcome.wheel.lowerBound
        << '\n';
    // The name joined the list the window shows, as if made there; a list that could not be
    // saved has been told.
    if (!workspace->slipListUnsaved.empty()) return kWarnings;
    // A slip that was made but carries a note gives kWarnings, not kFailed: the file exists and
    // its path has been printed.
    return outcome.note.empty() ? kOk : kWarnings;
}

}  // namespace hd::cli
