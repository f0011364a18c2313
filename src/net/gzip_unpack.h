// Upgrade packages are single gzip streams. Unpacking is bounded, so that a small package can
// never fill the disk, and only a stream that ends properly counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hd {

inline constexpr std::uint64_t kUnpackLimit = 200ull * 1024 * 1024;  // 200 MB

// Unpacks one complete gzip stream, handing the bytes to `sink` piece by piece (the sink says
// false to stop). Returns "" when the whole stream was unpacked, else why not: not gzip, damaged,
// cut short, followed by other bytes, larger than `limit` once unpacked, or the sink stopped.
std::string Gunzip(std::string_view packed, const std::function<bool(std::string_view)>& sink,
                   std::uint64_t limit = kUnpackLimit);

// The same into memory.
struct Unpacked {
    std::string bytes;
    std::string error;  // "" when unpacked
    bool ok() const { return error.empty(); }
};
Unpacked GunzipToMemory(std::string_view packed, std::uint64_t limit = kUnpackLimit);

}  // namespace hd
