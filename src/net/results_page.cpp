#include "net/results_page.h"

#include <algorithm>
#include <cstdio>

namespace hd {
namespace {

std::string PeriodText(int year, int sequence) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%03d", year, sequence);
    return buffer;
}

}  // namespace

std::string ResultsPageUrl(std::string_view site, int year) {
    std::string address(site);
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.find("://") == std::string::npos) address = "https://" + address;
    return address + std::string(kResultsPagePath) +
           "?lottoType=hd15x5&actionType=hzzs&type=50&year=" + std::to_string(year) + "&dpc=1";
}

// One pass from left to right: every "<" starts a tag that ends at the next ">". Removing each
// distinct tag's copies one tag after the other would give the same text for any page with
// markup, but would take time in the number of distinct tags times the page's length.
std::string datacleardm(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t start = text.find('<'); start != std::string_view::npos;
         start = text.find('<', from)) {
        kept.append(text.substr(from, start - from));
        const std::size_t end = text.find('>', start);
        if (end == std::string_view::npos) return kept;  // an unmatched "<" ends the text
        from = end + 1;
    }
    kept.append(text.substr(from));
    return kept;
}

std::string ResultsPageText(std::string_view page) {
    const std::size_t mark = page.find("cpdata");
    if (mark != std::string_view::npos) page.remove_prefix(mark + 1);
    std::string text = datacleardm(page);
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != ' ') kept += c;
    }
    return kept;
}

std::vector<PageDraw> FindPageDraws(std::string_view text, int year, int firstSequence, int limit) {
    std::vector<PageDraw> found;
    for (int sequence = firstSequence; sequence <= 999 && static_cast<int>(found.size()) < limit;
         ++sequence) {
        const std::string period = PeriodText(year, sequence);
        const std::size_t at = text.find(period);
        if (at == std::string_view::npos) break;
        // One character after the period (a separator) is skipped.
        const std::size_t numbers = at + period.size() + 1;
        found.push_back({period, std::string(text.substr(std::min(numbers, text.size()), 10))});
    }
    return found;
}

}  // namespace hd
