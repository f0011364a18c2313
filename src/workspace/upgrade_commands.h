// 访问网站 and 在线升级 on a user port. The upgrade is prepared on the caller's thread (the site
// setting), made anywhere (RunUpgrade, downloads included), and told on the caller's thread:
// the messages and cues, and the start of the updater.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/program_start.h"
#include "net/upgrade.h"
#include "workspace/user_port.h"

namespace hd {

// The maker's site as the settings file of a data folder gives it ("" when not set); nullopt,
// told (cue "error" and the message), when the settings file cannot be read.
std::optional<std::string> SiteAddress(const std::filesystem::path& dataFolder, UserPort& port);

// 访问网站: the site in the user's browser. Without an address, or with one that is not a web
// address, cue "error" and a message saying where to set it; nothing is opened.
bool VisitSite(std::string_view site, UserPort& port);

inline constexpr std::string_view kInstalledCopyMessage =
    "这份软件是通过系统的软件包安装的，不能在线升级自己的文件。请用系统的软件包管理器升级它。";

struct UpgradeRequest {
    UpgradePlace place;
    std::string site;
    std::string ownVersion;
};
// Refuses (cue "error" and the message) a site that is not set or that the upgrade may not use.
std::optional<UpgradeRequest> PrepareUpgrade(const UpgradePlace& place, std::string_view site,
                                             std::string_view ownVersion, UserPort& port);

// A download of the upgrade, reporting bytes and stopping when `cancelled` says so. Packages are
// allowed the size of the unpack limit and five minutes.
Fetch UpgradeDownloads(std::function<void(std::uint64_t done, std::uint64_t total)> progress,
                       std::function<bool()> cancelled);

// The outcome told: the list's two messages with their cues, a refusal with what went wrong;
// for a placed upgrade cue "1" and the updater started through `launcher` (none: the files stay
// placed and nothing is started), once it still has the list's digest. True when the updater
// runs and the program should end now.
bool FinishUpgrade(const UpgradeOutcome& outcome, const UpgradeRequest& request, UserPort& port,
                   const ProgramLauncher* launcher,
                   const std::vector<std::string>& programArguments = {});

// Status panel 1 after an upgrade that did not end the program (`finished`: FinishUpgrade's
// answer): the program is up to date, or the upgrade did not go through.
std::string UpgradeStatusText(const UpgradeOutcome& outcome, bool finished);

// The message of step 5 and its kin, for the command-line tool's summary.
inline constexpr std::string_view kNoNetworkData = "对不起，不能接收到网络数据，请稍候再试！";

}  // namespace hd
