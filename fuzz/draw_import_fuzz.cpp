// A draw file a user imports: every draw the preview would store is a real draw, numbers
// ascending, of a plausible year, and the new draws continue the stored history period after
// period (the next period of the year, or the first draw of a later year); every line read is
// new, stored already or rejected, once.
#include "fuzz/fuzz_support.h"
#include "net/draw_import.h"
#include "store/draw_years.h"
#include "store/sample_history.h"

namespace {

using namespace hd;

bool Follows(const Draw& previous, const Draw& next) {
    if (next.year == previous.year) return next.sequence == previous.sequence + 1;
    return next.year > previous.year && next.sequence == 1;
}

constexpr int kThisYear = 2026;

void CheckPreview(const ImportPreview& preview, const History& history) {
    HD_FUZZ_CHECK(preview.newDraws.size() + preview.alreadyStored + preview.rejected.size() ==
                  preview.read);
    const Draw* previous = history.empty() ? nullptr : &history.newest();
    for (const Draw& draw : preview.newDraws) {
        for (std::size_t k = 0; k < 5; ++k) {
            HD_FUZZ_CHECK(draw.sorted[k] >= 1 && draw.sorted[k] <= 15);
            if (k > 0) HD_FUZZ_CHECK(draw.sorted[k - 1] < draw.sorted[k]);
        }
        HD_FUZZ_CHECK(draw.year >= kFirstDrawYear && draw.year <= kThisYear + 1);
        if (previous) HD_FUZZ_CHECK(Follows(*previous, draw));
        previous = &draw;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const History stored = GenerateHistory(30, 5, 2025);
    const std::string_view text = fuzz::Text(data, size);
    CheckPreview(ReadDrawFile(text, stored, kThisYear), stored);
    CheckPreview(ReadDrawFile(text, History{}, kThisYear), History{});
    return 0;
}
