// Slip files as the merge and the prize check read them, and slip names as files: the bet count
// is never negative, the combination section is the text after the last "=", the period is
// the name's first seven characters, and a name never leads outside the slip folder.
#include "fuzz/fuzz_support.h"
#include "tickets/slip_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const std::string_view text = fuzz::Text(data, size);
    HD_FUZZ_CHECK(SlipBetCount(text) >= 0);
    const std::string_view section = SlipCombinationSection(text);
    HD_FUZZ_CHECK(section.find('=') == std::string_view::npos);
    HD_FUZZ_CHECK(text.ends_with(section));
    HD_FUZZ_CHECK(SlipPeriod(text).size() <= text.size());

    const std::filesystem::path appDir = "/program";
    const SlipFileName file = SlipFileOf(appDir, text);
    if (file) {
        HD_FUZZ_CHECK(file.path.parent_path() == SlipFolder(appDir));
        HD_FUZZ_CHECK(file.path.lexically_normal() == file.path);
    }
    return 0;
}
