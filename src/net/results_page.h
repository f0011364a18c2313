// The results site's yearly page: its address, and the draws read off its text. The page is
// taken as text: markup removed, then each period is looked for by its seven digits, the draw's
// numbers standing one character after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hd {

// Path and query of a year's page on the results site.
inline constexpr std::string_view kResultsPagePath = "/lotto/pc_zst/index";

// The address of a year's page. `site` is the site as the user set it: a host ("kj.example"),
// taken as https, or an address with its scheme and maybe a port ("http://127.0.0.1:8080");
// trailing "/" are dropped.
std::string ResultsPageUrl(std::string_view site, int year);

// The text with its markup tags removed: a tag is cut out wherever it occurs; an unmatched "<"
// drops the rest of the text.
std::string datacleardm(std::string_view text);

// What the period search reads: the page from the "c" of its first "cpdata" on (the whole page
// when there is none), tags removed, then tabs, line feeds and blanks removed.
std::string ResultsPageText(std::string_view page);

// A draw as it stands on the page: its period and the ten characters read as its numbers
// (unchecked; fewer where the text ends).
struct PageDraw {
    std::string period;   // "2026001"
    std::string numbers;  // "0105071114"
};

// Draws of `year` found from `firstSequence` on, one period after the other, until a period is
// missing or `limit` draws were found.
inline constexpr int kDrawsPerYearLimit = 365;
std::vector<PageDraw> FindPageDraws(std::string_view text, int year, int firstSequence,
                                    int limit = kDrawsPerYearLimit);

}  // namespace hd
