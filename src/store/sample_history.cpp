#include "store/sample_history.h"

#include <algorithm>
#include <random>

#include "store/file_names.h"
#include "tables/number_text.h"

namespace hd {

History GenerateHistory(std::size_t count, std::uint64_t seed, int firstYear) {
    constexpr int kDrawsPerYear = 84;
    std::mt19937_64 rng(seed);
    History history;
    history.draws.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Five distinct numbers by a partial Fisher-Yates shuffle of 1..15.
        std::array<std::uint8_t, kMaxNumber> pool{};
        for (int n = 0; n < kMaxNumber; ++n) pool[n] = static_cast<std::uint8_t>(n + 1);
        std::array<std::uint8_t, kBallsPerDraw> balls{};
        for (int j = 0; j < kBallsPerDraw; ++j) {
            std::uniform_int_distribution<int> pick(j, kMaxNumber - 1);
            std::swap(pool[j], pool[pick(rng)]);
            balls[j] = pool[j];
        }
        std::sort(balls.begin(), balls.end());
        const int year = firstYear + static_cast<int>(i / kDrawsPerYear);
        const int sequence = static_cast<int>(i % kDrawsPerYear) + 1;
        history.draws.push_back(Draw::Make(year, sequence, balls));
    }
    return history;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

History SampleHistory(std::size_t count, std::uint64_t seed, CalendarDay today) {
    History history = GenerateHistory(count, seed);
    // Years are filled from the newest draw back: this year up to today, every earlier year
    // one draw a day, the first year with what is left. A year's draws are numbered from 001,
    // as the store numbers them by their place in the year.
    std::size_t end = history.size();  // draws [0, end) are still to be placed
    int year = today.year;
    std::size_t days = static_cast<std::size_t>(today.dayOfYear);
    while (end > 0) {
        const std::size_t first = end - std::min(end, days);
        for (std::size_t i = first; i < end; ++i) {
            const int sequence = static_cast<int>(i - first) + 1;
            history.draws[i] = Draw::Make(year, sequence, history.draws[i].balls);
        }
        end = first;
        --year;
        days = IsLeapYear(year) ? 366 : 365;
    }
    return history;
}

std::string HistoryStoreText(const History& history) {
    std::string text = "[";
    text += keys::kHistorySection;
    text += "]\r\n";
    int year = -1;
    for (const Draw& d : history.draws) {
        if (d.year != year) {
            if (year != -1) text += "\r\n";
            year = d.year;
            text += std::to_string(year) + "=";
        }
        for (auto b : d.balls) text += TwoDigits(b);
    }
    text += "\r\n";
    return text;
}

WriteResult WriteHistoryStore(const std::filesystem::path& storePath, const History& history) {
    return WriteTextFile(storePath, HistoryStoreText(history));
}

}  // namespace hd
