// Downloads in the Windows build, on the system's WinHTTP, with the behaviour of the libcurl
// backend of the Linux build: the same headers, redirects, time and size limits, progress,
// cancel and messages. WinHTTP runs asynchronously, so that this thread keeps asking whether to
// stop while the server is silent, and redirects are followed here rather than by WinHTTP, so
// that every address is checked by the rules both backends share (DownloadRoute) before it is
// reached, and relative locations are read as on Linux.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "net/download.h"
#include "net/download_failure.h"
#include "net/web_address.h"

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;

// How often a silent download asks whether to stop.
constexpr std::chrono::milliseconds kPollInterval{50};

// UTF-8 to UTF-16; nullopt for bytes that are no UTF-8.
std::optional<std::wstring> WideText(std::string_view utf8) {
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8Text(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

struct HandleCloser {
    void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// What WinHTTP reported for the operation under way. Its callback may run on another thread and
// after this thread has given up on the request, so the state (with the buffer WinHTTP reads
// into) lives until WinHTTP says the request handle is gone.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;      // the operation under way has completed
    DWORD error = 0;        // and failed with this error
    DWORD bytes = 0;        // bytes that arrived, or that a read delivered
    DWORD secureFlags = 0;  // why the secure connection failed
    std::array<char, 64 * 1024> buffer{};
};
using PendingOwner = std::shared_ptr<Pending>;

void CALLBACK OnRequestStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info,
                              DWORD length) {
    auto* owner = reinterpret_cast<PendingOwner*>(context);
    if (owner == nullptr) return;
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete owner;
        return;
    }
    Pending& pending = **owner;
    {
        std::lock_guard lock(pending.mutex);
        switch (status) {
            case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
            case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
                pending.done = true;
                break;
            case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
                pending.bytes = *static_cast<DWORD*>(info);
                pending.done = true;
                break;
            case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
                pending.bytes = length;
                pending.done = true;
                break;
            case WINHTTP_CALLBACK_STATUS_SECURE_FAILURE:
                if (info != nullptr) pending.secureFlags = *static_cast<DWORD*>(info);
                break;
            case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
                pending.error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
                pending.done = true;
                break;
            default:
                return;
        }
    }
    pending.changed.notify_all();
}

constexpr DWORD kNotifications =
    WINHTTP_CALLBACK_FLAG_SENDREQUEST_COMPLETE | WINHTTP_CALLBACK_FLAG_HEADERS_AVAILABLE |
    WINHTTP_CALLBACK_FLAG_DATA_AVAILABLE | WINHTTP_CALLBACK_FLAG_READ_COMPLETE |
    WINHTTP_CALLBACK_FLAG_REQUEST_ERROR | WINHTTP_CALLBACK_FLAG_SECURE_FAILURE |
    WINHTTP_CALLBACK_FLAG_HANDLES;

DWORD Milliseconds(long seconds) {
    return static_cast<DWORD>(std::clamp<long>(seconds, 1, 24L * 3600) * 1000);
}

// One download's session: asynchronous, with the system's proxy settings, no cookies kept
// between requests and no Windows logon offered to servers.
Handle OpenSession(const DownloadOptions& options) {
    // The proxy the user set for the system (Windows 8.1 on), else the one set for WinHTTP.
    HINTERNET session =
        ::WinHttpOpen(L"hd15x5", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                      WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session == nullptr) {
        session = ::WinHttpOpen(L"hd15x5", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    }
    if (session == nullptr) return nullptr;
    const DWORD connect = Milliseconds(options.connectTimeoutSeconds);
    const DWORD transfer = Milliseconds(options.timeLimitSeconds);
    ::WinHttpSetTimeouts(session, static_cast<int>(connect), static_cast<int>(connect),
                         static_cast<int>(transfer), static_cast<int>(transfer));
    // TLS 1.2 and 1.3 where the system has 1.3, as the Linux build's TLS library allows.
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!::WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                            sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        ::WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    return Handle(session);
}

enum class Step { Done, Failed, Cancelled, TimedOut };

// One request and the waiting for what WinHTTP reports on it.
class Exchange {
  public:
    Exchange(const DownloadOptions& options, Clock::time_point deadline)
        : options_(options), deadline_(deadline), pending_(std::make_shared<Pending>()) {}

    // Opens the request for `address`; false when WinHTTP would not.
    bool Open(HINTERNET session, const WebAddress& address) {
        const auto host = WideText(address.host);
        const auto target = WideText(address.target);
        if (!host || !target) return false;
        connection_.reset(
            ::WinHttpConnect(session, host->c_str(), static_cast<INTERNET_PORT>(address.port), 0));
        if (!connection_) return false;
        request_.reset(::WinHttpOpenRequest(connection_.get(), L"GET", target->c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            address.Secure() ? WINHTTP_FLAG_SECURE : 0));
        if (!request_) return false;
        HINTERNET request = request_.get();
        DWORD features =
            WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
        DWORD logon = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
        if (!::WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features,
                                sizeof features) ||
            !::WinHttpSetOption(request, WINHTTP_OPTION_AUTOLOGON_POLICY, &logon, sizeof logon) ||
            ::WinHttpSetStatusCallback(request, &OnRequestStatus, kNotifications, 0) ==
                WINHTTP_INVALID_STATUS_CALLBACK) {
            return false;
        }
        // From here on WinHTTP owns one reference and drops it when the handle closes.
        auto* owner = new PendingOwner(pending_);
        context_ = reinterpret_cast<DWORD_PTR>(owner);
        if (!::WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context_,
                                sizeof context_)) {
            delete owner;
            context_ = 0;
            return false;
        }
        return true;
    }

    Step Send() {
        // Caches between us and the server are told to fetch afresh too.
        static constexpr wchar_t kHeaders[] =
            L"Accept: */*\r\nCache-Control: no-cache\r\nPragma: no-cache";
        Start();
        if (!::WinHttpSendRequest(request_.get(), kHeaders, static_cast<DWORD>(-1L),
                                  WINHTTP_NO_REQUEST_DATA, 0, 0, context_)) {
            return Refused();
        }
        const Step sent = Await();
        if (sent != Step::Done) return sent;
        Start();
        if (!::WinHttpReceiveResponse(request_.get(), nullptr)) return Refused();
        return Await();
    }

    long Status() const {
        DWORD status = 0;
        DWORD size = sizeof status;
        ::WinHttpQueryHeaders(request_.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                              WINHTTP_NO_HEADER_INDEX);
        return static_cast<long>(status);
    }

    std::optional<std::string> Header(DWORD which) const {
        DWORD size = 0;
        ::WinHttpQueryHeaders(request_.get(), which, WINHTTP_HEADER_NAME_BY_INDEX,
                              WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
        std::wstring value(size / sizeof(wchar_t), L'\0');
        if (!::WinHttpQueryHeaders(request_.get(), which, WINHTTP_HEADER_NAME_BY_INDEX,
                                   value.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
            return std::nullopt;
        }
        value.resize(size / sizeof(wchar_t));
        return Utf8Text(value);
    }

    // The next piece of the body into `body`; `ended` once there is no more. Asks first how much
    // has arrived, as a read waits until it has filled all it was given.
    Step Read(std::string& body, bool& ended) {
        Start();
        if (!::WinHttpQueryDataAvailable(request_.get(), nullptr)) return Refused();
        Step step = Await();
        if (step != Step::Done) return step;
        DWORD available = 0;
        {
            std::lock_guard lock(pending_->mutex);
            available = std::min<DWORD>(pending_->bytes, pending_->buffer.size());
        }
        ended = available == 0;
        if (ended) return Step::Done;
        Start();
        if (!::WinHttpReadData(request_.get(), pending_->buffer.data(), available, nullptr)) {
            return Refused();
        }
        step = Await();
        if (step != Step::Done) return step;
        std::lock_guard lock(pending_->mutex);
        body.append(pending_->buffer.data(), pending_->bytes);
        return Step::Done;
    }

    DWORD Error() const { return error_; }
    DWORD SecureFlags() const {
        std::lock_guard lock(pending_->mutex);
        return pending_->secureFlags;
    }

  private:
    void Start() {
        std::lock_guard lock(pending_->mutex);
        pending_->done = false;
        pending_->error = 0;
        pending_->bytes = 0;
    }
    Step Refused() {
        error_ = ::GetLastError();
        return Step::Failed;
    }
    // Waits for the operation under way, asking between times whether to stop.
    Step Await() {
        std::unique_lock lock(pending_->mutex);
        while (
            !pending_->changed.wait_for(lock, kPollInterval, [this] { return pending_->done; })) {
            lock.unlock();
            if (options_.cancelled && options_.cancelled()) return Step::Cancelled;
            if (Clock::now() >= deadline_) return Step::TimedOut;
            lock.lock();
        }
        error_ = pending_->error;
        return error_ == 0 ? Step::Done : Step::Failed;
    }

    const DownloadOptions& options_;
    Clock::time_point deadline_;
    std::shared_ptr<Pending> pending_;
    DWORD error_ = 0;
    DWORD_PTR context_ = 0;
    // Closed request first, then its connection.
    Handle connection_;
    Handle request_;
};

std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                             FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         ::GetModuleHandleW(L"winhttp.dll"), error, 0,
                         reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = "WinHTTP " + std::to_string(error);
    if (length > 0 && text != nullptr) {
        std::wstring_view view(text, length);
        while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' ||
                                 view.back() == L' ' || view.back() == L'.')) {
            view.remove_suffix(1);
        }
        if (!view.empty()) words += "：" + Utf8Text(view);
    }
    if (text != nullptr) ::LocalFree(text);
    return words;
}

constexpr DWORD kCertificateFlags =
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED | WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID | WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID |
    WINHTTP_CALLBACK_STATUS_FLAG_CERT_WRONG_USAGE;

// Our own words for WinHTTP's failures. `answered` tells whether the server's answer had begun:
// on https a broken connection before that is a failed handshake.
FailureText DescribeWinHttpFailure(DWORD error, DWORD secureFlags, bool secure, bool answered,
                                   const DownloadOptions& options) {
    const auto described = [&options](DownloadFailure failure) {
        return DescribeFailure(failure, options);
    };
    switch (error) {
        case ERROR_WINHTTP_INVALID_URL:
            return described(DownloadFailure::InvalidUrl);
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return described(DownloadFailure::UnknownProtocol);
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return described(DownloadFailure::HostNotFound);
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return described(DownloadFailure::CannotConnect);
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:  // some WinHTTPs pass the socket's own error on
            return described(DownloadFailure::TimedOut);
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
            return described(DownloadFailure::CertificateRejected);
        case ERROR_WINHTTP_SECURE_FAILURE:
            return described((secureFlags & kCertificateFlags) != 0
                                 ? DownloadFailure::CertificateRejected
                                 : DownloadFailure::SecureConnectionFailed);
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
            return described(DownloadFailure::SecureConnectionFailed);
        case ERROR_WINHTTP_LOGIN_FAILURE:
            return described(DownloadFailure::AccessDenied);
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        case WSAECONNRESET:
        case WSAECONNABORTED:
            if (secure && !answered) return described(DownloadFailure::SecureConnectionFailed);
            return described(DownloadFailure::ConnectionBroken);
        default:
            return DescribeOtherFailure(SystemText(error));
    }
}

std::optional<std::uint64_t> ParseLength(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// Tells the progress; false when the user wants to stop.
bool Report(const DownloadOptions& options, std::uint64_t done, std::uint64_t total) {
    if (options.cancelled && options.cancelled()) return false;
    if (options.progress) options.progress(done, total);
    return true;
}

}  // namespace

Download 下载网络文件(std::string_view url, const DownloadOptions& options) {
    Download result;
    const std::string address(url);
    const auto fail = [&](DownloadFailure failure) {
        SetFailure(result, address, DescribeFailure(failure, options));
        return result;
    };
    const auto refuse = [&](const FailureText& refusal) {
        SetFailure(result, address, refusal);
        return result;
    };
    DownloadRoute route(address, options);
    if (const auto refusal = route.Start()) return refuse(*refusal);
    const Handle session = OpenSession(options);
    if (!session) return fail(DownloadFailure::ComponentNotStarted);
    if (options.cancelled && options.cancelled()) {
        result.outcome = DownloadOutcome::Cancelled;
        return result;
    }

    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(std::max(options.timeLimitSeconds, 1L));
    std::string body;
    while (true) {
        const WebAddress& target = route.Address();
        Exchange exchange(options, deadline);
        if (!exchange.Open(session.get(), target)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_NO_UNICODE_TRANSLATION || error == ERROR_WINHTTP_INVALID_URL) {
                return fail(DownloadFailure::InvalidUrl);
            }
            return fail(DownloadFailure::ComponentNotStarted);
        }
        const auto failed = [&](Step step, bool answered) {
            if (step == Step::Cancelled) {
                result = Download{};
                result.outcome = DownloadOutcome::Cancelled;
                return result;
            }
            if (step == Step::TimedOut) return fail(DownloadFailure::TimedOut);
            SetFailure(result, address,
                       DescribeWinHttpFailure(exchange.Error(), exchange.SecureFlags(),
                                              target.Secure(), answered, options));
            return result;
        };
        const Step sent = exchange.Send();
        if (sent != Step::Done) return failed(sent, false);
        result.httpStatus = exchange.Status();

        const auto location = exchange.Header(WINHTTP_QUERY_LOCATION);
        if (result.httpStatus >= 300 && result.httpStatus < 400 && location) {
            const auto refusal = route.Redirect(ResolveLocation(route.Url(), *location));
            if (refusal) return refuse(*refusal);
            continue;
        }

        const auto announced = ParseLength(exchange.Header(WINHTTP_QUERY_CONTENT_LENGTH));
        if (announced && *announced > options.byteLimit) return fail(DownloadFailure::TooLarge);
        const std::uint64_t total = announced.value_or(0);
        if (!Report(options, 0, total)) return failed(Step::Cancelled, true);
        for (bool ended = false; !ended;) {
            const Step read = exchange.Read(body, ended);
            if (read != Step::Done) return failed(read, true);
            if (body.size() > options.byteLimit) return fail(DownloadFailure::TooLarge);
            if (!ended && !Report(options, body.size(), total)) {
                return failed(Step::Cancelled, true);
            }
        }
        if (announced && body.size() < *announced) return fail(DownloadFailure::ConnectionBroken);
        break;
    }
    if (result.httpStatus >= 300) {
        SetFailure(result, address, DescribeHttpFailure(result.httpStatus));
        return result;
    }
    result.outcome = DownloadOutcome::Done;
    result.body = std::move(body);
    return result;
}

}  // namespace hd
