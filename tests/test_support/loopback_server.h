// A small web server on 127.0.0.1 for tests of the download code: it answers canned responses
// by request target, 404 for anything else, and can stall, redirect or send a large body. It
// runs on its own thread and serves one connection at a time (each closed after its answer).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace hd::testing_support {

struct LoopbackRequest {
    std::string method;
    std::string target;  // path and query, as sent ("/a/b?x=1")
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of a header (name compared without case), "" when absent.
    std::string Header(std::string_view name) const;
};

struct CannedResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // extra ones ("Location", ...)
    // When set: the headers (announcing the whole body) and this many bytes of the body go out,
    // then the server says nothing more until the client gives up or the server stops.
    std::optional<std::size_t> stallAfter;
    // When set: the headers and this many bytes of the body go out, then the server hangs up.
    std::optional<std::size_t> cutAfter;

    static CannedResponse Page(std::string body) { return Status(200, std::move(body)); }
    static CannedResponse Status(int status, std::string body) {
        CannedResponse response;
        response.status = status;
        response.body = std::move(body);
        return response;
    }
    static CannedResponse Redirect(std::string location) {
        CannedResponse response = Status(302, "");
        response.headers.emplace_back("Location", std::move(location));
        return response;
    }
    static CannedResponse Stalling(std::string body, std::size_t after) {
        CannedResponse response = Page(std::move(body));
        response.stallAfter = after;
        return response;
    }
    static CannedResponse CutShort(std::string body, std::size_t after) {
        CannedResponse response = Page(std::move(body));
        response.cutAfter = after;
        return response;
    }
};

// A port on 127.0.0.1 that nobody listens on (for "cannot connect").
int UnusedLoopbackPort();

class LoopbackServer {
  public:
    using Handler = std::function<std::optional<CannedResponse>(const LoopbackRequest&)>;

    LoopbackServer();  // listening on a free port when constructed
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers requests for exactly this target (path and query).
    void Serve(std::string target, CannedResponse response);
    // Asked for targets without a canned answer; nullopt gives 404.
    void SetHandler(Handler handler);

    int Port() const { return port_; }
    std::string Origin() const;                      // "http://127.0.0.1:PORT"
    std::string Url(std::string_view target) const;  // Origin() + target
    std::vector<LoopbackRequest> Requests() const;   // every request so far, in order

  private:
    void Run();
    // Sockets are held as integers wide enough for both systems' kinds.
    void Answer(std::intptr_t client);
    void StallUntilClosed(std::intptr_t client) const;
    CannedResponse ResponseFor(const LoopbackRequest& request);

    std::intptr_t listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, CannedResponse> canned_;
    Handler handler_;
    std::vector<LoopbackRequest> requests_;
    std::thread thread_;
};

}  // namespace hd::testing_support
