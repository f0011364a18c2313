// Upgrade packages: whatever the bytes, unpacking never gives more than its cap, and the
// streamed and in-memory unpacking agree on the result.
#include "fuzz/fuzz_support.h"
#include "net/gzip_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    constexpr std::uint64_t kCap = 1 << 20;  // the real cap is 200 MB; the rule is the same
    const std::string_view packed = fuzz::Text(data, size);
    const Unpacked whole = GunzipToMemory(packed, kCap);
    HD_FUZZ_CHECK(whole.bytes.size() <= kCap || !whole.ok());
    std::uint64_t streamed = 0;
    const std::string error = Gunzip(
        packed,
        [&streamed](std::string_view piece) {
            streamed += piece.size();
            return true;
        },
        kCap);
    HD_FUZZ_CHECK(streamed <= kCap);
    HD_FUZZ_CHECK(error.empty() == whole.ok());
    if (whole.ok()) HD_FUZZ_CHECK(streamed == whole.bytes.size());
    return 0;
}
