// What both download backends share: the rules for the addresses a download goes through, and
// how a failed download is told (the status code of the download component's numbering and our
// own words for what went wrong).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/download.h"

namespace hd {

// Status codes of the download component, as BindStatusText knows them.
inline constexpr std::uint32_t kInvalidUrl = 0x800C0002;
inline constexpr std::uint32_t kCannotConnect = 0x800C0004;
inline constexpr std::uint32_t kResourceNotFound = 0x800C0005;
inline constexpr std::uint32_t kDownloadFailure = 0x800C0008;
inline constexpr std::uint32_t kAuthenticationFailure = 0x800C0009;
inline constexpr std::uint32_t kConnectionTimeout = 0x800C000B;
inline constexpr std::uint32_t kUnknownProtocol = 0x800C000D;
inline constexpr std::uint32_t kSecurityProblem = 0x800C000E;
inline constexpr std::uint32_t kRedirectFailed = 0x800C0014;

// Redirects followed before a download gives up.
inline constexpr int kRedirectLimit = 5;

enum class DownloadFailure {
    ComponentNotStarted,
    InvalidUrl,
    UnknownProtocol,  // neither http nor https, or a step down from https
    HostNotFound,
    ProxyNotFound,
    CannotConnect,
    TimedOut,
    CertificateRejected,
    SecureConnectionFailed,
    TooManyRedirects,
    AccessDenied,
    ConnectionBroken,  // the answer stopped before its end
    TooLarge,
};

struct FailureText {
    std::uint32_t statusCode = kDownloadFailure;
    std::string text;             // what follows "下载 URL 失败："
    bool addressRefused = false;  // see Download::addressRefused
};

FailureText DescribeFailure(DownloadFailure failure, const DownloadOptions& options);
// Any other failure of the backend, with the backend's own words for it.
FailureText DescribeOtherFailure(std::string_view detail);
// A complete answer whose HTTP status (300 and above) is no page.
FailureText DescribeHttpFailure(long status);

// The addresses one download goes through: the one asked for, then each one a redirect leads
// to. A backend checks every address here before it connects to it, so that both backends keep
// the same rules: http or https only, no step down from https to http, plain http only where the
// options let it, at most kRedirectLimit redirects.
class DownloadRoute {
  public:
    DownloadRoute(std::string url, const DownloadOptions& options);

    // Why the address asked for may not be fetched; nullopt when it may.
    std::optional<FailureText> Start() const;
    // Moves on to the absolute address `next` a redirect leads to; nullopt when it may be
    // fetched, else why not (the route then stays where it was).
    std::optional<FailureText> Redirect(std::string next);

    const std::string& Url() const { return url_; }
    const WebAddress& Address() const { return split_.address; }

  private:
    // The rules for one address; a refused redirect names where it led.
    std::optional<FailureText> Check(const std::string& url, const SplitAddress& split,
                                     bool redirected) const;

    const DownloadOptions& options_;
    std::string url_;
    SplitAddress split_;
    bool startedSecure_;  // then no redirect may step down to http
    int redirects_ = 0;
};

// Marks `result` Failed with the status code and the message for the user.
void SetFailure(Download& result, std::string_view url, const FailureText& failure);

}  // namespace hd
