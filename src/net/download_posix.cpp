/*
 * Fetches one address with a libcurl that is looked up at run time, so its absence shows as a
 * failed download. Requests run one after another on a single handle: DownloadRoute approves an
 * address, libcurl calls Receive and Progress while the request runs, and a redirect leads round
 * the loop again. The callbacks and the loop share a Transfer, which notes why a callback stopped
 * the request. At the end that note, libcurl's code and the HTTP status decide between Cancelled,
 * Failed and Done.
 */
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "net/download.h"
#include "net/download_failure.h"
#include "net/shared_library.h"

namespace hd {
namespace {

// libcurl's soname since 7.16; the headers we build against must be of that line.
static_assert(LIBCURL_VERSION_MAJOR >= 7, "libcurl.so.4 needs libcurl 7 or later");
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The libcurl functions a download calls, found when the first download starts.
struct Curl {
    // The types come from curl.h, so a pointer can't drift from the declaration it stands for.
    // Call libcurl through this table; a direct call would need the library at link time.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) errorText = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// Null when libcurl or one of its functions is missing.
const Curl* LoadedCurl() {
    // A static's initialiser runs once even when several threads start downloading together, so
    // curl_global_init is called a single time. Failure is remembered too: later calls return null
    // without another try.
    static const Curl* const loaded = []() -> const Curl* {
        static const SharedLibrary library(kCurlLibrary);
        static Curl curl;
        const bool found = library.Find("curl_global_init", curl.globalInit) &&
                           library.Find("curl_easy_init", curl.init) &&
                           library.Find("curl_easy_setopt", curl.setopt) &&
                           library.Find("curl_easy_perform", curl.perform) &&
                           library.Find("curl_easy_getinfo", curl.getinfo) &&
                           library.Find("curl_easy_cleanup", curl.cleanup) &&
                           library.Find("curl_easy_strerror", curl.errorText) &&
                           library.Find("curl_slist_append", curl.slistAppend) &&
                           library.Find("curl_slist_free_all", curl.slistFreeAll);
        // The search stops at the first function missing, so a half-filled table must not get out.
        if (!found || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &curl;
    }();
    return loaded;
}

// State of one download, shared with the callbacks. `options` must be set before the first
// request, as both callbacks dereference it, and the object must stay in place while requests run
// because libcurl holds its address.
struct Transfer {
    const DownloadOptions* options = nullptr;
    std::string body;
    bool tooLarge = false;
    bool cancelled = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Holds whether or not the server announced a size. Testing before appending keeps the body
    // within the limit; exactly byteLimit bytes still pass.
    if (transfer.body.size() + bytes > transfer.options->byteLimit) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// libcurl calls this also while no data comes, which is what lets a silent download be stopped.
// The figures are the current request's and start over after a redirect.
int Progress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    const DownloadOptions& options = *transfer.options;
    if (options.cancelled && options.cancelled()) {
        transfer.cancelled = true;
        return 1;  // aborts the transfer
    }
    if (options.progress && done >= 0) {
        options.progress(static_cast<std::uint64_t>(done),
                         total > 0 ? static_cast<std::uint64_t>(total) : 0);
    }
    return 0;
}

// Our own words for libcurl's failures.
FailureText DescribeCurlFailure(const Curl& curl, CURLcode code, const Transfer& transfer,
                                const DownloadOptions& options) {
    const auto described = [&options](DownloadFailure failure) {
        return DescribeFailure(failure, options);
    };
    // Must come first: a stop by Receive arrives as a plain write error, which the switch would
    // leave to its default case.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return described(DownloadFailure::TooLarge);
    }
    switch (code) {
        case CURLE_URL_MALFORMAT:
            return described(DownloadFailure::InvalidUrl);
        case CURLE_UNSUPPORTED_PROTOCOL:
            return described(DownloadFailure::UnknownProtocol);
        case CURLE_COULDNT_RESOLVE_HOST:
            return described(DownloadFailure::HostNotFound);
        case CURLE_COULDNT_RESOLVE_PROXY:
            return described(DownloadFailure::ProxyNotFound);
        case CURLE_COULDNT_CONNECT:
            return described(DownloadFailure::CannotConnect);
        case CURLE_OPERATION_TIMEDOUT:
            return described(DownloadFailure::TimedOut);
        case CURLE_PEER_FAILED_VERIFICATION:
            return described(DownloadFailure::CertificateRejected);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return described(DownloadFailure::SecureConnectionFailed);
        case CURLE_LOGIN_DENIED:
            return described(DownloadFailure::AccessDenied);
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return described(DownloadFailure::ConnectionBroken);
        default:
            return DescribeOtherFailure(curl.errorText(code));
    }
}

using Clock = std::chrono::steady_clock;

bool IsRedirect(long status) {
    return status >= 300 && status < 400;
}

// What stays the same on every request of one download; the address and the time left are set
// per request.
void SetCommonOptions(const Curl& curl, CURL* handle, curl_slist* headers, Transfer& transfer) {
    // setopt is variadic and converts nothing, so numbers must already be long, or curl_off_t for
    // the _LARGE option; hence the L suffixes and the cast.
    const DownloadOptions& options = *transfer.options;
    curl.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by hand, so that every address is checked before it is reached.
    curl.setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl.setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host asked for; the peer check alone would accept
    // another site's valid certificate.
    curl.setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.setopt(handle, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl.setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.byteLimit));
    curl.setopt(handle, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM
    curl.setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl.setopt(handle, CURLOPT_USERAGENT, "hd15x5");
    curl.setopt(handle, CURLOPT_HTTPHEADER, headers);
    // The handle serves every request of the download; this keeps it from reusing an open
    // connection too.
    curl.setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
    curl.setopt(handle, CURLOPT_WRITEFUNCTION, &Receive);
    curl.setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl.setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl.setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default, and without them nothing would ask `cancelled`.
    curl.setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

Download 下载网络文件(std::string_view url, const DownloadOptions& options) {
    Download result;
    const std::string address(url);
    DownloadRoute route(address, options);
    // Comes before libcurl is loaded, so a refused address is reported as such even where the
    // library is missing.
    if (const auto refusal = route.Start()) {
        SetFailure(result, address, *refusal);
        return result;
    }
    const Curl* const loaded = LoadedCurl();
    CURL* const handle = loaded ? loaded->init() : nullptr;
    if (!handle) {
        SetFailure(result, address, DescribeFailure(DownloadFailure::ComponentNotStarted, options));
        return result;
    }
    const Curl& curl = *loaded;
    // Owners are released in reverse order on every return, the header list before the handle. The
    // list must last through all requests, as libcurl keeps only a pointer to it.
    const std::unique_ptr<CURL, void (*)(CURL*)> handleOwner(handle, curl.cleanup);
    // Caches between us and the server are told to fetch afresh too.
    curl_slist* raw = curl.slistAppend(nullptr, "Cache-Control: no-cache");
    raw = curl.slistAppend(raw, "Pragma: no-cache");
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(raw, curl.slistFreeAll);

    Transfer transfer;
    transfer.options = &options;
    SetCommonOptions(curl, handle, headers.get(), transfer);
    // The time limit is the whole download's, redirects included.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(std::max(options.timeLimitSeconds, 1L));
    CURLcode code = CURLE_OK;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit. If 60 seconds are
        // allowed and the first request took 20, the next gets about 40000 ms.
        if (left.count() <= 0) {
            SetFailure(result, address, DescribeFailure(DownloadFailure::TimedOut, options));
            return result;
        }
        curl.setopt(handle, CURLOPT_URL, route.Url().c_str());
        curl.setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        transfer.body.clear();  // a redirect's own page is not kept
        code = curl.perform(handle);
        curl.getinfo(handle, CURLINFO_RESPONSE_CODE, &result.httpStatus);
        if (code != CURLE_OK || !IsRedirect(result.httpStatus)) break;
        // Where the redirect leads, resolved by libcurl; none when it names no place.
        char* next = nullptr;
        curl.getinfo(handle, CURLINFO_REDIRECT_URL, &next);
        // A 3xx without a target, such as 304, leaves here and becomes an HTTP failure below.
        if (next == nullptr) break;
        // `next` points into memory the handle owns; Redirect takes a std::string, so the route
        // has its own copy before the next request.
        if (const auto refusal = route.Redirect(next)) {
            SetFailure(result, address, *refusal);
            return result;
        }
    }
    // Tested before the general failure, since a cancel also ends perform with an error code.
    if (transfer.cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = DownloadOutcome::Cancelled;
        return result;
    }
    if (code != CURLE_OK) {
        SetFailure(result, address, DescribeCurlFailure(curl, code, transfer, options));
    } else if (result.httpStatus >= 300) {
        // libcurl reports a delivered error page as CURLE_OK, so the status has to decide. The
        // page stays in `transfer` and is dropped; a body is handed over only when Done.
        SetFailure(result, address, DescribeHttpFailure(result.httpStatus));
    } else {
        result.outcome = DownloadOutcome::Done;
        result.body = std::move(transfer.body);
    }
    return result;
}

}  // namespace hd
