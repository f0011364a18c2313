/*
 * Downloads from a loopback server filled with canned answers and checks what comes back: the
 * outcome, body, message and status code, and the requests the server received. Options carry the
 * limits and the progress and cancel callbacks into a download. DownloadRoute, which decides
 * whether an address may be reached, is also tested alone, without a connection. The request
 * counts matter as much as the results, since they show how far a chain of redirects got. An
 * answer has to be served before the download that asks for it, and serving a path again replaces
 * its answer.
 */
#include "net/download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "net/download_failure.h"
#include "store/text_codec.h"
#include "test_support/loopback_server.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

using ::testing::HasSubstr;
using testing_support::CannedResponse;
using testing_support::LoopbackServer;
using testing_support::ScratchFolder;

TEST(Download, FetchesIntoMemoryWithProgressAndWithoutCache) {
    LoopbackServer server;
    const std::string page(100000, 'x');
    server.Serve("/page?year=2026", CannedResponse::Page(page));
    std::uint64_t lastDone = 0;
    std::uint64_t lastTotal = 0;
    DownloadOptions options;
    // Reports may repeat a count but must not go back, hence greater or equal. Both values start
    // at 0, so the checks after the download also fail if no progress was reported.
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    };
    const Download got = 下载网络文件(server.Url("/page?year=2026"), options);
    ASSERT_TRUE(got.ok()) << got.message;
    EXPECT_EQ(got.body, page);
    EXPECT_EQ(got.httpStatus, 200);
    EXPECT_EQ(lastDone, page.size());
    EXPECT_EQ(lastTotal, page.size());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // In HTTP, no-cache makes a cache on the way ask the server again before it answers, so a
    // changed page is not read from an old copy.
    EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
}

// How often the server was asked for `target`.
std::size_t Asked(const LoopbackServer& server, std::string_view target) {
    std::size_t count = 0;
    // The whole target has to match, query included, so /a and /a?x=1 would be counted apart.
    for (const auto& request : server.Requests()) count += request.target == target ? 1 : 0;
    return count;
}

TEST(Download, FollowsAFewRedirectsButNotALoop) {
    LoopbackServer server;
    server.Serve("/old", CannedResponse::Redirect("/new"));
    server.Serve("/new", CannedResponse::Page("moved here"));
    // This address leads to itself. Meeting it again does not end the chain, the redirect limit
    // does, as the request count below shows.
    server.Serve("/loop", CannedResponse::Redirect("/loop"));
    const Download moved = 下载网络文件(server.Url("/old"));
    ASSERT_TRUE(moved.ok()) << moved.message;
    EXPECT_EQ(moved.body, "moved here");

    const Download loop = 下载网络文件(server.Url("/loop"));
    EXPECT_EQ(loop.outcome, DownloadOutcome::Failed);
    EXPECT_THAT(loop.message, HasSubstr("网址转向次数过多"));
    EXPECT_EQ(BindStatusText(loop.statusCode), "Redirect Failed.");
    EXPECT_EQ(Asked(server, "/loop"), 6u);  // the first request and five redirects
}

TEST(Download, RedirectsOfEveryKindAndRelativeLocations) {
    LoopbackServer server;
    server.Serve("/a/c/page?x=1", CannedResponse::Page("found"));
    for (const int status : {300, 301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // Resolved against /a/b/go: the base folder is /a/b/, ".." goes up to /a/, "c/./page"
        // gives /a/c/page, and the query stays. The fragment #part is not sent to a server, so the
        // request has to match the path served above exactly.
        CannedResponse redirect = CannedResponse::Redirect("../c/./page?x=1#part");
        redirect.status = status;
        // Serving the path again puts this status in place of the last one.
        server.Serve("/a/b/go", redirect);
        const Download got = 下载网络文件(server.Url("/a/b/go"));
        ASSERT_TRUE(got.ok()) << got.message;
        EXPECT_EQ(got.body, "found");
        EXPECT_EQ(got.httpStatus, 200);
    }
    // A redirect that names no new place cannot be followed.
    server.Serve("/nowhere", CannedResponse::Status(302, "moved"));
    const Download nowhere = 下载网络文件(server.Url("/nowhere"));
    EXPECT_EQ(nowhere.outcome, DownloadOutcome::Failed);
    EXPECT_THAT(nowhere.message, HasSubstr("网址转向失败（HTTP 302）"));
    EXPECT_EQ(BindStatusText(nowhere.statusCode), "Redirect Failed.");
    // Nor one to another kind of address.
    server.Serve("/ftp", CannedResponse::Redirect("ftp://127.0.0.1/file"));
    EXPECT_THAT(下载网络文件(server.Url("/ftp")).message, HasSubstr("只能下载 http 或 https 网址"));
}

// Every address of a download, the first and each a redirect leads to, is checked before it is
// reached, by the same rules in both backends.
TEST(DownloadRoute, ChecksEveryAddressBeforeItIsReached) {
    struct Case {
        const char* from;
        const char* to;
        PlainHttpReach plainHttp;
        const char* refusal;  // "" when the redirect may be followed
        // Compared only for a refusal; the rows that may be followed leave it 0.
        std::uint32_t statusCode;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1/a", "http://127.0.0.1:2/b", PlainHttpReach::ThisMachine, "", 0},
        {"http://127.0.0.1:1/a", "https://192.0.2.2/b", PlainHttpReach::ThisMachine, "", 0},
        {"http://h.test/a", "http://192.0.2.2/b", PlainHttpReach::Anywhere, "", 0},
        {"http://127.0.0.1:1/a", "http://192.0.2.2:8080/b", PlainHttpReach::ThisMachine,
         "服务器把下载转向了 http://192.0.2.2:8080/b，未加密的 http 只能连到本机（其他网站须用 "
         "https），已拒绝",
         kSecurityProblem},
        {"http://127.0.0.1:1/a", "http://h.test@127.0.0.1/b", PlainHttpReach::ThisMachine,
         "服务器把下载转向了 http://h.test@127.0.0.1/b，未加密的 http 只能连到本机",
         kSecurityProblem},
        {"https://h.test/a", "http://h.test/b", PlainHttpReach::Anywhere,
         "服务器把下载转向了 http://h.test/b，从 https 转为未加密的 http，已拒绝",
         kUnknownProtocol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        DownloadOptions options;
        options.plainHttp = c.plainHttp;
        DownloadRoute route(c.from, options);
        // An empty result means the address may be reached. Start judges the first address,
        // Redirect each one after it.
        ASSERT_FALSE(route.Start());
        const auto refusal = route.Redirect(c.to);
        if (std::string_view(c.refusal).empty()) {
            EXPECT_FALSE(refusal) << refusal->text;
            EXPECT_EQ(route.Url(), c.to);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_THAT(refusal->text, HasSubstr(c.refusal));
        EXPECT_EQ(refusal->statusCode, c.statusCode);
        // Marks a refusal by the address rules, as distinct from a chain that is merely too long,
        // for which the flag stays false further down.
        EXPECT_TRUE(refusal->addressRefused);
        EXPECT_EQ(route.Url(), c.from);  // it stays where it was
    }

    // The address asked for is held to the same rule.
    DownloadOptions local;
    local.plainHttp = PlainHttpReach::ThisMachine;
    const auto first = DownloadRoute("http://192.0.2.2/a", local).Start();
    ASSERT_TRUE(first);
    // The whole text is compared here: with no redirect behind it, the message must not begin by
    // saying that the server led the download elsewhere.
    EXPECT_EQ(first->text, "未加密的 http 只能连到本机（其他网站须用 https），已拒绝");

    // At most kRedirectLimit redirects.
    const DownloadOptions anywhere;
    DownloadRoute route("http://h.test/0", anywhere);
    ASSERT_FALSE(route.Start());
    // Counting from 1 makes the last accepted redirect number kRedirectLimit; the call after the
    // loop is the first one over it.
    for (int i = 1; i <= kRedirectLimit; ++i) {
        EXPECT_FALSE(route.Redirect("http://h.test/" + std::to_string(i)));
    }
    const auto tooMany = route.Redirect("http://h.test/again");
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->text, "网址转向次数过多");
    EXPECT_FALSE(tooMany->addressRefused);
}

TEST(Download, PlainHttpToThisMachineOnlyHoldsForEveryRedirect) {
    LoopbackServer server;
    // Two hops on this machine, then one to an address elsewhere (a documentation network that
    // no test may reach: a connection attempt would fail differently, and slowly).
    const std::string elsewhere = "http://192.0.2.2:" + std::to_string(server.Port()) + "/c";
    server.Serve("/a", CannedResponse::Redirect(server.Url("/b")));
    server.Serve("/b", CannedResponse::Redirect(elsewhere));
    server.Serve("/here", CannedResponse::Redirect("/page"));
    server.Serve("/page", CannedResponse::Page("local page"));
    // The same options serve both downloads, so the refusal of the first and the success of the
    // second depend on the addresses alone.
    DownloadOptions options;
    options.plainHttp = PlainHttpReach::ThisMachine;
    // Keeps the test short should the outside address be tried after all.
    options.connectTimeoutSeconds = 2;

    const Download refused = 下载网络文件(server.Url("/a"), options);
    EXPECT_EQ(refused.outcome, DownloadOutcome::Failed);
    // The message opens with the address the caller asked for, /a, although it was the answer of
    // /b that led elsewhere.
    EXPECT_EQ(refused.message, "下载 " + server.Url("/a") + " 失败：服务器把下载转向了 " +
                                   elsewhere +
                                   "，未加密的 http 只能连到本机（其他网站须用 https），已拒绝");
    EXPECT_TRUE(refused.addressRefused);
    // The status of the last answer received, the redirect from /b, is kept although its target
    // was refused.
    EXPECT_EQ(refused.httpStatus, 302);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_EQ(Asked(server, "/a"), 1u);
    EXPECT_EQ(Asked(server, "/b"), 1u);

    // The relative location /page stays on the host of the request, so it passes the rule for this
    // machine.
    const Download local = 下载网络文件(server.Url("/here"), options);
    ASSERT_TRUE(local.ok()) << local.message;
    EXPECT_EQ(local.body, "local page");
    EXPECT_FALSE(local.addressRefused);
}

TEST(Download, FailuresGiveAClearMessageAndStatusAndNoBody) {
    LoopbackServer server;
    server.Serve("/error", CannedResponse::Status(500, "oops"));
    // Announces 1000 bytes, sends 10 and then goes quiet, so the time limit has to end the
    // download. The cut answer below sends as little but closes the connection, which must give a
    // different message.
    server.Serve("/stall", CannedResponse::Stalling(std::string(1000, 'x'), 10));
    server.Serve("/cut", CannedResponse::CutShort(std::string(1000, 'x'), 10));
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/";
    // The server speaks plain http on this port, so the TLS handshake cannot succeed.
    const std::string https = "https://127.0.0.1:" + std::to_string(server.Port()) + "/";
    // The rows go from server errors over failed connections to addresses refused before
    // connecting. An address without a scheme is not taken for http but counts as an unknown
    // protocol. The invalid ones lack a host, contain a blank, have a port above 65535, or leave
    // an IPv6 bracket open.
    struct Case {
        std::string url;
        std::string message;
        std::string statusText;
    } cases[] = {
        {server.Url("/missing"), "服务器上没有这个网页（HTTP 404）", "Resource Not Found."},
        {server.Url("/error"), "服务器出错（HTTP 500）", "Download Failure."},
        {server.Url("/stall"), "服务器响应超时（连接限 10 秒，下载限 1 秒）",
         "Connection Timeout."},
        {server.Url("/cut"), "连接中断，没有收完", "Download Failure."},
        {closed, "无法连接到服务器", "Cannot Connect"},
        {https, "无法建立安全连接", "Security Problem."},
        {"file:///etc/passwd", "只能下载 http 或 https 网址", "Unknown Protocol."},
        {"ftp://127.0.0.1/", "只能下载 http 或 https 网址", "Unknown Protocol."},
        {"ftp.example.com/file", "只能下载 http 或 https 网址", "Unknown Protocol."},
        {"http://", "网址无效", "Invalid URL."},
        {"http://127.0.0.1/a b", "网址无效", "Invalid URL."},
        {"http://127.0.0.1:99999/", "网址无效", "Invalid URL."},
        {"http://[::1/", "网址无效", "Invalid URL."},
    };
    DownloadOptions options;
    // Applies to every row, but the stalled answer is the one that needs it; its expected message
    // quotes this 1 second beside the 10 for connecting.
    options.timeLimitSeconds = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Download got = 下载网络文件(c.url, options);
        EXPECT_EQ(got.outcome, DownloadOutcome::Failed);
        // The address appears just as it was passed in, even when it is invalid.
        EXPECT_THAT(got.message, HasSubstr("下载 " + c.url + " 失败："));
        EXPECT_THAT(got.message, HasSubstr(c.message));
        EXPECT_EQ(BindStatusText(got.statusCode), c.statusText);
        // Bytes that did arrive, such as the "oops" of the error page or the first 10 of the cut
        // one, must not be handed on.
        EXPECT_TRUE(got.body.empty());
    }
}

TEST(Download, RefusesABodyOverTheLimit) {
#ifdef _WIN32
    // WinHTTP under wine keeps the refused download's connection open, and the test server,
    // which serves one connection at a time, then never gets to the next request.
    GTEST_SKIP() << "the test server stalls on the connection WinHTTP keeps open under wine";
#endif
    LoopbackServer server;
    // The limit is inclusive: a body of exactly that size passes and one byte more is refused.
    server.Serve("/exact", CannedResponse::Page(std::string(kDownloadByteLimit, 'a')));
    server.Serve("/large", CannedResponse::Page(std::string(kDownloadByteLimit + 1, 'a')));
    EXPECT_TRUE(下载网络文件(server.Url("/exact")).ok());
    const Download large = 下载网络文件(server.Url("/large"));
    EXPECT_EQ(large.outcome, DownloadOutcome::Failed);
    EXPECT_THAT(large.message, HasSubstr("文件太大（超过 16 MB），已拒绝下载"));
    EXPECT_TRUE(large.body.empty());

    // A smaller limit holds just the same.
    DownloadOptions small;
    small.byteLimit = 1000;
    server.Serve("/small", CannedResponse::Page(std::string(999, 'a')));
    EXPECT_TRUE(下载网络文件(server.Url("/small"), small).ok());
    server.Serve("/small", CannedResponse::Page(std::string(1001, 'a')));
    // The message names the limit in force, here in bytes, where the default one is given in MB.
    EXPECT_THAT(下载网络文件(server.Url("/small"), small).message, HasSubstr("超过 1000 字节"));
}

TEST(Download, CancelStopsAStalledDownload) {
    LoopbackServer server;
    server.Serve("/stall", CannedResponse::Stalling(std::string(50000, 'x'), 20000));
    // Atomic, so the flag works whichever thread the two callbacks run on.
    std::atomic<bool> stop{false};
    DownloadOptions options;
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        // The total is checked only once bytes have arrived, since a report before that may not
        // know it yet.
        if (done > 0) {
            EXPECT_EQ(total, 50000u);
        }
        if (done == 20000) stop = true;  // the user presses Cancel once the bytes stop coming
    };
    // Has to be asked while no bytes arrive; if it were asked only after new data, the stalled
    // download would run on to its time limit.
    options.cancelled = [&] { return stop.load(); };
    const Download got = 下载网络文件(server.Url("/stall"), options);
    EXPECT_EQ(got.outcome, DownloadOutcome::Cancelled);
    EXPECT_TRUE(got.body.empty());
    // Cancelling is the user's own choice, so unlike a failure it brings no message.
    EXPECT_TRUE(got.message.empty());
}

TEST(Download, ToFileWritesWholeFilesAndKeepsTheOldOneOnFailure) {
    ScratchFolder folder;
    LoopbackServer server;
    server.Serve("/file", CannedResponse::Page("new content"));
    const auto target = folder / "temp.txt";
    ASSERT_TRUE(DownloadToFile(server.Url("/file"), target).ok());
    EXPECT_EQ(ReadFileBytes(target), "new content");

    // Written after the first download, so that the check below can tell an untouched file from
    // one written anew.
    ASSERT_TRUE(WriteFileAtomic(target, "old content"));
    EXPECT_FALSE(DownloadToFile(server.Url("/missing"), target).ok());
    EXPECT_EQ(ReadFileBytes(target), "old content");

    // The folder "no" does not exist. The server's answer is good, so this failure comes from
    // writing the file and must still be reported through the same outcome and message.
    const Download unwritable = DownloadToFile(server.Url("/file"), folder / "no" / "x.txt");
    EXPECT_EQ(unwritable.outcome, DownloadOutcome::Failed);
    EXPECT_FALSE(unwritable.message.empty());
}

TEST(Download, BindStatusTextKnowsTheComponentsCodes) {
    EXPECT_EQ(BindStatusText(0x800C0004), "Cannot Connect");
    EXPECT_EQ(BindStatusText(0x800C0002), "Invalid URL.");
    EXPECT_EQ(BindStatusText(0x800C0300), "Cannot Replace SFP File.");
    // A code without a text of its own and a code of 0 give the same words, so a caller has
    // something to show in either case.
    EXPECT_EQ(BindStatusText(0x800C0012), "Unknown.");
    EXPECT_EQ(BindStatusText(0), "Unknown.");
}

}  // namespace
}  // namespace hd
