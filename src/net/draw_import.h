// Draw files a user imports and exports: text or CSV, one draw a line, a period of seven digits
// and five numbers, separated by blanks, commas, semicolons or tabs. A first line without a
// period (a header) is skipped. Export writes the whole history as CSV with a header line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/history.h"

namespace hd {

struct RejectedLine {
    std::size_t lineNumber = 0;  // 1-based
    std::string text;
    std::string reason;
};

// Why the hand-entry check refused a draw found in a file or on a page, without the entry's
// "nothing changed" (the caller says what happens instead).
std::string RefusalReason(const ManualEntry& entry);

// What an import would do, before anything is stored.
struct ImportPreview {
    std::size_t read = 0;           // lines that hold a draw
    std::size_t alreadyStored = 0;  // draws the history holds already, with the same numbers
    std::vector<Draw>
        newDraws;  // oldest first, numbers ascending, each checked like a hand-typed one
    std::vector<RejectedLine> rejected;
};

// Reads a file's text (UTF-8) against the history. Each line is judged on its own and every
// fault of it is listed: a period that is not seven digits or whose year is not plausible for
// `currentYear` (see PlausibleYears), a count of numbers other than five, a number that is not
// 01..15, a repeated number. Draws may come in any order; they are taken oldest first, the
// first good line of a period, and a later line of a period already taken is rejected. A new
// draw must follow the newest stored one (its next period, or 001 of a later year), like a
// hand-typed one; a line that does not is rejected with its reason, and so is every later draw
// of that year, which would leave a gap.
ImportPreview ReadDrawFile(std::string_view text, const History& history, int currentYear);

// The preview as the user reads it before confirming.
std::string ImportPreviewText(const ImportPreview& preview);

// The history as CSV: "期号,号码1,…,号码5", then one line per draw, oldest first, numbers as
// stored; CR LF line ends.
std::string DrawFileText(const History& history);

}  // namespace hd
