// A results page as the update reads it: markup removal leaves no tag opener behind, and the
// period search finds only the asked year's periods, one after the other from the first asked,
// never more than a year can have.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_support.h"
#include "net/results_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    FuzzedDataProvider input(data, size);
    const int year = input.ConsumeIntegralInRange(2000, 2030);
    const int first = input.ConsumeIntegralInRange(1, 400);
    const std::string page = input.ConsumeRemainingBytesAsString();

    HD_FUZZ_CHECK(datacleardm(page).find('<') == std::string::npos);
    const std::string text = ResultsPageText(page);
    HD_FUZZ_CHECK(text.find_first_of(" \t\n<") == std::string::npos);

    const auto draws = FindPageDraws(text, year, first);
    HD_FUZZ_CHECK(draws.size() <= static_cast<std::size_t>(kDrawsPerYearLimit));
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const int sequence = first + static_cast<int>(i);
        HD_FUZZ_CHECK(draws[i].period == std::to_string(year * 1000 + sequence));
        HD_FUZZ_CHECK(draws[i].numbers.size() <= 10);
    }
    return 0;
}
