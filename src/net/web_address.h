// Web addresses as the downloader reads them: split into the parts a request needs, and a
// redirect's Location turned into the address it leads to. The rules are libcurl's, so that a
// download backend that gets no such help from its system (WinHTTP) reads addresses alike.
#pragma once

#include <string>
#include <string_view>

namespace hd {

struct WebAddress {
    std::string scheme;    // "http" or "https"
    std::string userInfo;  // what stands before "@" in the host part; "" when nothing
    std::string host;      // an IPv6 address keeps its brackets
    int port = 0;          // as written, or the scheme's own
    std::string target;    // path and query as sent: "/" at least, no "#fragment"

    bool Secure() const { return scheme == "https"; }
};

enum class AddressProblem {
    None,
    Invalid,            // blanks or control characters, no host, a bad port
    UnsupportedScheme,  // neither http nor https
};

struct SplitAddress {
    AddressProblem problem = AddressProblem::None;
    WebAddress address;
};

// An address without a scheme is taken for http (for ftp when its host starts with "ftp.").
SplitAddress SplitWebAddress(std::string_view url);

// Where a download may go over plain http (https may go anywhere): anywhere, or only to this
// machine itself, as for the upgrade's files.
enum class PlainHttpReach { Anywhere, ThisMachine };

// A name of this machine itself: "localhost", "[::1]", or 127.a.b.c written as four plain
// decimal numbers (a form no resolver could take for a host name). Case does not matter.
bool IsLoopbackHost(std::string_view host);

// Whether `address` may be fetched: https always; plain http where `reach` lets it, and to this
// machine only without user info, which could hide another host.
bool MayFetch(const WebAddress& address, PlainHttpReach reach);

// The address a redirect to `location` leads to from the address `base`: relative locations are
// resolved against it, "." and ".." steps removed, blanks and bytes beyond ASCII %-escaped.
std::string ResolveLocation(std::string_view base, std::string_view location);

}  // namespace hd
