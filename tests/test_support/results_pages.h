// Yearly results pages as the results site shows them, built from draws, and a loopback site
// that serves them by the "year=" of the request.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/history.h"
#include "store/sample_history.h"
#include "test_support/loopback_server.h"

namespace hd::testing_support {

// Draws `first`..`last` of a year, numbers from a generated history.
inline std::vector<Draw> YearDraws(int year, int first, int last, std::uint64_t seed = 7) {
    const History source = GenerateHistory(static_cast<std::size_t>(last), seed);
    std::vector<Draw> draws;
    for (int sequence = first; sequence <= last; ++sequence) {
        draws.push_back(Draw::Make(year, sequence, source.draws[sequence - 1].sorted));
    }
    return draws;
}

// A page: some markup and a period before the "cpdata" mark (which the reader skips), then
// one table row per draw: the period, one separator, the numbers in cells of their own.
inline std::string ResultsPageHtml(const std::vector<Draw>& draws, std::string separator = "|") {
    std::string page =
        "<html><head><title>2099001 开奖</title></head>\n<body><div class=\"cpdata\">\n"
        "<table>\n";
    for (const Draw& draw : draws) {
        page += "<tr><td class=\"qh\">" + draw.PeriodText() + "</td>" + separator;
        for (auto ball : draw.balls) {
            page += "<td>" + std::string(ball < 10 ? "0" : "") + std::to_string(ball) + "</td>";
        }
        page += "</tr>\n";
    }
    return page + "</table></div></body></html>\n";
}

// A results site on 127.0.0.1: the page of each year set here, 404 for the others.
class ResultsSite {
  public:
    ResultsSite() {
        server_.SetHandler([this](const LoopbackRequest& request) -> std::optional<CannedResponse> {
            const auto at = request.target.find("year=");
            if (at == std::string::npos) return std::nullopt;
            std::lock_guard lock(mutex_);
            const auto found = pages_.find(request.target.substr(at + 5, 4));
            if (found == pages_.end()) return std::nullopt;
            return found->second;
        });
    }
    void SetYear(int year, CannedResponse page) {
        std::lock_guard lock(mutex_);
        pages_[std::to_string(year)] = std::move(page);
    }
    void SetYear(int year, const std::vector<Draw>& draws) {
        SetYear(year, CannedResponse::Page(ResultsPageHtml(draws)));
    }
    std::string Site() const { return server_.Origin(); }
    LoopbackServer& server() { return server_; }

  private:
    std::mutex mutex_;
    std::map<std::string, CannedResponse> pages_;
    LoopbackServer server_;
};

}  // namespace hd::testing_support
