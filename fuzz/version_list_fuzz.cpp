// The version list as unpacked from the site: any file reads without harm, the version text
// is one line, and digests come out in lower case for the comparison.
#include <algorithm>
#include <cctype>

#include "fuzz/fuzz_support.h"
#include "net/version_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const auto file = fuzz::ScratchFile("temp.ini", fuzz::Text(data, size));
    const VersionList list = ReadVersionList(file, "hd15x5", "Update");
    HD_FUZZ_CHECK(list.latest.find("\r\n") == std::string::npos);
    for (const std::string* digest : {&list.programDigest, &list.updaterDigest}) {
        HD_FUZZ_CHECK(std::none_of(digest->begin(), digest->end(),
                                   [](unsigned char c) { return std::isupper(c); }));
    }
    return 0;
}
