// Downloads over HTTP and HTTPS (libcurl): one URL into memory or into a file, with progress
// reports and a way to stop. Nothing is cached: every call fetches afresh. Certificates are
// verified, a few redirects are followed (each address checked before it is reached), and a
// body larger than the limit is refused, so a wrong address can neither hang the program nor
// fill its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "net/web_address.h"

namespace hd {

inline constexpr std::size_t kDownloadByteLimit = 16 * 1024 * 1024;

struct DownloadOptions {
    // Bytes received so far and the size the server announced (0 while unknown). Called on the
    // downloading thread, often; keep it short.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
    // Asked while the download runs (several times a second, also while the server is silent);
    // true stops it.
    std::function<bool()> cancelled;
    long connectTimeoutSeconds = 10;
    long timeLimitSeconds = 60;  // the whole download, redirects included
    std::size_t byteLimit = kDownloadByteLimit;
    // Where plain http may go, for the address asked for and every address a redirect leads to.
    PlainHttpReach plainHttp = PlainHttpReach::Anywhere;
};

enum class DownloadOutcome { Done, Cancelled, Failed };

struct Download {
    DownloadOutcome outcome = DownloadOutcome::Failed;
    std::string body;  // what arrived; empty unless Done
    // For the user, when Failed: what went wrong, with the address ("下载 … 失败：…").
    std::string message;
    // The status code of the failure in the download component's numbering (0x800C....), for
    // BindStatusText; 0 when Done.
    std::uint32_t statusCode = 0;
    long httpStatus = 0;  // the last HTTP status seen; 0 when none came
    // Failed because of where it would have gone: plain http beyond what the options allow, or a
    // redirect from https down to http. Nothing was fetched from that address.
    bool addressRefused = false;

    bool ok() const { return outcome == DownloadOutcome::Done; }
};

// Fetches `url` (http or https) into memory.
Download 下载网络文件(std::string_view url, const DownloadOptions& options = {});

// Fetches `url` and writes the body to `file` atomically. A failed or cancelled download, or a
// failed write (then Failed with the write's message), leaves the file as it was.
Download DownloadToFile(std::string_view url, const std::filesystem::path& file,
                        const DownloadOptions& options = {});

// The short English text of a download status code ("Cannot Connect", "Unknown.").
std::string BindStatusText(std::uint32_t code);

}  // namespace hd
