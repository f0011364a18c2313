/*
 * Upgrades the program from a software site. RunUpgrade reads the version list first, stops when
 * it names the running version, and otherwise places the new program beside the current one and
 * then makes sure of the updater. Both packages are checked against digests from the list, taken
 * over the unpacked bytes. If the updater cannot be had, the new program is removed again, so the
 * Placed outcome means that both are there. Downloads go through the caller's Fetch, and a cancel
 * is reported apart from a failure.
 */
#include "net/upgrade.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/gzip_unpack.h"
#include "net/sha256.h"
#include "net/web_address.h"
#include "store/file_names.h"
#include "store/platform.h"
#include "store/text_codec.h"

namespace hd {

namespace fs = std::filesystem;

std::string_view ProgramVersion() {
    return HD_VERSION;
}

std::string ProgramPackagePath(std::string_view executableName) {
    return "/soft/" + std::string(executableName) + ".rar";
}

// Gives nullopt for a usable address. The checks run from the general form to the particular
// parts, so that the user gets the most fitting message; whether the scheme will do is decided
// last, by MayFetch.
std::optional<Refusal> SiteAddressRefusal(std::string_view site) {
    const std::string quoted = "“" + std::string(site) + "”";
    const std::size_t schemeEnd = site.find("://");
    const bool plain = std::any_of(site.begin(), site.end(), [](char c) {
        // The cast matters where char is signed: bytes of UTF-8 text above 0x7F would be negative
        // there and count as control characters. "?" and "#" are refused because SiteUrl appends a
        // path, which would land in the query or fragment.
        return static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == '?' || c == '#';
    });
    const Refusal invalid{"软件网站的地址无效：" + quoted + "（应为 https://主机名）"};
    if (schemeEnd == std::string_view::npos || plain) return invalid;
    const std::string_view rest = site.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find('/'));
    if (authority.find('@') != std::string_view::npos) {
        return Refusal{"软件网站的地址不能含有用户名或密码：" + quoted};
    }
    // The host without its port ("[::1]:8080", "127.0.0.1:8080").
    std::string_view host = authority;
    // An IPv6 host has colons of its own, so it is cut after "]": "[::1]:8080" gives "[::1]".
    // Without a "]" the whole text stays as the host and SplitWebAddress judges it.
    if (host.starts_with('[')) {
        host = host.substr(
            0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return Refusal{"软件网站的地址没有主机名：" + quoted};
    const SplitAddress split = SplitWebAddress(site);
    if (split.problem == AddressProblem::Invalid) return invalid;
    if (split.problem == AddressProblem::None && MayFetch(split.address, kUpgradePlainHttp)) {
        return std::nullopt;
    }
    return Refusal{"软件网站的地址必须以 https:// 开头（升级文件只经加密连接下载）：" + quoted};
}

std::string SiteUrl(std::string_view site, std::string_view path) {
    while (site.ends_with('/')) site.remove_suffix(1);
    return std::string(site) + std::string(path);
}

fs::path UpgradePlace::Program() const {
    return folder / (executableName + std::string(kProgramSuffix));
}
// A name of its own beside the current program, so placing the new one does not touch the file in
// use.
fs::path UpgradePlace::NewProgram() const {
    return folder / (executableName + "bak" + std::string(kProgramSuffix));
}
fs::path UpgradePlace::Updater() const {
    return folder / (std::string(kUpdaterName) + std::string(kProgramSuffix));
}
fs::path UpgradePlace::VersionListFile() const {
    return files::In(folder, files::kUpgradeList);
}

// For process 4321 and one argument "x" this gives --wait 4321 <program> -- x; without program
// arguments the "--" is left out too.
std::vector<std::string> UpdaterArguments(const UpgradePlace& place, long pid,
                                          const std::vector<std::string>& programArguments) {
    std::vector<std::string> arguments = {"--wait", std::to_string(pid), place.Program().string()};
    if (!programArguments.empty()) {
        arguments.emplace_back("--");
        arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
    }
    return arguments;
}

// False for whatever keeps the file from being read to its end, a missing file included, so the
// caller need not tell "absent" from "wrong".
bool HoldsVerified(const fs::path& file, std::string_view digest) {
    std::error_code error;
    // A link could be pointed elsewhere after the check; a pipe or a device could keep the read
    // waiting for ever.
    if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
    const int fd = platform::OpenToRead(file);
    if (fd < 0) return false;
    Sha256 sha;
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    bool whole = false;
    while (true) {
        const long long n = platform::ReadSome(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Only a read of 0 bytes is the end of the file; an error leaves `whole` false, and so
            // does passing the limit below. A file of exactly kUnpackLimit bytes is still
            // accepted.
            whole = n == 0;
            break;
        }
        total += static_cast<std::uint64_t>(n);
        if (total > kUnpackLimit) break;
        sha.Add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    platform::CloseFile(fd);
    // The digests are compared as text, and HexDigest writes lower case.
    return whole && sha.HexDigest() == digest;
}

std::string PlaceVerified(std::string_view packed, std::string_view digest,
                          const fs::path& target) {
    const WriteResult written = WriteFileAtomicStreamed(target, [&](const ByteSink& sink) {
        // Each piece goes to the digest and to the file in one pass, so the unpacked program is
        // never held whole in memory. The digest is known only after the last piece, which is why
        // it is compared inside the write callback, where a non-empty text reports failure.
        Sha256 sha;
        const std::string problem = Gunzip(packed, [&](std::string_view bytes) {
            sha.Add(bytes);
            return sink(bytes);
        });
        if (!problem.empty()) return "无法解开（" + problem + "）";
        // Wrapped in std::string because a lambda without a declared return type needs the same
        // type from each return.
        if (sha.HexDigest() != digest) return std::string("与版本清单中的校验值不符");
        return std::string();
    });
    std::error_code ignored;
    if (!written) {
        // An older file of the same name is not the one the list vouches for now.
        fs::remove(target, ignored);
        return written.error;
    }
    fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ignored);
    return "";
}

namespace {

using Kind = UpgradeOutcome::Kind;

UpgradeOutcome Outcome(Kind kind, std::string latest, std::string reason = {}) {
    UpgradeOutcome outcome;
    outcome.kind = kind;
    outcome.latest = std::move(latest);
    outcome.reason = std::move(reason);
    return outcome;
}

// Steps 1 to 4: the list through temp.ini, which is gone again afterwards.
struct ListReading {
    // Filled only when `stop` is empty.
    VersionList list;
    std::optional<UpgradeOutcome> stop;  // no data, a refusal or a cancel
};

ListReading ReadListFromSite(const UpgradePlace& place, std::string_view site, const Fetch& fetch) {
    ListReading reading;
    const Fetched packed = fetch(SiteUrl(site, kVersionListPath));
    if (packed.cancelled) {
        reading.stop = Outcome(Kind::Cancelled, "");
        return reading;
    }
    if (!packed.ok) {
        // A download refused for where it led is no network trouble to try again later.
        reading.stop = Outcome(packed.refused ? Kind::Refused : Kind::NoData, "",
                               "版本清单下载失败（" + packed.error + "）");
        return reading;
    }
    const Unpacked list = GunzipToMemory(packed.body);
    if (!list.ok()) {
        reading.stop = Outcome(Kind::NoData, "", "版本清单无法解开（" + list.error + "）");
        return reading;
    }
    const fs::path listFile = place.VersionListFile();
    // ReadVersionList reads from a path, so the unpacked list has to be written out first. A
    // failed write is a refusal, while a list that does not unpack counts as no data.
    if (const WriteResult written = WriteFileAtomic(listFile, list.bytes); !written) {
        reading.stop = Outcome(Kind::Refused, "", written.error);
        return reading;
    }
    reading.list = ReadVersionList(listFile, place.executableName, kUpdaterName);
    std::error_code ignored;
    fs::remove(listFile, ignored);
    return reading;
}

// One package fetched, verified and placed; "" when placed, else why not.
std::string FetchAndPlace(const Fetch& fetch, const std::string& url, std::string_view digest,
                          std::string_view digestKey, const fs::path& target, bool& cancelled) {
    // Checked before the fetch: without a digest the package could not be verified after
    // downloading.
    if (digest.empty()) {
        return "版本清单中没有它的校验值（" + std::string(digestKey) + "），没有下载";
    }
    const Fetched packed = fetch(url);
    if (packed.cancelled) {
        // The flag is only ever set here, so the caller starts it as false; the returned text
        // alone would not tell a cancel from a failure.
        cancelled = true;
        return "已取消";
    }
    if (!packed.ok) return "下载失败（" + packed.error + "）";
    return PlaceVerified(packed.body, digest, target);
}

// The updater in the folder is kept when it has the list's digest; otherwise the list's own is
// fetched in its place, as one that cannot be vouched for is never started. "" when the updater
// is in place (`placed` tells whether it was fetched), else why not.
std::string EnsureUpdater(const Fetch& fetch, std::string_view site, const VersionList& list,
                          const fs::path& updater, UpgradeOutcome& placed, bool& cancelled) {
    std::error_code ignored;
    // symlink_status does not follow links, so a link counts as present even when it leads
    // nowhere. HoldsVerified then rejects it, and the updater is fetched anew.
    const bool present = fs::exists(fs::symlink_status(updater, ignored));
    if (present && !list.updaterDigest.empty() && HoldsVerified(updater, list.updaterDigest)) {
        return "";
    }
    const std::string updaterKey = std::string(kUpdaterName) + std::string(kDigestSuffix);
    // An existing updater that cannot be checked is left as it is and refused. With none present,
    // FetchAndPlace reports the missing digest itself.
    if (present && list.updaterDigest.empty()) {
        return "无法核对：版本清单中没有它的校验值（" + updaterKey + "）";
    }
    const std::string problem = FetchAndPlace(fetch, SiteUrl(site, kUpdaterPackagePath),
                                              list.updaterDigest, updaterKey, updater, cancelled);
    if (!problem.empty()) {
        if (!present || cancelled) return problem;
        return "与版本清单中的校验值不符，未能换成网站上的：" + problem;
    }
    placed.updaterFetched = true;
    // True when a file of that name was there before, so a first installation and a replacement
    // can be told apart.
    placed.updaterReplaced = present;
    return "";
}

}  // namespace

UpgradeOutcome RunUpgrade(const UpgradePlace& place, std::string_view site,
                          std::string_view ownVersion, const Fetch& fetch) {
    ListReading reading = ReadListFromSite(place, site, fetch);
    if (reading.stop) return *reading.stop;
    const VersionList& list = reading.list;
    if (list.latest.empty()) {
        return Outcome(Kind::NoData, "", "版本清单中没有 " + place.executableName + " 的版本");
    }
    // Versions are compared for equality, not order: a list naming 1.1 to a running 1.2 leads to
    // 1.1 being placed.
    if (list.latest == ownVersion) return Outcome(Kind::UpToDate, list.latest);

    bool cancelled = false;
    const fs::path newProgram = place.NewProgram();
    const std::string programKey = place.executableName + std::string(kDigestSuffix);
    std::string problem =
        FetchAndPlace(fetch, SiteUrl(site, ProgramPackagePath(place.executableName)),
                      list.programDigest, programKey, newProgram, cancelled);
    std::error_code ignored;
    if (!problem.empty()) {
        // Done even when nothing was downloaded, so a new program left by an earlier run does not
        // stay behind after a failure.
        fs::remove(newProgram, ignored);
        if (cancelled) return Outcome(Kind::Cancelled, list.latest);
        return Outcome(Kind::Refused, list.latest,
                       "新版程序 " + newProgram.filename().string() + " " + problem);
    }

    UpgradeOutcome placed = Outcome(Kind::Placed, list.latest);
    placed.updaterDigest = list.updaterDigest;
    problem = EnsureUpdater(fetch, site, list, place.Updater(), placed, cancelled);
    if (!problem.empty()) {
        // Without its updater the new program would wait for nothing: it goes too.
        fs::remove(newProgram, ignored);
        if (cancelled) return Outcome(Kind::Cancelled, list.latest);
        return Outcome(Kind::Refused, list.latest,
                       "升级程序 " + place.Updater().filename().string() + " " + problem);
    }
    return placed;
}

}  // namespace hd
