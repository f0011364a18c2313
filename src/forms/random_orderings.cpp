/*
 * Writing and reading of the random number orderings kept as text in the settings file. On the way
 * out, a seeded generator shuffles the numbers into strings and each is put under its own key in
 * one rewrite. On the way in, the strings are read by the same keys, folded, checked one by one
 * and moved into the run's context together with flags and warnings. A bad ordering costs a run
 * only the forms that use it, since the others are still passed on.
 */
#include "forms/random_orderings.h"

#include <chrono>
#include <vector>

#include "store/file_names.h"
#include "store/ini.h"
#include "tables/number_text.h"

namespace hd {
namespace {

// Draws without replacement: each pick is erased from the list, so no number can repeat and the
// loop ends after kMaxNumber picks.
std::string OneOrdering(std::mt19937_64& rng) {
    std::vector<int> left;
    for (int n = 1; n <= kMaxNumber; ++n) left.push_back(n);
    std::string text;
    text.reserve(45);
    while (!left.empty()) {
        // Both bounds are inclusive, hence size() - 1; the loop condition keeps that from wrapping
        // below zero on an empty list.
        std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
        const std::size_t r = pick(rng);
        text += TwoDigits(left[r]);
        text += ' ';
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
    }
    return text;
}

// Erases one blank per pass and searches again from the start, so longer runs shrink too: three
// blanks become two, then one.
std::string FoldDoubleSpaces(std::string text) {
    std::size_t at;
    while ((at = text.find("  ")) != std::string::npos) text.erase(at, 1);
    return text;
}

}  // namespace

RandomOrderings MakeRandomOrderings(std::mt19937_64& rng) {
    RandomOrderings orderings;
    for (auto& ordering : orderings) ordering = OneOrdering(rng);
    return orderings;
}

std::mt19937_64 SeededGenerator() {
    // The clock alone repeats between quick restarts; the device alone may be deterministic on
    // some platforms. Mixing both covers either weakness.
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // seed_seq keeps only 32 bits of each value, so the 64-bit tick count goes in as two halves.
    std::seed_seq seed{device(),
                       device(),
                       device(),
                       device(),
                       static_cast<unsigned>(ticks),
                       static_cast<unsigned>(ticks >> 32)};
    return std::mt19937_64(seed);
}

std::string RandomOrderingKey(int n) {
    return std::string(keys::kRandomOrderingPrefix) + std::to_string(n);
}

WriteResult WriteRandomOrderings(const std::filesystem::path& settingsFile) {
    std::mt19937_64 rng = SeededGenerator();
    const RandomOrderings orderings = MakeRandomOrderings(rng);
    return RewriteTextFile(settingsFile, [&](std::string text) {
        for (int n = 1; n <= kRandomOrderingCount; ++n) {
            text = IniTextWithKey(text, keys::kSettingsSection, RandomOrderingKey(n),
                                  orderings[static_cast<std::size_t>(n - 1)]);
        }
        return text;
    });
}

WriteResult 随机分组(const std::filesystem::path& settingsFile) {
    return WriteRandomOrderings(settingsFile);
}

RandomOrderings RandomOrderingsFromSettingsText(std::string_view settingsText) {
    RandomOrderings orderings;
    for (int n = 1; n <= kRandomOrderingCount; ++n) {
        orderings[static_cast<std::size_t>(n - 1)] = FoldDoubleSpaces(
            IniKeyFromText(settingsText, keys::kSettingsSection, RandomOrderingKey(n)));
    }
    return orderings;
}

RandomOrderings ReadRandomOrderings(const std::filesystem::path& settingsFile) {
    return RandomOrderingsFromSettingsText(ReadTextFile(settingsFile));
}

bool IsValidOrdering(std::string_view ordering) {
    // With the length fixed at a multiple of three, at + 2 below stays inside the text.
    if (ordering.size() != 3 * kMaxNumber) return false;
    unsigned seen = 0;
    for (std::size_t at = 0; at < ordering.size(); at += 3) {
        const char tens = ordering[at], ones = ordering[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9' || ordering[at + 2] != ' ')
            return false;
        const int n = (tens - '0') * 10 + (ones - '0');
        // The range test must come before the shift: a field such as "99" would otherwise shift by
        // more than the width of the mask. A second "01" finds bit 1 already set and fails.
        if (n < 1 || n > kMaxNumber || (seen & (1u << n))) return false;
        seen |= 1u << n;
    }
    return true;
}

RunOrderings CheckedRunOrderings(const RandomOrderings& stored) {
    RunOrderings run;
    for (int n = 1; n <= kRandomOrderingCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // An empty ordering passes without a flag or warning, so a missing key is not reported as
        // damage.
        if (stored[i].empty() || IsValidOrdering(stored[i])) {
            run.orderings[i] = stored[i];
            continue;
        }
        run.leftOut[i] = true;
        run.warnings.push_back("设置中的随机分组“" + RandomOrderingKey(n) +
                               "”无效（应为01到15这十五个号码各一次，每个号码后一个空格），"
                               "用它分组的形态本次未统计。");
    }
    return run;
}

RunOrderings ReadRunOrderings(const std::filesystem::path& settingsFile) {
    const FileRead read = ReadTextFileChecked(settingsFile);
    if (!read.unreadable()) return CheckedRunOrderings(RandomOrderingsFromSettingsText(read.text));
    RunOrderings run;
    // The orderings stay empty here as with a missing key; only these flags tell the two cases
    // apart.
    run.leftOut.fill(true);
    run.warnings.push_back("设置文件 " + settingsFile.string() + " 无法读取（" + read.error +
                           "），用随机分组的形态本次未统计。");
    return run;
}

void UseStoredOrderings(RunContext& context, const std::filesystem::path& settingsFile) {
    RunOrderings run = ReadRunOrderings(settingsFile);
    context.randomOrderings = std::move(run.orderings);
    context.orderingLeftOut = run.leftOut;
    // Appended, unlike the two assignments above, so warnings already in the context are kept.
    for (auto& warning : run.warnings) context.warnings.push_back(std::move(warning));
}

}  // namespace hd
