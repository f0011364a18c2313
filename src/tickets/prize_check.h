// 投单兑奖: a slip checked against the draw of its period. Every line with all five numbers drawn
// is a first prize ("喜中1等奖"), every line with four pays 10 元 ("命中10元"); the view shows the
// slip with those notes and the drawn numbers highlighted. The slip file itself is never
// changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/history.h"
#include "tables/game.h"
#include "tickets/slip_list.h"

namespace hd {

inline constexpr std::string_view kFirstPrizeNote = "喜中1等奖";
inline constexpr std::string_view kFourHitNote = "命中10元";
inline constexpr std::int64_t kFourHitMoney = 10;

inline constexpr std::uint32_t kPrizeSectionColour = 0xC0C0C0;  // silver
inline constexpr std::uint32_t kDrawnNumberColour = 0x0000FF;   // red
inline constexpr std::uint32_t kFirstPrizeColour = 0xFF00FF;    // magenta
inline constexpr std::uint32_t kFourHitColour = 0xFF0000;       // blue

// The refusal while the view shows its hint rather than a slip.
inline constexpr std::string_view kPrizeNeedsSlip = "请在上面点击一份投注单，再在这里进行兑奖！";
// period + "期还没有开奖！"
std::string NotYetDrawnMessage(std::string_view period);

// The draw of a period, searched from the newest back; nullptr when it is not in the history.
const Draw* DrawOfPeriod(const History& history, std::string_view period);

struct PrizeCheck {
    SlipView view;  // the slip as shown, with its notes and colours
    int lines = 0;  // combination lines checked
    int firstPrizes = 0;
    int fourHits = 0;
    std::int64_t money = 0;  // 10 元 for each four-hit line
};
// The check of a slip file's text (as read: UTF-8, CR LF) against a draw. Only the combination
// section is scanned, line by line: the header (an optimised slip's "▲" lines among it) never
// counts.
PrizeCheck CheckPrizes(std::string_view fileText, NumberMask draw);

// The refusal for a slip without a single combination line: "投注单“…”中没有可兑奖的号码！"
std::string NothingToCheckMessage(std::string_view slipName);

// What the user is told, or nullopt when nothing was won.
std::optional<std::string> PrizeMessage(std::string_view slipName, const PrizeCheck& check);

// The combination section of the checked view, as the command-line tool prints it.
std::string_view CheckedSection(const PrizeCheck& check);

}  // namespace hd
