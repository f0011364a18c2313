// Addresses as the downloader reads them, the way libcurl reads them.
#include "net/web_address.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

// Checks the defaults as well as the split. A missing scheme means http, a missing or empty port
// becomes 80 or 443 by scheme, and an empty path becomes "/", even in front of a query. The
// fragment is dropped because it is not sent to a server, and an IPv6 host keeps its brackets.
TEST(WebAddress, SplitsIntoThePartsARequestNeeds) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* userInfo;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"https://h.test/lotto/index?year=2026&dpc=1", "https", "", "h.test", 443,
         "/lotto/index?year=2026&dpc=1"},
        {"HTTP://127.0.0.1:8080", "http", "", "127.0.0.1", 8080, "/"},
        {"http://h.test:/x#part", "http", "", "h.test", 80, "/x"},
        {"http://h.test?q=1", "http", "", "h.test", 80, "/?q=1"},
        {"http:///h.test/x", "http", "", "h.test", 80, "/x"},
        {"https://u:p@[::1]:8443/a", "https", "u:p", "[::1]", 8443, "/a"},
        {"h.test/page", "http", "", "h.test", 80, "/page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const SplitAddress split = SplitWebAddress(c.url);
        ASSERT_EQ(split.problem, AddressProblem::None);
        EXPECT_EQ(split.address.scheme, c.scheme);
        EXPECT_EQ(split.address.userInfo, c.userInfo);
        EXPECT_EQ(split.address.host, c.host);
        EXPECT_EQ(split.address.port, c.port);
        EXPECT_EQ(split.address.target, c.target);
    }
}

TEST(WebAddress, RefusesWhatCannotBeRequested) {
    // An address without a scheme is still refused as ftp when its host begins with "ftp.", the
    // way libcurl guesses. Ports must lie between 1 and 65535, so 0 and 65536 mark both edges.
    // Line breaks are invalid since they would end the request line and start a header.
    const std::pair<const char*, AddressProblem> cases[] = {
        {"ftp://h.test/", AddressProblem::UnsupportedScheme},
        {"file:///etc/passwd", AddressProblem::UnsupportedScheme},
        {"ftp.h.test/file", AddressProblem::UnsupportedScheme},
        {"", AddressProblem::Invalid},
        {"http://", AddressProblem::Invalid},
        {"//h.test/", AddressProblem::Invalid},
        {" http://h.test/", AddressProblem::Invalid},
        {"http://h.test/a b", AddressProblem::Invalid},
        {"http://h.test/\r\nX: y", AddressProblem::Invalid},
        {"http://h.test:0/", AddressProblem::Invalid},
        {"http://h.test:65536/", AddressProblem::Invalid},
        {"http://h.test:8o/", AddressProblem::Invalid},
        {"http://[::1/", AddressProblem::Invalid},
        {"http://[::1]x/", AddressProblem::Invalid},
        {"http://u@:80/", AddressProblem::Invalid},
    };
    for (const auto& [url, problem] : cases) {
        EXPECT_EQ(SplitWebAddress(url).problem, problem) << url;
    }
}

TEST(WebAddress, PlainHttpToThisMachineOnlyWhenAsked) {
    struct Case {
        const char* url;
        bool thisMachine;  // may be fetched when plain http may reach this machine only
    };
    // The whole 127.x.x.x range counts as this machine, but only in its plain four-part form.
    // https passes with any host.
    const Case cases[] = {
        {"http://127.0.0.1:8080/x", true},
        {"http://127.255.10.1/", true},
        {"http://LOCALHOST:1/", true},
        {"http://[::1]:8/", true},
        {"https://192.0.2.2/", true},
        {"http://192.0.2.2:8080/", false},
        {"http://h.test/", false},
        // Forms a resolver might look up as names, or that hide another host.
        {"http://127.0.0.1.h.test/", false},
        {"http://127.0.0.01/", false},
        {"http://127.0.0.256/", false},
        {"http://127.0.1/", false},
        {"http://127.0.0.1./", false},
        {"http://localhost.h.test/", false},
        {"http://h.test@127.0.0.1/", false},
        {"http://[::2]/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const SplitAddress split = SplitWebAddress(c.url);
        ASSERT_EQ(split.problem, AddressProblem::None);
        EXPECT_EQ(MayFetch(split.address, PlainHttpReach::ThisMachine), c.thisMachine);
        EXPECT_TRUE(MayFetch(split.address, PlainHttpReach::Anywhere));
    }
}

TEST(WebAddress, ResolvesRedirectLocations) {
    // Relative locations start from the folder /a/b/, without "page". For "../c/./d" the ".."
    // leads to /a/, the "." adds nothing, and the result is /a/c/d.
    const std::string base = "http://h.test:81/a/b/page?x=1#top";
    // Surplus ".." steps stop at the root. A lone query replaces the base's query, while an empty
    // location or a lone fragment keeps it, and "#top" is never carried over. The ftp target comes
    // back unchanged, since refusing it is the task of SplitWebAddress.
    const std::pair<const char*, const char*> cases[] = {
        {"https://other.test/new", "https://other.test/new"},
        {"//other.test/new", "http://other.test/new"},
        {"/root/./x/../y", "http://h.test:81/root/y"},
        {"next", "http://h.test:81/a/b/next"},
        {"../c/./d?q=2#f", "http://h.test:81/a/c/d?q=2#f"},
        {"../../../..", "http://h.test:81/"},
        {"./", "http://h.test:81/a/b/"},
        {"?y=2", "http://h.test:81/a/b/page?y=2"},
        {"#here", "http://h.test:81/a/b/page?x=1"},
        {"", "http://h.test:81/a/b/page?x=1"},
        {"/a b/\xE4\xB8\xAD", "http://h.test:81/a%20b/%E4%B8%AD"},
        {"ftp://h.test/file", "ftp://h.test/file"},
    };
    for (const auto& [location, resolved] : cases) {
        EXPECT_EQ(ResolveLocation(base, location), resolved) << location;
    }
    // A base without a path counts as being at the root, so a slash is put in between.
    EXPECT_EQ(ResolveLocation("http://h.test", "x"), "http://h.test/x");
}

}  // namespace
}  // namespace hd
