// The view-state file: a view that is read writes back as a text that reads as the same view,
// and no slip name read from it leads to a file outside the slip folder.
#include "fuzz/fuzz_support.h"
#include "store/view_state.h"
#include "tickets/slip_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const std::string_view text = fuzz::Text(data, size);
    const auto view = ParseViewState(text);
    if (!view) return 0;
    const std::string written = ViewStateText(*view);
    const auto again = ParseViewState(written);
    HD_FUZZ_CHECK(again.has_value());
    HD_FUZZ_CHECK(ViewStateText(*again) == written);

    const std::filesystem::path appDir = "/program";
    const auto slipFolder = SlipFolder(appDir);
    for (const std::string& name : view->slipNames) {
        const SlipFileName file = SlipFileOf(appDir, name);
        if (!file) continue;
        HD_FUZZ_CHECK(file.path.parent_path() == slipFolder);
        HD_FUZZ_CHECK(file.path.lexically_normal() == file.path);
    }
    return 0;
}
