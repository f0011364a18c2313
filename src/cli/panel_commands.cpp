/*
 * Tests rows of statistics against a folder's draw history, and builds one custom row from a typed
 * group of numbers and a hit range. The Declare functions bind command-line options to an options
 * struct, which the command bodies then take. Verification prepares a request from the workspace,
 * reads the rows, executes and prints, in that order. Results go to out and reasons for refusal to
 * err; a step that yields nothing ends the command with kFailed.
 */
#include "cli/panel_commands.h"

#include <CLI/CLI.hpp>

#include "cli/cli.h"
#include "cli/stream_port.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "tickets/custom_row.h"
#include "workspace/verify_command.h"

namespace hd::cli {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to these two texts.
const char* const kVerifyAbout =
    "test every row against the latest draw of DIR's history (出号再现 rows against\n"
    "the draw before it) and print \"hit\" or \"miss\" per row, then the window's message";
const char* const kCustomAbout =
    "print the custom row (\"加\" on the ball panel) of a group of numbers and the\n"
    "count of them expected in the next draw, nine \"|\"-joined fields";

// The parser keeps a reference to options and writes into it while parsing, so the struct must
// outlive the parse. Without --rows the field stays empty, which ReadRows takes as the summary
// file.
void DeclareVerify(CLI::App& command, VerifyOptions& options) {
    command
        .add_option("--rows", options.rows,
                    "a file of rows, nine \"|\"-joined fields a line, UTF-8 or GBK;\n"
                    "empty lines are skipped (default: the last run's data/hd15x5/all)")
        ->type_name("FILE");
}

// Nothing checks the form of the two texts here; Custom reads them itself and refuses bad ones.
void DeclareCustom(CLI::App& command, CustomOptions& options) {
    command
        .add_option("--numbers", options.numbers,
                    "the group: different two-digit numbers 01..15, each followed\n"
                    "by a blank (\"03 07 11 \"; the last blank may be left out)")
        ->type_name("LIST")
        ->required();
    command.add_option("--range", options.range, "how many of them: \"lo-hi\", e.g. \"1-2\"")
        ->type_name("LO-HI")
        ->required();
}

namespace {

// The rows of a file's text: every line that is not empty (a CR before its LF dropped).
std::vector<StatisticsRow> RowsOf(std::string_view text) {
    std::vector<StatisticsRow> rows;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // "A\r\n\nB" gives two rows: "A" without its CR, nothing for the empty line, then "B",
        // where find returns npos and substr takes the rest.
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) rows.push_back(SplitRow(line));
        // The last line may lack an LF. Going on would wrap npos + 1 to 0, remove nothing and loop
        // forever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return rows;
}

// The rows to verify; nullopt (said on err) when there are none to read.
std::optional<std::vector<StatisticsRow>> ReadRows(const VerifyOptions& options,
                                                   std::ostream& err) {
    if (!options.rows) {
        const auto path = files::In(options.appDir, files::kSummaryFile);
        const FileRead summary = ReadTextFileChecked(path, kRowsFileReadLimit);
        // An empty file still counts as read: it gives an empty list, not nullopt, and Verify
        // carries on with no rows.
        if (summary.state == FileState::Read) return RowsOf(summary.text);
        if (summary.unreadable()) {
            err << "hd15x5-cli: " << UnreadableFileMessage(path, summary.error) << '\n';
        } else {
            err << "hd15x5-cli: no rows to verify: " << path.string()
                << " is missing (hd15x5-cli stats writes it)\n";
        }
        return std::nullopt;
    }
    const FileRead file = ReadFileChecked(*options.rows, kRowsFileReadLimit);
    if (file.state != FileState::Read) {
        err << "hd15x5-cli: "
            << (file.unreadable() ? UnreadableFileMessage(*options.rows, file.error)
                                  : "no such file: " + *options.rows)
            << '\n';
        return std::nullopt;
    }
    // Text that converts to GBK is UTF-8 already; anything else is read as GBK.
    if (Utf8ToGbk(file.text)) return RowsOf(file.text);
    if (const auto text = GbkToUtf8(file.text)) return RowsOf(*text);
    err << "hd15x5-cli: " << *options.rows << " is neither UTF-8 nor GBK text\n";
    return std::nullopt;
}

}  // namespace

int Verify(const VerifyOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    const auto request = PrepareVerification(*workspace, port);
    if (!request) return kFailed;
    const auto rows = ReadRows(options, err);
    if (!rows) return kFailed;

    const auto hits = ExecuteVerification(*request, *rows);
    std::string text;
    std::size_t hitCount = 0;
    for (const std::uint8_t hit : hits) {
        text += hit ? "hit\n" : "miss\n";
        // Adding the flag counts the hits because a hit is stored as 1: flags 1, 0, 1 print hit,
        // miss, hit and count 2.
        hitCount += hit;
    }
    out << text << VerificationMessage(request->latest, hits.size(), hitCount) << '\n';
    return kOk;
}

int Custom(const CustomOptions& options, std::ostream& out, std::ostream& err) {
    // Both typed values are checked before the folder is touched, so a typing mistake is reported
    // first.
    const CustomNumbers numbers = ReadCustomNumbers(options.numbers);
    if (numbers.refusal) {
        err << numbers.refusal->reason << '\n';
        return kFailed;
    }
    const auto range = ReadHitRange(options.range);
    if (!range) {
        err << kBadHitRangeMessage << '\n';
        return kFailed;
    }
    if (!FolderExists(options, err)) return kFailed;
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    out << JoinRow(CustomConditionRow(numbers.list, *range, workspace->history)) << '\n';
    return kOk;
}

}  // namespace hd::cli
