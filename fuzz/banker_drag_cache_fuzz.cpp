// The banker/drag cache: a cached row that is read writes back as the same text, and the
// legend helpers the warm run leans on take any legend.
#include "forms/banker_drag_cache.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const std::string_view text = fuzz::Text(data, size);
    if (const auto row = ParseCachedRow(text)) {
        const std::string written = CachedRowText(*row);
        const auto again = ParseCachedRow(written);
        HD_FUZZ_CHECK(again.has_value());
        HD_FUZZ_CHECK(CachedRowText(*again) == written);
        (void)LastLegendPiece(row->legend);
        (void)SumOfLastPieces(row->legend, 10);
        HD_FUZZ_CHECK(LegendOccurrences(row->legend) >= 0);
        (void)LegendSpans(row->legend, LegendDrawCount(row->legend));
    }
    (void)ReadBankerDragCache(fuzz::ScratchFile("cache.ini", text));
    return 0;
}
