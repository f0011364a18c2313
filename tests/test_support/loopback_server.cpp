/*
 * Runs a small HTTP server on one background thread that polls the listening socket, accepts a
 * client, reads its request head, picks a response and writes it before closing the connection.
 * Tests call Serve and SetHandler from their own thread while the server thread looks responses up
 * and logs requests, so the mutex guards the canned table, the handler and the log. Waits for
 * input are polls cut into short slices, which lets the destructor's stopping flag end the thread.
 * Platform differences sit in a few helpers at the top.
 */
#include "test_support/loopback_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace hd::testing_support {
namespace {

// The few socket calls that differ between Winsock and POSIX.
#ifdef _WIN32
using Socket = SOCKET;
using socklen_t = int;
constexpr int kSendFlags = 0;

void StartSockets() {
    // Winsock must be started before other socket calls. If the start throws, call_once leaves the
    // flag unset and the next caller tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            throw std::runtime_error("loopback server: no Winsock");
        }
    });
}
bool Valid(Socket socket) {
    return socket != INVALID_SOCKET;
}
void CloseSocket(Socket socket) {
    ::closesocket(socket);
}
int PollOne(Socket socket, int milliseconds) {
    WSAPOLLFD waiting{socket, POLLIN, 0};
    return ::WSAPoll(&waiting, 1, milliseconds);
}
#else
using Socket = int;
// Without this flag, sending to a client that has hung up raises SIGPIPE, which by default ends
// the whole test process; with it, send just fails.
constexpr int kSendFlags = MSG_NOSIGNAL;

void StartSockets() {}
bool Valid(Socket socket) {
    return socket >= 0;
}
void CloseSocket(Socket socket) {
    ::close(socket);
}
int PollOne(Socket socket, int milliseconds) {
    pollfd waiting{socket, POLLIN, 0};
    return ::poll(&waiting, 1, milliseconds);
}
#endif

Socket AsSocket(std::intptr_t handle) {
    return static_cast<Socket>(handle);
}

// Bounds how long a wait for input goes before stopping_ is looked at again, and so roughly how
// long the destructor blocks on an idle server.
constexpr int kPollMilliseconds = 20;

bool SameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Sends everything; false once the client is gone.
bool SendAll(Socket client, std::string_view bytes) {
    while (!bytes.empty()) {
        // The length passed to send is an int on Winsock, so a piece is held to 1 << 20 = 1048576
        // bytes. send may take fewer bytes than offered; only what it took is removed, and the
        // loop offers the rest.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const auto sent = ::send(client, bytes.data(), chunk, kSendFlags);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Splits the first line at its first two spaces: in "GET /a?x=1 HTTP/1.1" they are at 3 and 10, so
// the target is the 6 characters from 4. A first line with fewer than two spaces gives nullopt.
std::optional<LoopbackRequest> ParseRequest(const std::string& head) {
    LoopbackRequest request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return std::nullopt;
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }
    return request;
}

}  // namespace

std::string LoopbackRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameWithoutCase(key, name)) return value;
    }
    return "";
}

int UnusedLoopbackPort() {
    StartSockets();
    const Socket probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zeroed address lets the system choose a port; getsockname then reports the
    // choice.
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    CloseSocket(probe);  // the port is free again, and nobody listens on it
    return ntohs(address.sin_port);
}

LoopbackServer::LoopbackServer() {
    StartSockets();
    const Socket listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (!Valid(listener)) throw std::runtime_error("loopback server: no socket");
    listener_ = static_cast<std::intptr_t>(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(listener);
        throw std::runtime_error("loopback server: cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last: Run reads listener_, and the socket already queues connections, so a client
    // may connect before the thread reaches accept.
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    // The thread must be gone before the listener closes, since Run goes on polling it until it
    // sees stopping_.
    thread_.join();
    CloseSocket(AsSocket(listener_));
}

void LoopbackServer::Serve(std::string target, CannedResponse response) {
    std::lock_guard lock(mutex_);
    canned_[std::move(target)] = std::move(response);
}

void LoopbackServer::SetHandler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string LoopbackServer::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::Url(std::string_view target) const {
    return Origin() + std::string(target);
}

std::vector<LoopbackRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::Run() {
    const Socket listener = AsSocket(listener_);
    while (!stopping_) {
        if (PollOne(listener, kPollMilliseconds) <= 0) continue;
        const Socket client = ::accept(listener, nullptr, nullptr);
        if (!Valid(client)) continue;
        Answer(static_cast<std::intptr_t>(client));
        CloseSocket(client);
    }
}

CannedResponse LoopbackServer::ResponseFor(const LoopbackRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Logged before the answer is chosen, so a client that holds its response can count on the
        // request being in Requests().
        requests_.push_back(request);
        const auto found = canned_.find(request.target);
        if (found != canned_.end()) return found->second;
        // Copied so that it runs after the lock is released; a handler may then call Serve or
        // Requests, which take the same mutex, without deadlock.
        handler = handler_;
    }
    if (handler) {
        if (auto response = handler(request)) return *response;
    }
    return CannedResponse::Status(404, "<html><body>Not Found</body></html>");
}

void LoopbackServer::Answer(std::intptr_t handle) {
    const Socket client = AsSocket(handle);
    std::string head;
    char buffer[4096];
    // The head may come in pieces, so the whole text so far is searched again, which also finds an
    // end mark split between two reads.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_) return;
        if (PollOne(client, kPollMilliseconds) <= 0) continue;
        const auto got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
        // Not HTTP (a TLS handshake, say): hang up, as a plain web server would.
        if (!std::isupper(static_cast<unsigned char>(head[0]))) return;
    }
    const auto request = ParseRequest(head);
    if (!request) return;
    const CannedResponse response = ResponseFor(*request);

    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      ReasonPhrase(response.status) + "\r\n";
    // Announces the full body even when it is stalled, cut or left out for HEAD, so a client can
    // tell a short body from a complete one.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (!SendAll(client, out)) return;
    // Stalling wins over cutting when both are set, and a count beyond the body sends all of it
    // before the wait.
    if (response.stallAfter) {
        const std::size_t part = std::min(*response.stallAfter, response.body.size());
        if (SendAll(client, std::string_view(response.body).substr(0, part))) {
            StallUntilClosed(handle);
        }
        return;
    }
    if (response.cutAfter) {
        SendAll(client, std::string_view(response.body).substr(0, *response.cutAfter));
        return;
    }
    if (request->method != "HEAD") SendAll(client, response.body);
}

// Waits, reading and dropping anything the client sends, until it closes or the server stops.
void LoopbackServer::StallUntilClosed(std::intptr_t handle) const {
    const Socket client = AsSocket(handle);
    char buffer[256];
    while (!stopping_) {
        if (PollOne(client, kPollMilliseconds) <= 0) continue;
        // recv gives 0 when the client closes and a negative value on error; either ends the wait.
        if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
    }
}

}  // namespace hd::testing_support
