/*
 * Finds and sets keys in INI-form text by plain string searches, and reads numbers from the front
 * of stored values. The text functions return new strings, and the file functions wrap them around
 * a read or a rewrite of the file. The readers take the first place where the bracketed section
 * name occurs, even inside a line, while the writer's scan needs a line equal to it, so the two
 * can disagree on malformed text. A missing section, a missing key and an empty value all read as
 * an empty string.
 */
#include "store/ini.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace hd {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string Header(std::string_view section) {
    std::string h;
    h.reserve(section.size() + 2);
    h += '[';
    h += section;
    h += ']';
    return h;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr clamps the length, so a string shorter than the prefix simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// The returned pieces are views into text and must not outlive it.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(kCrLf, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // A final CR LF leaves an empty piece behind it. Without this removal, each rewrite by
    // IniTextWithKey would add a blank line at the end.
    if (!text.empty() && text.ends_with(kCrLf)) lines.pop_back();
    return lines;
}

}  // namespace

std::string IniKeyFromText(std::string_view text, std::string_view section, std::string_view key) {
    if (text.empty()) return {};
    const std::size_t h = text.find(Header(section));
    if (h == std::string_view::npos) return {};
    // The leading line break ties the key to the start of a line, so "026=" does not match inside
    // "2026=".
    std::string needle = "\r\n";
    needle += key;
    needle += '=';
    const std::size_t k = text.find(needle, h);
    if (k == std::string_view::npos) return {};
    const std::size_t next = text.find("\r\n[", h + 1);
    // The search for the key runs on through later sections, so a hit at or after the next
    // section's start is not this section's key.
    if (next != std::string_view::npos && k >= next) return {};
    const std::size_t valueStart = k + needle.size();
    const std::size_t valueEnd = text.find(kCrLf, valueStart);
    return std::string(text.substr(valueStart, valueEnd == std::string_view::npos
                                                   ? std::string_view::npos
                                                   : valueEnd - valueStart));
}

std::string IniSectionFromText(std::string_view text, std::string_view section) {
    if (text.empty()) return {};
    const std::string header = Header(section);
    const std::size_t h = text.find(header);
    if (h == std::string_view::npos) return {};
    std::size_t e = text.find("\r\n[", h + 1);
    if (e == std::string_view::npos) e = text.size();
    // The body starts after the header and its CR LF; trailing line breaks are dropped.
    const std::size_t begin = h + header.size() + 2;
    std::size_t end = e;  // exclusive
    while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
    // An empty section stops here. So does a header that ends the text: for "[h]" alone, begin is
    // 5 but the size is 3, and substr would throw.
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string IniTextWithKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
    const std::string header = Header(section);
    std::string keyLine(key);
    keyLine += '=';
    const std::string newLine = keyLine + std::string(value);
    if (text.empty()) return header + "\r\n" + newLine + "\r\n";

    std::vector<std::string_view> lines = SplitLines(text);
    // Copies the lines into strings of their own, so that one can be replaced or inserted.
    std::vector<std::string> out(lines.begin(), lines.end());
    if (text.find(header) != std::string_view::npos) {
        bool open = false;
        bool placed = false;
        for (std::size_t i = 0; i < out.size() && !placed; ++i) {
            if (!open) {
                open = out[i] == header;
                continue;
            }
            if (StartsWith(out[i], keyLine)) {
                // The loop ends after this, so a second line with the same key further down stays
                // as it is.
                out[i] = newLine;
                placed = true;
            } else if (out[i].empty() || out[i][0] == '[') {
                // A blank line or the next header ends the section for the writer, and the new key
                // goes in just before it.
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(i), newLine);
                placed = true;
            }
        }
        // Reached when the section runs to the end of the text without holding the key.
        if (!placed) out.push_back(newLine);
    } else {
        out.push_back(header);
        out.push_back(newLine);
    }
    std::string result;
    for (const auto& line : out) {
        result += line;
        // Each line gets its CR LF back, so the result ends with one even if the text did not.
        result += kCrLf;
    }
    return result;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    return ReadTextFile(path);
}

std::string ReadIniKey(std::string_view section, std::string_view key,
                       const std::filesystem::path& path) {
    return IniKeyFromText(ReadTextFile(path), section, key);
}

std::string ReadIniSection(std::string_view section, const std::filesystem::path& path) {
    return IniSectionFromText(ReadTextFile(path), section);
}

WriteResult WriteIniKey(std::string_view section, std::string_view key, std::string_view value,
                        const std::filesystem::path& path) {
    return RewriteTextFile(
        path, [&](const std::string& text) { return IniTextWithKey(text, section, key, value); });
}

// Marks out the number by hand before calling strtod, which would also accept exponents,
// hexadecimal and "inf". Here "1e5" gives 1, "0x10" gives 0 and " -12.5abc" gives -12.5.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    bool anyDigit = i > digitsStart;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // A point counts only with a digit on at least one side: "5." and ".5" are numbers, "." is
        // not.
        if (j > i + 1 || anyDigit) {
            anyDigit = anyDigit || j > i + 1;
            i = j;
        }
    }
    if (!anyDigit) return 0.0;
    return std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
}

long long LeadingInteger(std::string_view text) {
    const double value = LeadingNumber(text);
    // A digit string too long for a double becomes infinite in strtod and gives 0 here, not the
    // limit.
    if (!std::isfinite(value)) return 0;
    // The limits lie just inside the range of long long, about 9.22e18, beyond which llrint has no
    // defined result.
    if (value >= 9.2e18) return 9'200'000'000'000'000'000LL;
    if (value <= -9.2e18) return -9'200'000'000'000'000'000LL;
    // 2.5 gives 2 and 3.5 gives 4.
    return std::llrint(value);  // default rounding mode: halves to even
}

}  // namespace hd
