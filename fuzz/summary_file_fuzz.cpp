// The summary file: the rows read from any text write back as a text that reads as the same
// rows, and the form list reads one name per line.
#include "fuzz/fuzz_support.h"
#include "stats/summary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const std::string_view text = fuzz::Text(data, size);
    const std::string written = SummaryFileText(SummaryViewRows(text));
    HD_FUZZ_CHECK(SummaryFileText(SummaryViewRows(written)) == written);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    HD_FUZZ_CHECK(SummaryFormNames(text).size() == lines);
    return 0;
}
