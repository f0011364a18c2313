// The draw history: the store file (section "h", one key per year holding ten digits per draw),
// its loader, and the in-memory History that every consumer reads, oldest draw first.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/refusal.h"
#include "store/text_codec.h"
#include "tables/game.h"

namespace hd {

// One draw as the store and the grid show it.
struct DrawRecord {
    std::string period;                  // seven digits: year and sequence within the year
    std::array<std::string, 5> numbers;  // "01".."15" in the order stored
};

// One draw with its derived forms, computed once at load.
struct Draw {
    int year = 0;
    int sequence = 0;                      // 1-based within the year
    std::array<std::uint8_t, 5> balls{};   // as stored
    std::array<std::uint8_t, 5> sorted{};  // ascending
    std::uint16_t mask = 0;                // bit n-1 set for number n

    int Period() const { return year * 1000 + sequence; }
    std::string PeriodText() const;  // "2026001"
    std::string NumberText() const;  // "01 05 07 11 14", stored order
    std::string ComboLine() const;   // sorted numbers, each followed by one blank (15 chars)
    DrawRecord Record() const;

    // A draw from five numbers (1..15, distinct); sorted and mask are derived.
    static Draw Make(int year, int sequence, const std::array<std::uint8_t, 5>& balls);
};

struct History {
    std::vector<Draw> draws;  // oldest first

    std::size_t size() const { return draws.size(); }
    bool empty() const { return draws.empty(); }
    const Draw& operator[](std::size_t i) const { return draws[i]; }
    const Draw& newest() const { return draws.back(); }
};

// What the loader found, with a line per part of the store it had to skip.
struct HistoryLoad {
    History history;
    std::vector<std::string> problems;
    // Set when the store exists but cannot be read: the history is then unknown, not empty.
    std::optional<std::string> unreadable;
};

// Parses the body of section "h" (lines "YYYY=digits" joined by CR LF). Draw k of a year is its
// k-th group of ten digits; extra digits are ignored. A malformed draw (not 01..15, a repeat)
// ends its year there; the draws before it are kept and the rest is reported.
HistoryLoad ParseHistoryBody(std::string_view body);
HistoryLoad LoadHistoryStore(const std::filesystem::path& storePath);
std::string UnreadableStoreMessage(const std::filesystem::path& storePath, std::string_view reason);

// The period that follows the newest draw, as the store would number it: newest + 1
// ("2026041" -> "2026042"); "" for an empty history.
std::string NextPeriodText(const History& history);

// Manual entry of one draw: "2026042 07 01 12 03 09", with or without a blank after the last
// number (22 or 23 characters). Its period follows the newest draw (or starts a later year with
// 001) and its year is plausible (see PlausibleYears) for `currentYear`, the year of today's date.
struct ManualEntry {
    enum class Outcome { Cancelled, Refused, Accepted };
    Outcome outcome = Outcome::Cancelled;
    std::string message;  // why it was refused
    Draw draw;            // the accepted draw, numbers ascending
};
ManualEntry CheckManualEntry(std::string_view answer, const History& history, int currentYear);

// What the manual entry says of numbers, also said of the numbers of an imported line.
inline constexpr std::string_view kNumberRangeFault = "号码必须是01到15之间的两位数字。";
inline constexpr std::string_view kRepeatedNumberFault = "五个号码不能重复。";
inline constexpr std::string_view kNothingChanged = "未作任何改动。";
// Why a draw of this period cannot follow the history's newest draw ("期号不对：应为…"), or
// nullopt when it can: the next sequence of the newest year, or the first of a later year.
std::optional<Refusal> PeriodRefusal(const History& history, int year, int sequence);

// Why a draw may not be appended to a year whose stored digits are these: a malformed or
// incomplete draw would hide everything after it from the loader.
std::optional<Refusal> AppendBlocker(std::string_view year, std::string_view digits);

// What an append makes of leading draws that the store already holds: another program (a second
// window, hd15x5-cli) may have stored them since this one last read the store.
enum class AlreadyStored {
    Refuse,  // a typed draw: its period is no longer the next one
    Skip     // an update or import: draws stored with the very same numbers are passed over
};

// Appends draws of one year, in order, to the store as it is on disk now, in one atomic rewrite
// (a new year adds a key). The first draw not yet stored must follow the store's newest draw; a
// draw stored meanwhile with other numbers is refused. A failed write leaves the store as it was
// and is reported; so is a store that cannot be read or a year that ends in a malformed draw
// (nothing is written then). The caller holds the data folder's lock.
WriteResult AppendDrawsToStore(const std::filesystem::path& storePath, std::span<const Draw> draws,
                               AlreadyStored stored = AlreadyStored::Refuse);
WriteResult AppendDrawToStore(const std::filesystem::path& storePath, const Draw& draw);

}  // namespace hd
