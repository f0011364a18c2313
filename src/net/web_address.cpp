/*
 * Splits web addresses, decides whether one may be fetched over plain http, and works out where a
 * redirect leads. SplitWebAddress fills the parts from left to right and returns at the first
 * problem, so its address may be half filled and the problem has to be looked at before the parts
 * are used. MayFetch judges such split parts, while ResolveLocation takes and returns plain text
 * without checking it, so a redirect's address must be split again before it can be judged. No
 * state is kept between calls.
 */
#include "net/web_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace hd {
namespace {

bool IsSchemeStart(char c) {
    // Without the cast a byte above 0x7F could be negative, for which isalpha is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// The length of a leading "scheme:" without its colon; 0 when the text starts with none.
std::size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsSchemeStart(text[0])) return 0;
    std::size_t length = 1;
    while (length < text.size() && IsSchemeChar(text[length])) ++length;
    return length < text.size() && text[length] == ':' ? length : 0;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HasBlankOrControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so text beyond ASCII does not make an address invalid.
        if (byte <= 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// Leaves `port` as the caller set it unless a whole number from 1 to 65535 was read.
bool ReadPort(std::string_view digits, int& port) {
    if (digits.empty()) return true;  // "host:" keeps the scheme's port
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first non-digit without an error, so "80x" is caught only by the
    // test of `end`; a number too large for int sets `error`.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// "/a/./b/../c" -> "/a/c"; the path starts with "/".
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    bool endsInFolder = false;
    std::size_t start = 1;
    // With <= a trailing slash yields one last empty segment, so "/a/" keeps its slash. Empty
    // segments inside the path are kept too: "/a//b" stays as it is.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "." || segment == "..") {
            // A ".." with nothing left to remove is dropped, so "/../a" becomes "/a".
            if (segment == ".." && !kept.empty()) kept.pop_back();
            endsInFolder = last;
        } else {
            kept.push_back(segment);
            endsInFolder = false;
        }
        start = end + 1;
    }
    std::string clean;
    for (const std::string_view segment : kept) {
        clean += '/';
        clean += segment;
    }
    // A path that ended in a dot step names a folder: "/a/b/.." becomes "/a/", not "/a".
    if (clean.empty() || endsInFolder) clean += '/';
    return clean;
}

std::string EscapeUnsafeBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // "%" itself is copied, so a sequence that is already escaped is not escaped twice. The
        // bytes C3 A9 become "%C3%A9".
        if (byte <= 0x20 || byte >= 0x7F) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The parts of an absolute address: "scheme://host", then the path, then "?query#fragment".
struct Pieces {
    // All three are views into the text given to Cut, which must outlive them; joined in order
    // they give that text again.
    std::string_view origin;
    std::string_view path;
    std::string_view rest;
};

Pieces Cut(std::string_view url) {
    const std::size_t hostStart = url.find("://");
    const std::size_t from = hostStart == std::string_view::npos ? 0 : hostStart + 3;
    const std::size_t pathStart = std::min(url.find_first_of("/?#", from), url.size());
    const std::size_t restStart = std::min(url.find_first_of("?#", pathStart), url.size());
    return {url.substr(0, pathStart), url.substr(pathStart, restStart - pathStart),
            url.substr(restStart)};
}

// "0" to "255" without leading zeros.
bool IsOctet(std::string_view digits) {
    // Some resolvers read a leading zero as octal ("010" as 8), so such a form is not taken for a
    // plain decimal number.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && value <= 255;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    const std::string lower = Lower(host);
    if (lower == "localhost" || lower == "[::1]") return true;
    if (!lower.starts_with("127.")) return false;
    std::string_view rest = std::string_view(lower).substr(4);
    for (int part = 0; part < 3; ++part) {
        // The last part takes all that remains, so "127.0.0.1.5" fails on "1.5"; "127.1" fails
        // because its first part has no dot after it.
        const std::size_t dot = part < 2 ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos || !IsOctet(rest.substr(0, dot))) return false;
        rest.remove_prefix(std::min(dot + 1, rest.size()));
    }
    return true;
}

bool MayFetch(const WebAddress& address, PlainHttpReach reach) {
    if (address.Secure() || reach == PlainHttpReach::Anywhere) return true;
    return address.userInfo.empty() && IsLoopbackHost(address.host);
}

SplitAddress SplitWebAddress(std::string_view url) {
    SplitAddress split;
    WebAddress& address = split.address;
    if (HasBlankOrControl(url)) {
        split.problem = AddressProblem::Invalid;
        return split;
    }
    std::string_view rest = url;
    const std::size_t schemeLength = SchemeLength(url);
    // A colon alone is not enough: "localhost:8080/x" has no "//" after it and is read as host and
    // port under http.
    if (schemeLength > 0 && url.substr(schemeLength, 3) == "://") {
        address.scheme = Lower(url.substr(0, schemeLength));
        rest.remove_prefix(schemeLength + 3);
    } else if (url.starts_with('/')) {
        split.problem = AddressProblem::Invalid;
        return split;
    } else {
        // "ftp" is set only to be refused just below, instead of asking an ftp host over http.
        address.scheme = Lower(url.substr(0, 4)) == "ftp." ? "ftp" : "http";
    }
    if (address.scheme != "http" && address.scheme != "https") {
        split.problem = AddressProblem::UnsupportedScheme;
        return split;
    }
    while (rest.starts_with('/')) rest.remove_prefix(1);

    const std::size_t hostEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, hostEnd);
    std::string_view target = rest.substr(hostEnd);
    // The last "@" divides, so "a@b@c" has the user info "a@b" and the host "c". Only the host
    // part is searched; an "@" in the path or query means nothing here.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        address.userInfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
    }
    std::string_view portText;
    // An IPv6 address has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" gives "[::1]" and "8080".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            split.problem = AddressProblem::Invalid;
            return split;
        }
        address.host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            split.problem = AddressProblem::Invalid;
            return split;
        }
        portText = after.empty() ? after : after.substr(1);
    } else {
        // The first colon divides; "h:1:2" leaves "1:2" as the port, which ReadPort refuses.
        const std::size_t colon = authority.find(':');
        address.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    // Must be set before ReadPort, which leaves it alone when no port is written.
    address.port = address.Secure() ? 443 : 80;
    if (address.host.empty() || address.host == "[]" || !ReadPort(portText, address.port)) {
        split.problem = AddressProblem::Invalid;
        return split;
    }
    target = target.substr(0, target.find('#'));
    address.target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);
    return split;
}

std::string ResolveLocation(std::string_view base, std::string_view location) {
    // Escaped before joining, since SplitWebAddress would refuse a Location with blanks in it.
    const std::string escaped = EscapeUnsafeBytes(location);
    const std::string_view to = escaped;
    const Pieces from = Cut(base);
    std::string joined;
    // "//host" also starts with "/", so it has to be tested before the absolute path.
    if (SchemeLength(to) > 0) {
        joined = to;
    } else if (to.starts_with("//")) {
        joined = std::string(base.substr(0, SchemeLength(base) + 1)) + escaped;
    } else if (to.starts_with('/')) {
        joined = std::string(from.origin) + escaped;
    } else if (to.starts_with('?')) {
        joined = std::string(from.origin) + std::string(from.path) + escaped;
    } else if (to.empty() || to.starts_with('#')) {
        // Stays on the same path and query; the fragments of both the base and the location are
        // dropped.
        joined = std::string(from.origin) + std::string(from.path) +
                 std::string(from.rest.substr(0, from.rest.find('#')));
    } else {
        const std::string_view path = from.path.empty() ? "/" : from.path;
        joined =
            std::string(from.origin) + std::string(path.substr(0, path.rfind('/') + 1)) + escaped;
    }
    const Pieces pieces = Cut(joined);
    if (pieces.path.empty() || !pieces.path.starts_with('/')) return joined;
    return std::string(pieces.origin) + RemoveDotSegments(pieces.path) + std::string(pieces.rest);
}

}  // namespace hd
