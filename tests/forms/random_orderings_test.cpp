/*
 * Checks the ten random orderings of the numbers 01 to 15 from creation to use. Orderings are made
 * from a generator, written to and read back from a settings file, then validated before a run
 * uses them. A shared helper checks the text layout of fresh and stored orderings alike. The
 * failure cases check that a bad ordering or an unreadable file is reported and left as it was.
 */
#include "forms/random_orderings.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

#include "store/ini.h"
#include "store/text_codec.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

void ExpectOrderingLayout(const std::string& ordering) {
    // Fifteen fields of two digits and a blank make 45 bytes. The fatal check leaves this helper
    // before the indexing below can run past the end, but the calling test goes on.
    ASSERT_EQ(ordering.size(), 45u) << ordering;
    std::set<std::string> numbers;
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(ordering[3 * i + 2], ' ') << ordering;
        // The set drops repeats, so fifteen fields can equal the fifteen expected numbers only if
        // each occurs exactly once.
        numbers.insert(ordering.substr(3 * i, 2));
    }
    std::set<std::string> expected;
    for (int n = 1; n <= 15; ++n) {
        std::string number(n < 10 ? "0" : "");
        number += std::to_string(n);
        expected.insert(number);
    }
    EXPECT_EQ(numbers, expected) << ordering;
}

TEST(RandomOrderings, EveryOrderingHoldsEachNumberOnceInItsField) {
    std::mt19937_64 rng(7);
    const RandomOrderings orderings = MakeRandomOrderings(rng);
    for (const std::string& ordering : orderings) ExpectOrderingLayout(ordering);
    EXPECT_NE(orderings[0], orderings[1]);
}

TEST(RandomOrderings, EveryNumberIsEquallyLikelyInEverySlot) {
    // 1500 draws of ten orderings: 1000 expected per (slot, number); a biased choice (never the
    // last remaining number, or a favoured first one) falls far outside this band.
    std::mt19937_64 rng(2024);
    // The second dimension is 16 so that a number indexes its own counter; column 0 stays unused.
    std::array<std::array<int, 16>, 15> seen{};
    for (int round = 0; round < 1500; ++round) {
        for (const std::string& ordering : MakeRandomOrderings(rng)) {
            for (std::size_t slot = 0; slot < 15; ++slot) {
                // std::stoi reads base 10 by default, so "08" gives 8 and is not taken as octal.
                ++seen[slot][static_cast<std::size_t>(std::stoi(ordering.substr(3 * slot, 2)))];
            }
        }
    }
    for (std::size_t slot = 0; slot < 15; ++slot) {
        for (std::size_t n = 1; n <= 15; ++n) {
            // With 15000 orderings and a chance of 1/15, the standard deviation is about 31, so
            // the band of 150 either way is nearly five deviations wide. The fixed seed keeps the
            // generator's sequence the same on each run.
            EXPECT_GT(seen[slot][n], 850) << "slot " << slot << " number " << n;
            EXPECT_LT(seen[slot][n], 1150) << "slot " << slot << " number " << n;
        }
    }
}

TEST(RandomOrderings, WritingKeepsOtherKeysAndStoresTenFreshOrderings) {
    const testing_support::ScratchFolder dir("hd_orderings");
    const fs::path settings = dir / "sz.ini";
    // The old 随1 sits between unrelated keys, so the write has to replace it while keeping t3 in
    // the same section and y in another.
    ASSERT_TRUE(WriteTextFile(settings, "[s]\r\nt3=4\r\n随1=old\r\n[x]\r\ny=1\r\n"));

    ASSERT_TRUE(随机分组(settings));
    // Read before the second write, which replaces these orderings in the same file.
    const RandomOrderings first = ReadRandomOrderings(settings);
    for (const std::string& ordering : first) ExpectOrderingLayout(ordering);
    EXPECT_EQ(ReadIniKey("s", "t3", settings), "4");
    EXPECT_EQ(ReadIniKey("x", "y", settings), "1");

    ASSERT_TRUE(WriteRandomOrderings(settings));
    EXPECT_NE(ReadRandomOrderings(settings), first) << "a second regrouping repeats the first";
}

TEST(RandomOrderings, AFailedWriteIsReportedAndChangesNothing) {
    const testing_support::ScratchFolder dir("hd_orderings");
    // The parent folder is never created, so the write has nowhere to put the file.
    const fs::path missingFolder = dir / "absent" / "sz.ini";
    const WriteResult result = WriteRandomOrderings(missingFolder);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_FALSE(fs::exists(missingFolder));
}

TEST(RandomOrderings, StoredTextsAreReadWithDoubleSpacesFolded) {
    const std::string text = "[s]\r\n随1=01  02 03 \r\n随10=15 14 \r\n";
    const RandomOrderings orderings = RandomOrderingsFromSettingsText(text);
    // Key 随N lands at index N - 1, so 随10 is read at index 9. Reading does not validate: three
    // numbers come back as they are, with the trailing blank kept.
    EXPECT_EQ(orderings[0], "01 02 03 ");
    EXPECT_EQ(orderings[9], "15 14 ");
    EXPECT_EQ(orderings[1], "");
}

TEST(RandomOrderings, OnlyFifteenDistinctNumbersWithBlanksAreUsable) {
    const std::string good = "15 02 03 04 05 06 07 08 09 10 11 12 13 14 01 ";
    EXPECT_TRUE(IsValidOrdering(good));
    // The repeat and out-of-range cases keep the right length and separators, so a check of the
    // layout alone would accept them.
    const char* bad[] = {
        "15 02 03 04 05 06 07 08 09 10 11 12 13 14 ",      // fourteen numbers
        "15 02 03 04 05 06 07 08 09 10 11 12 13 14 14 ",   // a repeat
        "16 02 03 04 05 06 07 08 09 10 11 12 13 14 01 ",   // out of range
        "00 02 03 04 05 06 07 08 09 10 11 12 13 14 01 ",   // out of range
        "15 02 03 04 05 06 07 08 09 10 11 12 13 14 01",    // no last blank
        "15,02 03 04 05 06 07 08 09 10 11 12 13 14 01 ",   // another separator
        "１5 02 03 04 05 06 07 08 09 10 11 12 13 14 01 ",  // a wide digit: bytes, not characters
    };
    for (const char* ordering : bad) EXPECT_FALSE(IsValidOrdering(ordering)) << ordering;
}

TEST(RandomOrderings, AnInvalidOrderingIsLeftOutByNameAndNotRewritten) {
    RandomOrderings stored;
    stored.fill("15 02 03 04 05 06 07 08 09 10 11 12 13 14 01 ");
    // Index 2 belongs to 随3, the name the warning must contain. Only this entry is blanked and
    // flagged; its neighbours pass through unchanged.
    stored[2] = "15 02 03 04 05 06 07 08 09 10 11 12 13 14 十 ";
    stored[5] = "";  // missing: its forms see empty groups, as before
    const RunOrderings run = CheckedRunOrderings(stored);
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(run.leftOut[i], i == 2) << i;
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_NE(run.warnings[0].find("“随3”"), std::string::npos) << run.warnings[0];
    EXPECT_EQ(run.orderings[2], "");
    EXPECT_EQ(run.orderings[0], stored[0]);

    // A settings file that cannot be read leaves every random ordering out, and is never
    // rewritten with new ones.
    const testing_support::ScratchFolder dir("hd_orderings");
    const fs::path settings = dir / "sz.ini";
    // A folder at the settings path exists but cannot be read as a file, which differs from a
    // settings file that is merely absent.
    fs::create_directory(settings);
    const RunOrderings unreadable = ReadRunOrderings(settings);
    EXPECT_EQ(unreadable.leftOut, (std::array<bool, kRandomOrderingCount>{
                                      true, true, true, true, true, true, true, true, true, true}));
    ASSERT_EQ(unreadable.warnings.size(), 1u);
    const WriteResult refused = WriteRandomOrderings(settings);
    EXPECT_NE(refused.error.find("无法读取"), std::string::npos) << refused.error;
    // The folder still being there shows that the refused write did not replace it with a new
    // file.
    EXPECT_TRUE(fs::is_directory(settings));
}

}  // namespace
}  // namespace hd
