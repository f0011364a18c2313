// 在线升级 without a window: the version list from the maker's site, the comparison with this
// program's version, and the new program file and the updater placed beside the program once
// their digests match the list. Downloads go through a fetch function, so that the window can
// show their progress and the tests can serve their own bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/version_list.h"
#include "net/web_address.h"
#include "store/refusal.h"

namespace hd {

// The body of one URL, or why there is none.
struct Fetched {
    bool ok = false;
    bool cancelled = false;  // the user stopped it
    std::string body;
    std::string error;  // for the user, when not ok
    // Not ok because of where the download would have gone (see Download::addressRefused).
    bool refused = false;
};
using Fetch = std::function<Fetched(const std::string& url)>;

// The version text this program compares with the list: its file version, four numbers.
std::string_view ProgramVersion();

// Program files carry ".exe" only where the system wants it.
#ifdef _WIN32
inline constexpr std::string_view kProgramSuffix = ".exe";
#else
inline constexpr std::string_view kProgramSuffix = "";
#endif
inline constexpr std::string_view kDesktopProgramName = "hd15x5";
inline constexpr std::string_view kUpdaterName = "Update";

// The paths on the maker's site.
inline constexpr std::string_view kVersionListPath = "/soft/gx.rar";
inline constexpr std::string_view kUpdaterPackagePath = "/soft/Update.rar";
std::string ProgramPackagePath(std::string_view executableName);  // "/soft/NAME.rar"

// Where the upgrade's files may come from over plain http: this machine only (a test site).
// The rule holds for the site's address and for every address a download is redirected to.
inline constexpr PlainHttpReach kUpgradePlainHttp = PlainHttpReach::ThisMachine;

// Why the site address may not be used, if it may not: it must be https, or plain http to this
// machine itself (loopback), with a host.
std::optional<Refusal> SiteAddressRefusal(std::string_view site);
// The site's address followed by a path, without doubled slashes.
std::string SiteUrl(std::string_view site, std::string_view path);

// Where the upgrade puts its files: the program's folder and the program's name in it.
struct UpgradePlace {
    std::filesystem::path folder;
    std::string executableName;  // without folder and suffix: "hd15x5"

    std::filesystem::path Program() const;          // NAME
    std::filesystem::path NewProgram() const;       // NAME + "bak"
    std::filesystem::path Updater() const;          // "Update"
    std::filesystem::path VersionListFile() const;  // "temp.ini"
};

struct UpgradeOutcome {
    enum class Kind {
        NoData,    // no list, or no key for this program: "不能接收到网络数据"
                   // (a list refused for where its download led is Refused)
        UpToDate,  // the list's version is this one
        Placed,    // the new program and the updater are in place, both verified
        Refused,   // something failed on the way; nothing was left behind
        Cancelled,
    };
    Kind kind = Kind::NoData;
    std::string latest;  // the list's version for this program
    std::string reason;  // NoData and Refused: what went wrong
    // Placed: the updater was fetched, as it was missing or not the one the list vouches for
    // (then `updaterReplaced`).
    bool updaterFetched = false;
    bool updaterReplaced = false;
    std::string updaterDigest;  // Placed: the list's digest of the updater, to check at its start
};

// How the updater is started: wait for process `pid`, swap in the new program, start it with
// `programArguments`.
std::vector<std::string> UpdaterArguments(const UpgradePlace& place, long pid,
                                          const std::vector<std::string>& programArguments);

// Steps 1 to 7.3 of the upgrade: the list, the comparison (exact text; any difference counts as
// newer), then the program package and, unless the updater in the folder has the list's digest,
// the updater package, each unpacked and placed only when the SHA-256 of its unpacked file is
// the one the list gives. On a refusal the new program file is removed again and an updater
// fetched now is not placed; temp.ini is gone on every path.
UpgradeOutcome RunUpgrade(const UpgradePlace& place, std::string_view site,
                          std::string_view ownVersion, const Fetch& fetch);

// Whether `file` is a regular file of its own (no link, no pipe or device) whose bytes, at most
// the unpack limit, have the SHA-256 `digest` (lower-case hex).
bool HoldsVerified(const std::filesystem::path& file, std::string_view digest);

// Unpacks `packed` into `target` when the SHA-256 of the unpacked bytes is `digest` (and gives
// the file the run bit). Returns "" when placed; otherwise nothing is left at `target` and the
// text says why.
std::string PlaceVerified(std::string_view packed, std::string_view digest,
                          const std::filesystem::path& target);

}  // namespace hd
