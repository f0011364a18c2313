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
