// The bodies of hd15x5-cli's commands. Each takes its options already parsed and checked for
// form and range (cli.cpp does that), so what is left here is what the folder's files say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace hd::cli {

// Every command works on one program folder.
struct FolderOptions {
    std::filesystem::path appDir;
};

struct StatsOptions : FolderOptions {
    std::optional<std::string> window;  // N as typed; none: the stored setting, else "1"
    unsigned threads = 0;               // 0: every core
    bool noCache = false;
};

struct DetailOptions : FolderOptions {
    std::string form;
    std::optional<std::string> window;
    unsigned threads = 0;
    bool noCache = false;
};

struct SampleOptions : FolderOptions {
    std::size_t draws = 0;
    std::uint64_t seed = 1;
    bool force = false;
};

struct AddOptions : FolderOptions {
    std::string draw;  // "PERIOD NN NN NN NN NN ", as the manual entry takes it
};

struct MatchOptions : FolderOptions {
    std::string form;
    std::string item;
    std::optional<std::string> reference;  // "NN NN NN NN NN"; none: the latest draw
};

// A complete slip (form and item) or an own-pick slip (bankers and drags).
struct SlipOptions : FolderOptions {
    std::optional<std::string> form;
    std::optional<std::string> item;
    std::vector<std::string> own;  // empty, or the banker list and the drag list
};

// The trend chart of a legend, as the window draws it for a row.
struct ChartOptions : FolderOptions {
    std::string legend;
};

// 投单优选 of named slips (in the order given) with a tolerance range.
struct MergeOptions : FolderOptions {
    std::string range;  // "lo-hi", as typed in the window
    std::vector<std::string> names;
};

// 投单兑奖 of one slip.
struct PrizeOptions : FolderOptions {
    std::string name;
};

// 回测推荐 over the last K draws.
struct BacktestOptions : FolderOptions {
    std::optional<std::string> last;    // K as typed; none: the stored setting, else 200
    std::optional<std::string> window;  // N as typed; none: the stored setting "t3", else "1"
    unsigned threads = 0;
};

// Helpers of the bodies. Whether the folder is there (said on err when not).
bool FolderExists(const FolderOptions& folder, std::ostream& err);
// N as typed, else the stored setting "t3", else "1".
// nullopt (and the reason on err) when the settings file cannot be read.
std::optional<std::string> WindowText(const FolderOptions& folder,
                                      const std::optional<std::string>& window, std::ostream& err);
// The workspace of the folder; what the loader had to skip is shown, the rest is used. A store
// that exists but cannot be read gives nullopt (said on err), or is left to a workspace command
// that refuses it in its own words.
enum class UnreadableStore { Refused, LeftToTheCommand };
std::optional<Workspace> OpenFolder(const FolderOptions& folder, std::ostream& err,
                                    UnreadableStore unreadable = UnreadableStore::Refused);

// Each returns an exit status of cli.h; what it did goes to out, what went wrong to err.
int Stats(const StatsOptions& options, std::ostream& out, std::ostream& err);
int Detail(const DetailOptions& options, std::ostream& out, std::ostream& err);
int Sample(const SampleOptions& options, std::ostream& out, std::ostream& err);
int Add(const AddOptions& options, std::ostream& out, std::ostream& err);
int Match(const MatchOptions& options, std::ostream& out, std::ostream& err);
int Slip(const SlipOptions& options, std::ostream& out, std::ostream& err);
int Chart(const ChartOptions& options, std::ostream& out, std::ostream& err);
// In slip_tools_commands.cpp.
int Merge(const MergeOptions& options, std::ostream& out, std::ostream& err);
int Prize(const PrizeOptions& options, std::ostream& out, std::ostream& err);
// In backtest_commands.cpp.
int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
