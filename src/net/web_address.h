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

// The address a redirect to `location` leads to from the address `base`: relative locations are
// resolved against it, "." and ".." steps removed, blanks and bytes beyond ASCII %-escaped.
std::string ResolveLocation(std::string_view base, std::string_view location);

}  // namespace hd
