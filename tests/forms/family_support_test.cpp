#include "forms/family_support.h"

#include <gtest/gtest.h>

#include <random>

#include "stats/item_scan.h"

namespace hd {
namespace {

// A carrier's own occurrence walk must list exactly the draws its single test accepts, for
// any stretch of draws (the first scanned draw and shorter histories move its ends).
TEST(ItemScanTest, OccurrenceWalkOfNumberSetsAgreesWithTheirTest) {
    std::mt19937 random(11);
    auto draws = std::make_shared<std::vector<NumberMask>>();
    for (int t = 0; t < 300; ++t) draws->push_back(static_cast<NumberMask>(random() & 0x7FFF));
    const auto sets = std::make_shared<const std::vector<NumberMask>>(
        std::vector<NumberMask>{0x001F, 0x7C00, 0x0421, 0x7FFF, 0x0000});
    struct Range {
        int lo, hi;
    };
    for (const auto [lo, hi] : {Range{0, 0}, Range{1, 2}, Range{2, 4}, Range{5, 5}}) {
        Form walked;
        walked.itemCount = sets->size();
        walked.carrier = HitRangeCarrier(draws, sets, lo, hi);
        ASSERT_TRUE(walked.carrier.occurrencesOf);
        Form tested = walked;
        tested.carrier.occurrencesOf = nullptr;
        for (std::size_t first : {0u, 1u, 299u, 300u}) {
            walked.rules.firstScannedDraw = tested.rules.firstScannedDraw = first;
            for (std::size_t drawCount : {0u, 1u, 150u, 300u}) {
                for (std::size_t item = 0; item < sets->size(); ++item) {
                    EXPECT_EQ(OccurrencesOf(walked, item, drawCount),
                              OccurrencesOf(tested, item, drawCount))
                        << lo << "-" << hi << " item " << item << " draws " << first << ".."
                        << drawCount;
                }
            }
        }
    }
    // Appending keeps what the buffer held.
    Form walked;
    walked.carrier = HitRangeCarrier(draws, sets, 0, 5);
    walked.itemCount = 1;
    std::vector<std::uint32_t> buffer = {7};
    AppendOccurrences(walked, 0, 3, buffer);
    EXPECT_EQ(buffer, (std::vector<std::uint32_t>{7, 0, 1, 2}));
}

}  // namespace
}  // namespace hd
