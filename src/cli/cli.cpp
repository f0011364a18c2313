/*
 * Turns an argument list into one call of a command body and hands back its exit status.
 * Commands::Add ties three things together: an options struct, a Declare function that binds
 * command-line options to its fields, and a run function that reads them. The parse only fills the
 * structs; afterwards Main looks up the body of the parsed command, which settles the data folder
 * and then runs. The parser must be configured before the commands are added, because CLI11 hands
 * a subcommand its parent's settings when it is created. Parse errors are reworded by Problem and
 * printed through FailureMessage.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "cli/commands.h"
#include "cli/panel_commands.h"
#include "cli/results_commands.h"
#include "cli/upgrade_commands.h"
#include "cli/wheel_commands.h"
#include "store/file_names.h"
#include "store/program_folders.h"
#include "store/sample_history.h"
#include "tickets/condition_match.h"
#include "tickets/slip_merge.h"

namespace hd::cli {

namespace {

constexpr const char* kProgram = "hd15x5-cli";

constexpr const char* kAbout =
    "华东15选5 without a window: the statistics run, the detail view of a form, sample "
    "histories,\nmanual entry of a draw, the condition test, slips, merging slips and the prize "
    "check.";

// Shared by the program's own footer and the footer of each command in the table.
constexpr const char* kExitStatus =
    "exit status: 0 done, 1 refused or failed, 2 bad arguments, 3 done with warnings\n"
    "(forms left out of a run: the warnings go to standard error).";

// Ends in an empty line because Configure appends kExitStatus directly after it.
constexpr const char* kNotes =
    "DIR (--dir or --appdir, before or after the command) defaults to the program's folder,\n"
    "or for an installed copy (read-only, or under /usr) to $XDG_DATA_HOME/hd15x5,\n"
    "else ~/.local/share/hd15x5.\n"
    "N defaults to the stored setting \"t3\", else 1.\n"
    "--threads 0 (the default) uses every core; the output is the same for any K.\n"
    "--no-cache neither reads nor writes the banker/drag cache data/增量.ini.\n"
    "\"hd15x5-cli COMMAND --help\" shows the options of one command.\n"
    "\n";

constexpr const char* kStatsAbout =
    "run the statistics on DIR's draw history and write data/hd15x5/all;\n"
    "makes the random orderings 随1..随10 in data/hd15x5/sz.ini when missing";
constexpr const char* kDetailAbout =
    "print every item of one form (or \"★全部形态\": the last run's rows),\n"
    "nine \"|\"-joined fields per line";
constexpr const char* kSampleAbout =
    "write a generated draw history to DIR, made when missing (an existing one only with\n"
    "--force): one draw a day, the newest today";
constexpr const char* kAddAbout =
    "enter one draw by hand, as the window's manual entry takes it\n"
    "(e.g. \"2026042 07 01 12 03 09\"), with the same checks";

constexpr const char* kMatchAbout =
    "print every combination that satisfies one condition row (form and item),\n"
    "one 15-character line each, in enumeration order";
constexpr const char* kSlipAbout =
    "write the complete slip of one condition row (--form, --item), or the own-pick\n"
    "slip of a ball-panel pick (--own), and print its path; the name joins the\n"
    "slip list the window shows (line 3 of data/hd15x5/data)";
constexpr const char* kChartAbout =
    "print the trend chart of a legend as the window draws it: 出现次数, 最大遗漏,\n"
    "平均遗漏 and 当前遗漏 on the first line, then one point per line, \"x y\" in\n"
    "twips inside the drawing frame, the first point first";

constexpr const char* kMergeAbout =
    "merge the named slips (in the order given) into an optimised slip that keeps\n"
    "every combination held by lo..hi of them, and print its path; the name joins\n"
    "the slip list the window shows";
constexpr const char* kBacktestAbout =
    "回测推荐: replay the statistics run for each of the last K draws on the draws before\n"
    "it and print, per form, recommendations, hits, expected hits, their ratio and the\n"
    "two-sided p-value, tab-separated under a header, the whole catalogue last; the\n"
    "report is also saved as data/hd15x5/回测报告.txt";
constexpr const char* kPrizeAbout =
    "check one slip against the draw of its period: print its combination lines with\n"
    "the prizes noted, then what was won (or why there is nothing to check)";

// ---- value checks -------------------------------------------------------------------------

bool IsUtf8(std::string_view text) {
    // Walks the text one sequence at a time: the lead byte gives the length, the following bytes
    // are checked, then i jumps past them. The bytes E5 8F B7 have a lead below 0xF0, so they
    // count as one sequence of three. An empty text passes.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A length of 0 marks a byte that cannot start a sequence: a continuation byte (80..BF),
        // C0 and C1, which could only begin overlong two-byte forms, and F5 upwards, which would
        // lie past U+10FFFF.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        // Length 0 has to end the walk here, since i would otherwise stand still for ever. The
        // second test refuses a sequence cut off by the end of the text and keeps the reads below
        // in bounds.
        if (length == 0 || i + length > text.size()) return false;
        // Continuation bytes carry 10 in their top two bits, hence the mask C0 and the value 80.
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        // Overlong three- and four-byte forms, UTF-16 surrogates and code points past U+10FFFF.
        const auto second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0x80;
        // Only the second byte can tell these cases apart: E0 9F would encode something below
        // U+0800, ED A0 starts at U+D800, F0 8F stays below U+10000 and F4 90 is already U+110000.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
            return false;
        }
        i += length;
    }
    return true;
}

// A CLI11 validator returns the complaint, and an empty string means the value is accepted. For
// the folder option this check is what lets an empty string stand for "not given" later on.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("may not be empty") : ""; }, "");

// A whole number low..high in decimal digits. CLI11's own conversion would read "010" as octal
// and "-1" as a huge unsigned number, so the digits are checked here and passed on without
// leading zeros.
CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high) {
    // Both bounds are inclusive. The validator rewrites the value, so it has to be attached with
    // transform; check would discard the rewritten text.
    return CLI::Validator(
        [low, high](std::string& value) -> std::string {
            std::uint64_t number = 0;
            const auto* end = value.data() + value.size();
            // from_chars reports overflow through error and trailing text through stop: for "12x"
            // the number is 12 and stop points at the x.
            const auto [stop, error] = std::from_chars(value.data(), end, number);
            const bool digitsOnly =
                !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            if (!digitsOnly || error != std::errc() || stop != end || number < low ||
                number > high) {
                // With the largest 64-bit number as upper bound a range would tell the user
                // nothing, so the message leaves it out.
                return high == std::numeric_limits<std::uint64_t>::max()
                           ? "takes a whole number, not \"" + value + "\""
                           : "takes a whole number " + std::to_string(low) + ".." +
                                 std::to_string(high) + ", not \"" + value + "\"";
            }
            // "010" parses as 10 and is passed on as "10", which CLI11 then converts without
            // seeing an octal prefix.
            value = std::to_string(number);
            return "";
        },
        "");
}

// ---- options shared by several commands ----------------------------------------------------

void AddFolderOption(CLI::App& app, std::string& folder) {
    // Called once for the program and once per table command, each time with a different string,
    // so that the option is understood on either side of the command name.
    app.add_option("--dir,--appdir", folder,
                   "the program folder (default: hd15x5-cli's own folder, or the\n"
                   "user's data folder for an installed copy); also\n"
                   "--appdir, as in the desktop program; before or after the command")
        ->type_name("DIR")
        ->check(kNotEmpty);
}

// The window stays optional text: when --n is missing it remains unset, and WindowText then turns
// to the stored setting.
void AddWindowOption(CLI::App& command, std::optional<std::string>& window) {
    command
        .add_option("--n", window,
                    "the omission window N as typed (its leading number counts);\n"
                    "default: the stored setting \"t3\", else 1")
        ->type_name("N")
        ->check(kNotEmpty);
}

// The range check runs on the text before CLI11 converts it to unsigned, so a negative or
// oversized number never reaches the conversion.
void AddThreadsOption(CLI::App& command, unsigned& threads) {
    command
        .add_option("--threads", threads,
                    "worker threads 0..256; 0 (the default) uses every core,\n"
                    "the output is the same for any K")
        ->type_name("K")
        ->transform(WholeNumber(0, 256));
}

void AddNoCacheFlag(CLI::App& command, bool& noCache) {
    command.add_flag("--no-cache", noCache,
                     "neither read nor write the banker/drag cache data/增量.ini");
}

// ---- the options of each command -----------------------------------------------------------

void DeclareStats(CLI::App& command, StatsOptions& options) {
    AddWindowOption(command, options.window);
    AddThreadsOption(command, options.threads);
    AddNoCacheFlag(command, options.noCache);
}

void DeclareDetail(CLI::App& command, DetailOptions& options) {
    // A name without dashes declares a positional argument, so the form is given bare.
    command.add_option("FORMNAME", options.form, "the form, or \"★全部形态\"")
        ->required()
        ->check(kNotEmpty);
    AddWindowOption(command, options.window);
    AddThreadsOption(command, options.threads);
    AddNoCacheFlag(command, options.noCache);
}

void DeclareSample(CLI::App& command, SampleOptions& options) {
    // The lower bound of 1 matters to Sample, which prints the first and the newest draw without
    // asking whether there are any.
    command
        .add_option(
            "--draws", options.draws,
            "how many draws, 1.." + std::to_string(kMaxSampleDraws) + ", one a day up to today")
        ->type_name("COUNT")
        ->required()
        ->transform(WholeNumber(1, kMaxSampleDraws));
    // default_str only changes what the help shows. The seed used when the option is missing is
    // the one SampleOptions starts with.
    command
        .add_option("--seed", options.seed, "a whole number; the same seed gives the same draws")
        ->type_name("S")
        ->default_str("1")
        ->transform(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    command.add_flag("--force", options.force, "replace a history that is already there");
}

void DeclareAdd(CLI::App& command, AddOptions& options) {
    // Only emptiness is refused here; the text itself is judged by AddDraw when the command runs.
    command
        .add_option("DRAW", options.draw,
                    "period and five numbers as one word, separated by spaces")
        ->required()
        ->check(kNotEmpty);
}

void DeclareMatch(CLI::App& command, MatchOptions& options) {
    command.add_option("--form", options.form, "the form name, as the grid shows it")
        ->type_name("F")
        ->required()
        ->check(kNotEmpty);
    // Unlike --form, the item must be given but may be an empty text.
    command.add_option("--item", options.item, "the item text, as the grid shows it")
        ->type_name("I")
        ->required();
    // Uses the same CandidateOf as Match does, so a reference that gets past the parser can be
    // read again there. The text itself is stored as typed, because check does not alter it.
    command
        .add_option("--ref", options.reference,
                    "the draw 出号再现 rows compare with, \"NN NN NN NN NN\";\n"
                    "default: the latest draw of DIR's history")
        ->type_name("DRAW")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (CandidateOf(value)) return "";
                return "takes five different numbers 01..15, e.g. \"01 05 07 11 14\", not \"" +
                       value + "\"";
            },
            ""));
}

// A slip comes either from a grid row (--form with --item) or from an own pick (--own). The rules
// below make these two ways exclude each other and demand one of them.
void DeclareSlip(CLI::App& command, SlipOptions& options) {
    auto* form = command.add_option("--form", options.form, "the form name of the row")
                     ->type_name("F")
                     ->check(kNotEmpty);
    auto* item =
        command.add_option("--item", options.item, "the item text of the row")->type_name("I");
    // Takes exactly two values per use; without allow_extra_args(false) CLI11 could go on
    // collecting the words that follow.
    auto* own = command
                    .add_option("--own", options.own,
                                "two lists, the bankers and the drags of an own-pick slip:\n"
                                "two-digit numbers each followed by a blank (\"03 11 \");\n"
                                "the bankers may be \"\"")
                    ->type_name("LIST")
                    ->expected(2)
                    ->allow_extra_args(false);
    // Needed in both directions, so that neither half of a row can be given alone.
    form->needs(item);
    item->needs(form);
    own->excludes(form);
    own->excludes(item);
    // needs and excludes say nothing when no option is given at all, so that case is caught in a
    // callback, which CLI11 runs once the command has been parsed. The captured reference stays
    // valid because Commands keeps the options struct alive.
    command.callback([form, own, &options] {
        if (form->count() == 0 && own->count() == 0)
            throw CLI::RequiredError("--form and --item, or --own");
        // Slip recognises an own pick by a list count of exactly 2. Any other count would send it
        // down the path of a grid row with no form or item.
        if (own->count() > 0 && options.own.size() != 2)
            throw CLI::ValidationError("--own", "takes two lists: the bankers, then the drags");
    });
}

void DeclareMerge(CLI::App& command, MergeOptions& options) {
    // The range is only tested for being readable here; the text goes on unchanged.
    command
        .add_option("--range", options.range,
                    "the tolerance range \"lo-hi\": how many of the slips may hold a\n"
                    "combination that is kept (\"3-3\" of three slips: what all share)")
        ->type_name("LO-HI")
        ->required()
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                if (ReadToleranceRange(value)) return "";
                return "takes two numbers joined by \"-\", e.g. \"2-3\", not \"" + value + "\"";
            },
            ""));
    // The emptiness check is applied to each name separately.
    command.add_option("NAME", options.names, "the slips by name, as the slip list shows them")
        ->required()
        ->check(kNotEmpty);
}

void DeclarePrize(CLI::App& command, PrizeOptions& options) {
    command.add_option("NAME", options.name, "the slip by name, as the slip list shows it")
        ->required()
        ->check(kNotEmpty);
}

void DeclareChart(CLI::App& command, ChartOptions& options) {
    // There is no emptiness check, because a legend of "" is meaningful: it is a single run of 0.
    command
        .add_option("--legend", options.legend,
                    "the row's 出现图例: runs of misses joined by \"★\" (\"\" for a run of 0)")
        ->type_name("L")
        ->required();
}

void DeclareBacktest(CLI::App& command, BacktestOptions& options) {
    // The upper bound is only the parser's limit, since the number of draws in the history is not
    // known yet. Backtest passes this text on, so transform also makes sure it carries no leading
    // zeros, "0200" becoming "200".
    command
        .add_option("--last", options.last,
                    "K, how many of the latest draws to test, 1 .. draws - 1;\n"
                    "default: the stored setting \"hcqs\", else 200")
        ->type_name("K")
        ->transform(WholeNumber(1, 1000000));
    AddWindowOption(command, options.window);
    AddThreadsOption(command, options.threads);
}

// ---- the command table ---------------------------------------------------------------------

using Body = std::function<int(std::ostream& out, std::ostream& err)>;

// The commands of one parse. Each gets its own options struct, which the parse fills, and the
// folder option, which may also stand before the command.
class Commands {
  public:
    // The program's folder option is bound here, so it exists before any command is added.
    explicit Commands(CLI::App& app) : app_(app) { AddFolderOption(app_, folderBefore_); }
    // Not copyable: the parser keeps a reference to folderBefore_ and the stored bodies capture
    // this, so a copy would go on using the original's folder.
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // Creates the subcommand, binds its options and stores a body for later. Nothing is run here,
    // and the body must not be called before the parse, as its options are unfilled until then.
    template <typename Options>
    void Add(const char* name, const char* about, void (*declare)(CLI::App&, Options&),
             int (*run)(const Options&, std::ostream&, std::ostream&)) {
        // Held by shared pointers because the parser refers to both objects after this function
        // has returned. The body's copies keep them at the same address for as long as the
        // Commands object lives.
        auto options = std::make_shared<Options>();
        auto folderAfter = std::make_shared<std::string>();
        CLI::App* command = app_.add_subcommand(name, about);
        command->footer(kExitStatus);
        AddFolderOption(*command, *folderAfter);
        declare(*command, *options);
        chosen_.emplace_back(
            command, [this, options, folderAfter, run](std::ostream& out, std::ostream& err) {
                // Empty means not given: the option refuses an empty value.
                const auto& folder = folderAfter->empty() ? folderBefore_ : *folderAfter;
                // A folder given after the command wins over one given before it: "--dir a stats
                // --dir b" uses b. When neither is given, the empty text is passed on and the
                // choice is left to ChooseDataFolder.
                const DataFolder data = ChooseDataFolder(files::PathFromUtf8(folder));
                if (!data.error.empty()) {
                    err << kProgram << ": " << data.error << '\n';
                    return kFailed;
                }
                // Set only now, since the folder is not settled by the parse itself. The run
                // function can take appDir as final.
                options->appDir = data.path;
                return run(*options, out, err);
            });
    }

    // The body of the command the parse chose; nullptr when there is none.
    const Body* Chosen() const {
        // At most one entry matches, because the parser is set to exactly one subcommand. The help
        // command is not in this list.
        for (const auto& [command, body] : chosen_) {
            if (command->parsed()) return &body;
        }
        return nullptr;
    }

  private:
    // The parser must outlive this object; it also owns the subcommands that chosen_ points to.
    CLI::App& app_;
    std::string folderBefore_;
    std::vector<std::pair<const CLI::App*, Body>> chosen_;
};

// One line per command: its name, what it does, its options and its body (commands.cpp).
void AddCommands(Commands& commands) {
    // Declare and run function must take the same options struct; naming it as the template
    // argument lets the compiler hold both to it.
    commands.Add<StatsOptions>("stats", kStatsAbout, DeclareStats, Stats);
    commands.Add<DetailOptions>("detail", kDetailAbout, DeclareDetail, Detail);
    commands.Add<SampleOptions>("sample", kSampleAbout, DeclareSample, Sample);
    commands.Add<AddOptions>("add", kAddAbout, DeclareAdd, Add);
    commands.Add<UpdateOptions>("update", kUpdateAbout, DeclareUpdate, Update);
    commands.Add<UpgradeOptions>("upgrade", kUpgradeAbout, DeclareUpgrade, Upgrade);
    commands.Add<ImportOptions>("import", kImportAbout, DeclareImport, Import);
    commands.Add<ExportOptions>("export", kExportAbout, DeclareExport, Export);
    commands.Add<MatchOptions>("match", kMatchAbout, DeclareMatch, Match);
    commands.Add<SlipOptions>("slip", kSlipAbout, DeclareSlip, Slip);
    commands.Add<VerifyOptions>("verify", kVerifyAbout, DeclareVerify, Verify);
    commands.Add<CustomOptions>("custom", kCustomAbout, DeclareCustom, Custom);
    commands.Add<ChartOptions>("chart", kChartAbout, DeclareChart, Chart);
    commands.Add<MergeOptions>("merge", kMergeAbout, DeclareMerge, Merge);
    commands.Add<PrizeOptions>("prize", kPrizeAbout, DeclarePrize, Prize);
    commands.Add<WheelOptions>("wheel", kWheelAbout, DeclareWheel, Wheel);
    commands.Add<BacktestOptions>("backtest", kBacktestAbout, DeclareBacktest, Backtest);
}

// "hd15x5-cli help [COMMAND]" says what --help says.
CLI::App* AddHelpCommand(CLI::App& app, std::string& topic) {
    // Added outside the Commands table, so help has no folder option and Main has to ask for it
    // separately. The topic is optional and stays empty for a bare "help".
    CLI::App* help = app.add_subcommand("help", "show this help, or the help of one command");
    help->add_option("COMMAND", topic, "the command to explain");
    return help;
}

// An empty result means the topic is unknown and has already been reported on err; Main turns it
// into the exit status.
std::string HelpText(const CLI::App& app, const std::string& topic, std::ostream& err) {
    if (topic.empty()) {
        return app.get_formatter()->make_help(&app, kProgram, CLI::AppFormatMode::Normal);
    }
    // The empty filter makes CLI11 return all declared subcommands. Without an argument the call
    // would list only those that were parsed, here help itself.
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == topic) return command->help(kProgram);
    }
    err << kProgram << ": no command " << topic << '\n';
    return "";
}

// What was wrong. CLI11 says "a subcommand is required" for a misspelt command and lists
// unexpected words back to front, so those two are said here.
std::string Problem(const CLI::App& app, const CLI::Error& error) {
    // remaining(true) also collects leftovers of the parsed command, whereas get_subcommands()
    // gives the commands the parse recognised.
    const auto left = app.remaining(true);
    const auto commands = app.get_subcommands();
    if (commands.empty()) {
        // With no command recognised, the first leftover word that is not an option is taken for a
        // misspelt one: "stat" gives "no command stat".
        for (const auto& word : left) {
            if (!word.starts_with('-')) return "no command " + word;
        }
        // Reached only when no bare word was left over, so the command is missing rather than
        // misspelt.
        if (dynamic_cast<const CLI::RequiredError*>(&error)) return "no command given";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && !left.empty()) {
        // Words before the command are the program's, the others the command's.
        const bool beforeCommand = commands.empty() || !app.remaining(false).empty();
        // For "stats foo" the program has no leftovers of its own, so the command is blamed:
        // "stats does not take foo".
        const auto& who = beforeCommand ? app : *commands[0];
        std::string words;
        for (const auto& word : who.remaining(false)) words += (words.empty() ? "" : " ") + word;
        return beforeCommand ? "not understood before the command: " + words
                             : who.get_name() + " does not take " + words;
    }
    // Other errors, validator complaints among them, keep the wording they were thrown with.
    return error.what();
}

// The "Usage:" line of the program, or of the command given, from its help.
std::string UsageLine(const CLI::App& app) {
    // The command's help gets the program name as prefix, so that its usage line shows the full
    // call.
    const auto commands = app.get_subcommands();
    const std::string help = commands.empty() ? app.help() : commands[0]->help(kProgram);
    const auto start = help.find("Usage:");
    if (start == std::string::npos) return "";
    // The newline is included: with "Usage:" at 10 and the line end at 40, 40 + 1 - 10 = 31
    // characters are taken. If no newline follows, npos + 1 wraps to 0, the count becomes huge and
    // substr takes the rest.
    return help.substr(start, help.find('\n', start) + 1 - start);
}

// Errors say what was wrong and where to read more, with the program's name in front like
// every other message of the program.
std::string FailureMessage(const CLI::App* app, const CLI::Error& error) {
    // Collects the call to suggest: the program name alone, or with the parsed command added, as
    // in "hd15x5-cli stats".
    std::string help = kProgram;
    for (const CLI::App* command : app->get_subcommands()) help += " " + command->get_name();
    // help still equals kProgram when no command was parsed, and that decides between "commands"
    // and "options". UsageLine brings its own line end, so the bracket starts on a new line.
    return std::string(kProgram) + ": " + Problem(*app, error) + "\n" + UsageLine(*app) + "(" +
           help + " --help lists the " + (help == kProgram ? "commands" : "options") + ")\n";
}

// Has to run before Commands is built, because options and subcommands take over the parser's
// defaults, such as the TakeLast policy, at the moment they are added.
void Configure(CLI::App& app) {
    app.name(kProgram);
    app.footer(std::string(kNotes) + kExitStatus);
    app.set_version_flag("--version", std::string(kProgram) + " " + HD_VERSION,
                         "print the program's version and exit");
    // A positive count means exactly that many, so a call names one command and no more.
    app.require_subcommand(1);
    // Used by app.exit in Main when a parse error is printed.
    app.failure_message(FailureMessage);
    app.get_formatter()->column_width(24);
    // A later value wins, as it always did ("--n 2 ... --n 3").
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

}  // namespace

// Checks the encoding, builds the parser, parses, then runs help or the chosen body. The arguments
// do not include the program's name, and both streams belong to the caller.
int Main(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Done before the parser sees anything, since later messages quote the arguments. This one
        // gives only the position, counted from 1.
        if (!IsUtf8(arguments[i])) {
            err << kProgram << ": argument " << i + 1 << " is not UTF-8 text\n";
            return kBadUsage;
        }
    }

    // Declared before commands, which holds a reference to it and is therefore destroyed first.
    CLI::App app(kAbout);
    Configure(app);
    Commands commands(app);
    AddCommands(commands);
    std::string helpTopic;
    const CLI::App* help = AddHelpCommand(app, helpTopic);

    try {
        app.parse(Arguments(arguments.rbegin(), arguments.rend()));  // CLI11 takes them reversed
    } catch (const CLI::ParseError& error) {
        // CLI11 also throws for --help and --version, with exit code 0, and exit prints those to
        // out. Its various error codes are all reduced to kBadUsage.
        return app.exit(error, out, err) == 0 ? kOk : kBadUsage;
    }
    // Asked first, because Chosen does not know the help command and would return nullptr.
    if (help->parsed()) {
        const auto text = HelpText(app, helpTopic, err);
        out << text;
        return text.empty() ? kBadUsage : kOk;
    }
    const Body* body = commands.Chosen();
    if (!body) return kBadUsage;  // require_subcommand makes this unreachable
    // commands is still alive here, as the body needs: it reads folderBefore_ through the captured
    // this.
    return (*body)(out, err);
}

}  // namespace hd::cli
