/*
 * Decides which addresses a download may go through and puts its failures into words. A backend
 * builds a DownloadRoute from the address asked for, has Start judge it and Redirect judge each
 * later one, and connects only after a nullopt. Refusals and the Describe functions' results are
 * both a FailureText, which SetFailure writes into the Download the caller gets. The route
 * remembers the current address, the redirects followed and whether the first address was https.
 */
#include "net/download_failure.h"

#include <utility>

namespace hd {
namespace {

// Only whole multiples are shown as MB, so 16777216 gives "16 MB", while 1500000 stays "1500000
// 字节" because dividing would round it down.
std::string LimitText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " 字节";
}

}  // namespace

// Several failures share a status code, such as the three with kCannotConnect, so only the text
// tells those apart.
FailureText DescribeFailure(DownloadFailure failure, const DownloadOptions& options) {
    switch (failure) {
        case DownloadFailure::ComponentNotStarted:
            return {kDownloadFailure, "网络组件无法启动"};
        case DownloadFailure::InvalidUrl:
            return {kInvalidUrl, "网址无效"};
        case DownloadFailure::UnknownProtocol:
            return {kUnknownProtocol, "只能下载 http 或 https 网址"};
        case DownloadFailure::HostNotFound:
            return {kCannotConnect, "找不到服务器（请检查网址和网络连接）"};
        case DownloadFailure::ProxyNotFound:
            return {kCannotConnect, "找不到代理服务器"};
        case DownloadFailure::CannotConnect:
            return {kCannotConnect, "无法连接到服务器"};
        case DownloadFailure::TimedOut:
            return {kConnectionTimeout,
                    "服务器响应超时（连接限 " + std::to_string(options.connectTimeoutSeconds) +
                        " 秒，下载限 " + std::to_string(options.timeLimitSeconds) + " 秒）"};
        case DownloadFailure::CertificateRejected:
            return {kSecurityProblem, "服务器的安全证书未通过验证"};
        case DownloadFailure::SecureConnectionFailed:
            return {kSecurityProblem, "无法建立安全连接（https）"};
        case DownloadFailure::TooManyRedirects:
            return {kRedirectFailed, "网址转向次数过多"};
        case DownloadFailure::AccessDenied:
            return {kAuthenticationFailure, "服务器拒绝访问"};
        case DownloadFailure::ConnectionBroken:
            return {kDownloadFailure, "连接中断，没有收完"};
        case DownloadFailure::TooLarge:
            return {kDownloadFailure,
                    "文件太大（超过 " + LimitText(options.byteLimit) + "），已拒绝下载"};
    }
    // Reached only by a value that is no enumerator, as each case above returns.
    return DescribeOtherFailure("");
}

FailureText DescribeOtherFailure(std::string_view detail) {
    return {kDownloadFailure, "下载出错（" + std::string(detail) + "）"};
}

FailureText DescribeHttpFailure(long status) {
    const std::string code = "（HTTP " + std::to_string(status) + "）";
    // A 3xx arrives here only when the redirect could not be followed (no usable Location).
    if (status < 400) return {kRedirectFailed, "网址转向失败" + code};
    if (status == 404 || status == 410) return {kResourceNotFound, "服务器上没有这个网页" + code};
    if (status == 401 || status == 403 || status == 407) {
        return {kAuthenticationFailure, "服务器拒绝访问" + code};
    }
    if (status >= 500) return {kDownloadFailure, "服务器出错" + code};
    return {kDownloadFailure, "服务器没有给出网页" + code};
}

// This relies on the members' declaration order: split_ reads url_, not the moved-from parameter,
// and startedSecure_ reads split_. The options are held by reference and must outlive the route.
DownloadRoute::DownloadRoute(std::string url, const DownloadOptions& options)
    : options_(options),
      url_(std::move(url)),
      split_(SplitWebAddress(url_)),
      startedSecure_(split_.address.Secure()) {}

std::optional<FailureText> DownloadRoute::Start() const {
    return Check(url_, split_, false);
}

std::optional<FailureText> DownloadRoute::Redirect(std::string next) {
    // Accepted redirects alone are counted, so five are followed and a sixth is refused: six
    // requests at most.
    if (redirects_ == kRedirectLimit) {
        return DescribeFailure(DownloadFailure::TooManyRedirects, options_);
    }
    SplitAddress split = SplitWebAddress(next);
    // Checked before a member changes, so a refusal leaves the address, its split and the count
    // alone.
    if (auto refusal = Check(next, split, true)) return refusal;
    ++redirects_;
    url_ = std::move(next);
    split_ = std::move(split);
    return std::nullopt;
}

std::optional<FailureText> DownloadRoute::Check(const std::string& url, const SplitAddress& split,
                                                bool redirected) const {
    switch (split.problem) {
        case AddressProblem::Invalid:
            return DescribeFailure(DownloadFailure::InvalidUrl, options_);
        case AddressProblem::UnsupportedScheme:
            return DescribeFailure(DownloadFailure::UnknownProtocol, options_);
        case AddressProblem::None:
            break;
    }
    const std::string where = redirected ? "服务器把下载转向了 " + url + "，" : "";
    // Can't hold for the first address, from which startedSecure_ was taken. It is tested before
    // plainHttp, so a download begun on https may not step down even where the options allow http.
    if (startedSecure_ && !split.address.Secure()) {
        return FailureText{kUnknownProtocol, where + "从 https 转为未加密的 http，已拒绝", true};
    }
    if (!MayFetch(split.address, options_.plainHttp)) {
        return FailureText{kSecurityProblem,
                           where + "未加密的 http 只能连到本机（其他网站须用 https），已拒绝",
                           true};
    }
    return std::nullopt;
}

// httpStatus is left alone, so what the server answered stays visible to the caller.
void SetFailure(Download& result, std::string_view url, const FailureText& failure) {
    result.outcome = DownloadOutcome::Failed;
    result.body.clear();
    result.statusCode = failure.statusCode;
    result.addressRefused = failure.addressRefused;
    result.message = "下载 " + std::string(url) + " 失败：" + failure.text;
}

}  // namespace hd
