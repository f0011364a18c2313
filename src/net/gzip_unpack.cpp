/*
 * Unpacks one gzip stream from memory and passes the output to a callback in pieces of at most 64
 * KiB, returning an error text that is empty on success. Pieces go out before the stream's end and
 * checksum have been reached, so after an error the receiver must discard what it already got.
 */
#include "net/gzip_unpack.h"

#include <zlib.h>

#include <array>
#include <climits>

namespace hd {

namespace {

// zlib counts in unsigned int; a larger package is fed in pieces.
constexpr std::size_t kInputStep = UINT_MAX / 2;

std::string LimitText(std::uint64_t limit) {
    // Whole MiB, rounded down: a limit of 1572864 bytes reads as "1 MB".
    return "解开后超过 " + std::to_string(limit / (1024 * 1024)) + " MB";
}

}  // namespace

std::string Gunzip(std::string_view packed, const std::function<bool(std::string_view)>& sink,
                   std::uint64_t limit) {
    if (packed.size() < 2 || static_cast<unsigned char>(packed[0]) != 0x1f ||
        static_cast<unsigned char>(packed[1]) != 0x8b) {
        return "不是 gzip 格式";
    }
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return "解压缩程序不能启动";  // gzip only
    std::array<unsigned char, 64 * 1024> buffer;
    std::uint64_t unpacked = 0;
    std::size_t offset = 0;
    int status = Z_OK;
    std::string problem;
    while (problem.empty() && status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            // All input is used up and zlib has not reported the stream's end, so the data is cut
            // short.
            if (offset == packed.size()) {
                problem = "数据不完整";
                break;
            }
            const std::size_t step = std::min(kInputStep, packed.size() - offset);
            stream.next_in =
                reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + offset));  // zlib API
            stream.avail_in = static_cast<uInt>(step);
            offset += step;
        }
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress was possible; the next round brings an empty buffer
        // and, if needed, more input.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            problem = status == Z_MEM_ERROR ? "内存不足" : "数据已损坏";
            break;
        }
        const std::size_t made = buffer.size() - stream.avail_out;
        unpacked += made;
        // Tested before the sink is called: with a limit of 100000, a first full piece of 65536
        // bytes is delivered, a second (131072 in total) is not.
        if (unpacked > limit) {
            problem = LimitText(limit);
        } else if (made > 0 &&
                   !sink(std::string_view(reinterpret_cast<const char*>(buffer.data()), made))) {
            problem = "写入失败";
        }
    }
    const std::size_t unused = stream.avail_in;
    inflateEnd(&stream);
    if (!problem.empty()) return problem;
    // Decoding stops at the first stream's end, so a second gzip member appended to it is refused
    // too.
    if (unused > 0 || offset < packed.size()) return "压缩流之后还有多余的数据";
    return "";
}

Unpacked GunzipToMemory(std::string_view packed, std::uint64_t limit) {
    Unpacked result;
    result.error = Gunzip(
        packed,
        [&result](std::string_view bytes) {
            result.bytes.append(bytes);
            return true;
        },
        limit);
    // Drops the pieces appended before the failure.
    if (!result.ok()) result.bytes.clear();
    return result;
}

}  // namespace hd
