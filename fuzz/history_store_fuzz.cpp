// The history store as the loader meets it on disk. Every draw it accepts is a real draw;
// appending the next draw keeps every earlier one and reads back under its own period, and a
// refused append leaves the file as it was.
#include <bit>

#include "fuzz/fuzz_support.h"
#include "store/history.h"

namespace {

using namespace hd;

void CheckDraws(const History& history) {
    for (std::size_t i = 0; i < history.size(); ++i) {
        const Draw& draw = history[i];
        HD_FUZZ_CHECK(std::popcount(static_cast<unsigned>(draw.mask)) == 5);
        for (std::size_t k = 0; k < 5; ++k) {
            HD_FUZZ_CHECK(draw.sorted[k] >= 1 && draw.sorted[k] <= 15);
            if (k > 0) HD_FUZZ_CHECK(draw.sorted[k - 1] < draw.sorted[k]);
        }
    }
}

bool SameDraw(const Draw& a, const Draw& b) {
    return a.Period() == b.Period() && a.balls == b.balls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    CheckDraws(ParseHistoryBody(bytes).history);

    const auto store = fuzz::ScratchFile("hd15x5.dat", bytes);
    const HistoryLoad before = LoadHistoryStore(store);
    CheckDraws(before.history);
    if (before.unreadable) return 0;

    const std::string next = NextPeriodText(before.history);
    if (next.size() != 7) return 0;
    const int period = std::stoi(next);
    const Draw draw = Draw::Make(period / 1000, period % 1000, {3, 7, 1, 15, 9});
    if (draw.sequence == 0) return 0;
    if (!AppendDrawToStore(store, draw)) {
        HD_FUZZ_CHECK(ReadFileBytes(store) == std::string(bytes));
        return 0;
    }
    const HistoryLoad after = LoadHistoryStore(store);
    HD_FUZZ_CHECK(!after.unreadable);
    HD_FUZZ_CHECK(after.history.size() == before.history.size() + 1);
    for (std::size_t i = 0; i < before.history.size(); ++i) {
        HD_FUZZ_CHECK(SameDraw(after.history[i], before.history[i]));
    }
    HD_FUZZ_CHECK(SameDraw(after.history.newest(), draw));
    return 0;
}
