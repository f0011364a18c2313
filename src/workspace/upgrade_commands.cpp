/*
 * Checks whether an upgrade may begin, sets the limits its downloads run under, and tells the user
 * how it ended. PrepareUpgrade comes first and yields the request; FinishUpgrade needs that same
 * request afterwards, because its place says where the updater lies. Only a placed outcome gets as
 * far as starting the updater. FinishUpgrade's answer then goes to UpgradeStatusText, which words
 * the status from it and the outcome.
 */
#include "workspace/upgrade_commands.h"

#include "net/download.h"
#include "net/gzip_unpack.h"
#include "store/file_names.h"
#include "store/platform.h"
#include "store/program_folders.h"
#include "store/settings.h"

namespace hd {

namespace {

std::string WhereToSetTheSite() {
    return "尚未设置软件网站。请在 data/hd15x5/sz.ini 的 [s] 节加入一行 " +
           std::string(kSiteAddressKey) + "=网址（例如 https://主机名），然后再试。";
}

// A site that is not set or not usable.
std::optional<Refusal> SiteRefusal(std::string_view site) {
    // Tested first so that a missing address gets the message on where to set it, while a present
    // but unusable one gets the reason it was turned down.
    if (site.empty()) return Refusal{WhereToSetTheSite()};
    return SiteAddressRefusal(site);
}

// Says that no program was started, so it fits only paths that end before the launcher is called.
// The reason goes in without a closing "。", which is added here.
std::string UnfinishedMessage(std::string_view reason) {
    return "在线升级未完成：" + std::string(reason) + "。没有启动任何程序。";
}

}  // namespace

// The two empty answers differ: nullopt has already been told to the user, while "" has not, and
// is refused later by VisitSite or PrepareUpgrade.
std::optional<std::string> SiteAddress(const std::filesystem::path& dataFolder, UserPort& port) {
    CommandSettings settings = ReadCommandSettings(files::In(dataFolder, files::kSettingsFile));
    if (settings.unreadable) {
        Refuse(port, *settings.unreadable);
        return std::nullopt;
    }
    return std::move(settings.siteAddress);
}

bool VisitSite(std::string_view site, UserPort& port) {
    if (Refused(port, SiteRefusal(site))) return false;
    port.OpenUrl(site);
    return true;
}

std::optional<UpgradeRequest> PrepareUpgrade(const UpgradePlace& place, std::string_view site,
                                             std::string_view ownVersion, UserPort& port) {
    // An installed copy's files are the package manager's: it updates them, not we.
    if (IsInstalledCopy(place.folder)) {
        Refuse(port, kInstalledCopyMessage);
        return std::nullopt;
    }
    if (Refused(port, SiteRefusal(site))) return std::nullopt;
    // The views are copied into strings, so the request does not depend on the caller's text
    // staying alive.
    return UpgradeRequest{place, std::string(site), std::string(ownVersion)};
}

// The returned function holds its own copy of the options and may outlive this call. Whatever the
// two callbacks refer to must live as long as that function is used.
Fetch UpgradeDownloads(std::function<void(std::uint64_t done, std::uint64_t total)> progress,
                       std::function<bool()> cancelled) {
    DownloadOptions options;
    options.progress = std::move(progress);
    options.cancelled = std::move(cancelled);
    options.byteLimit = kUnpackLimit;  // a package is never larger than what it unpacks to
    options.timeLimitSeconds = 300;
    options.plainHttp = kUpgradePlainHttp;  // on every redirect too
    return [options](const std::string& url) {
        const Download download = 下载网络文件(url, options);
        Fetched fetched;
        fetched.ok = download.ok();
        // Kept apart from `ok`, so a stop by the user can be told from a download that failed.
        fetched.cancelled = download.outcome == DownloadOutcome::Cancelled;
        fetched.body = download.body;
        fetched.error = download.message;
        fetched.refused = download.addressRefused;
        return fetched;
    };
}

bool FinishUpgrade(const UpgradeOutcome& outcome, const UpgradeRequest& request, UserPort& port,
                   const ProgramLauncher* launcher,
                   const std::vector<std::string>& programArguments) {
    using Kind = UpgradeOutcome::Kind;
    switch (outcome.kind) {
        case Kind::Cancelled:
            return false;
        case Kind::NoData:
            port.PlayCue("error");
            port.Inform(kNoNetworkData);
            return false;
        case Kind::UpToDate:
            port.PlayCue("ok");
            port.Inform("经查，" + outcome.latest + "是最新版本，无需更新！");
            return false;
        case Kind::Refused:
            port.PlayCue("error");
            port.Inform(UnfinishedMessage(outcome.reason));
            return false;
        case Kind::Placed:
            break;
    }
    // Played once the files are placed, before the launcher is looked at, so it sounds even when
    // nothing is to be started.
    port.PlayCue("1");
    if (!launcher) return false;
    // Checked again right before it starts: it must still be the one the list vouches for.
    const std::filesystem::path updater = request.place.Updater();
    if (!HoldsVerified(updater, outcome.updaterDigest)) {
        port.PlayCue("error");
        port.Inform(UnfinishedMessage("升级程序 " + updater.filename().string() +
                                      " 在启动前被改动，与版本清单中的校验值不符"));
        return false;
    }
    const std::string problem = (*launcher)(
        updater, UpdaterArguments(request.place, static_cast<long>(platform::ProcessId()),
                                  programArguments));
    // The launcher answers with an empty string on success and the reason otherwise. False keeps
    // this program running, as the message promises.
    if (!problem.empty()) {
        port.PlayCue("error");
        port.Inform("新版程序已下载，但升级程序未能启动：" + problem + "。软件继续运行。");
        return false;
    }
    return true;
}

// A placed upgrade counts as under way only when `finished` is true; otherwise it falls through to
// the last text, as NoData and Refused do.
std::string UpgradeStatusText(const UpgradeOutcome& outcome, bool finished) {
    using Kind = UpgradeOutcome::Kind;
    if (outcome.kind == Kind::Cancelled) return "■操作已取消";
    if (outcome.kind == Kind::UpToDate) return "■已是最新版本";
    if (outcome.kind == Kind::Placed && finished) return "■正在升级到" + outcome.latest;
    return "■在线升级未能完成";
}

}  // namespace hd
