// How a failed download is told, the same whichever backend fetched it: the status code of the
// download component's numbering and our own words for what went wrong.
#pragma once

#include <cstdint>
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
    std::string text;  // what follows "下载 URL 失败："
};

FailureText DescribeFailure(DownloadFailure failure, const DownloadOptions& options);
// Any other failure of the backend, with the backend's own words for it.
FailureText DescribeOtherFailure(std::string_view detail);
// A complete answer whose HTTP status (300 and above) is no page.
FailureText DescribeHttpFailure(long status);

// Marks `result` Failed with the status code and the message for the user.
void SetFailure(Download& result, std::string_view url, const FailureText& failure);

}  // namespace hd
