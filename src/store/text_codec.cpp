#include "store/text_codec.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace hd {
namespace {

// A byte that is not valid GBK is kept as the private-use character U+F700 + byte, which no GBK
// text decodes to, so a file with a stray byte reads and writes back unchanged.
constexpr unsigned kEscapeBase = 0xF700;

void AppendEscapedByte(std::string& out, std::size_t& used, unsigned char byte) {
    const unsigned cp = kEscapeBase + byte;  // U+F780..U+F7FF: three UTF-8 bytes
    if (out.size() - used < 3) out.resize(out.size() * 2 + 3);
    out[used++] = static_cast<char>(0xE0 | (cp >> 12));
    out[used++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[used++] = static_cast<char>(0x80 | (cp & 0x3F));
}

// The byte an escaped character stands for, when `s` starts with one.
std::optional<unsigned char> EscapedByteAt(std::string_view s) {
    if (s.size() < 3 || static_cast<unsigned char>(s[0]) != 0xEF) return std::nullopt;
    const unsigned cp = ((static_cast<unsigned char>(s[0]) & 0x0F) << 12) |
                        ((static_cast<unsigned char>(s[1]) & 0x3F) << 6) |
                        (static_cast<unsigned char>(s[2]) & 0x3F);
    if (cp < kEscapeBase + 0x80 || cp > kEscapeBase + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(cp - kEscapeBase);
}

// One conversion with iconv. With `lenient` an undecodable input byte is escaped (only used
// towards UTF-8); otherwise any failure gives nullopt.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   bool lenient) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t outUsed = 0;
    bool failed = false;
    while (inLeft > 0) {
        char* outPtr = out.data() + outUsed;
        size_t outLeft = out.size() - outUsed;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        outUsed = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (lenient && (errno == EILSEQ || errno == EINVAL)) {
            AppendEscapedByte(out, outUsed, static_cast<unsigned char>(*inPtr));
            ++inPtr;
            --inLeft;
        } else {
            failed = true;
            break;
        }
    }
    iconv_close(cd);
    if (failed) return std::nullopt;
    out.resize(outUsed);
    return out;
}

// Plain ASCII is the same in both encodings.
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of character `index` (clipped to the end of the text).
std::size_t ByteOffsetOfChar(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < s.size(); ++n) {
        ++pos;
        while (pos < s.size() && IsContinuation(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    return pos;
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert("UTF-8", "GBK", gbk, false);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    // Escaped bytes go back out as themselves; the text between them through iconv. Escapes
    // start with the byte 0xEF, so only those places are looked at.
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = utf8.find('\xEF'); i != std::string_view::npos && i + 3 <= utf8.size();
         i = utf8.find('\xEF', i + 1)) {
        const auto byte = EscapedByteAt(utf8.substr(i));
        if (!byte) continue;
        auto piece = Convert("GBK", "UTF-8", utf8.substr(start, i - start), false);
        if (!piece) return std::nullopt;
        out += *piece;
        out += static_cast<char>(*byte);
        i += 2;
        start = i + 1;
    }
    auto rest = Convert("GBK", "UTF-8", utf8.substr(start), false);
    if (!rest) return std::nullopt;
    return out + *rest;
}

bool IsStorableText(std::string_view utf8) { return Utf8ToGbk(utf8).has_value(); }

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);  // a folder, or a read error: nothing usable
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::random_device seed;
    const fs::path temp =
        folder / ("." + path.filename().string() + ".tmp" + std::to_string(seed() % 1000000));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return WriteResult::Failure("无法写入文件 " + path.string() + "：" + std::strerror(errno));
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    int error = 0;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteResult::Failure("无法写入文件 " + path.string() + "：" + std::strerror(error));
    }
    return {};
}

std::string ReadTextFile(const std::filesystem::path& path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return {};
    if (IsAscii(*bytes)) return std::move(*bytes);
    return Convert("UTF-8", "GBK", *bytes, true).value_or(std::string());
}

WriteResult WriteTextFile(const std::filesystem::path& path, std::string_view utf8) {
    auto gbk = Utf8ToGbk(utf8);
    if (!gbk) {
        return WriteResult::Failure("文本含有无法保存的字符，文件 " + path.string() + " 未改动");
    }
    return WriteFileAtomic(path, *gbk);
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += !IsContinuation(c);
    return n;
}

std::string CharSubstr(std::string_view utf8, std::size_t start, std::size_t count) {
    const std::size_t from = ByteOffsetOfChar(utf8, start);
    if (count == std::string_view::npos) return std::string(utf8.substr(from));
    const std::size_t to = from + ByteOffsetOfChar(utf8.substr(from), count);
    return std::string(utf8.substr(from, to - from));
}

std::string CharLeft(std::string_view utf8, std::size_t count) {
    return CharSubstr(utf8, 0, count);
}

std::string CharRight(std::string_view utf8, std::size_t count) {
    const std::size_t total = CharCount(utf8);
    return total <= count ? std::string(utf8) : CharSubstr(utf8, total - count);
}

}  // namespace hd
