#include "store/view_state.h"

namespace hd {
namespace {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + separator.size();
    }
}

std::string Join(const auto& fields, std::string_view separator) {
    std::string text;
    bool first = true;
    for (const auto& field : fields) {
        if (!first) text += separator;
        text += field;
        first = false;
    }
    return text;
}

}  // namespace

ViewState EmptyViewState() {
    ViewState state;
    state.cutoffText = kNoCutoffText;
    state.formText = kNoFormText;
    state.rows.push_back(SavedGridRow{});
    return state;
}

std::optional<ViewState> ParseViewState(std::string_view text) {
    std::vector<std::string> pieces = Split(text, "\r\n");
    if (pieces.size() < 4) return std::nullopt;
    // The piece after the final CR LF is no row.
    if (text.ends_with("\r\n")) pieces.pop_back();

    ViewState state;
    state.cutoffText = pieces[0];
    state.formText = pieces[1];
    if (!pieces[2].empty()) state.slipNames = Split(pieces[2], "|");
    for (std::size_t i = 3; i < pieces.size(); ++i) {
        const auto fields = Split(pieces[i], "|");
        SavedGridRow row;
        for (std::size_t f = 0; f < row.size() && f < fields.size(); ++f) row[f] = fields[f];
        state.rows.push_back(std::move(row));
    }
    // The grid always keeps one row, blank when nothing was saved in it.
    if (state.rows.empty()) state.rows.push_back(SavedGridRow{});
    return state;
}

std::string ViewStateText(const ViewState& state) {
    std::string text =
        state.cutoffText + "\r\n" + state.formText + "\r\n" + Join(state.slipNames, "|") + "\r\n";
    for (const auto& row : state.rows) text += Join(row, "|") + "\r\n";
    return text;
}

ViewState LoadViewState(const std::filesystem::path& path) {
    auto state = ParseViewState(ReadTextFile(path));
    return state ? std::move(*state) : EmptyViewState();
}

WriteResult SaveViewState(const std::filesystem::path& path, const ViewState& state) {
    // A file that is there but could not be read may hold rows the user kept: not replaced.
    return RewriteTextFile(path, [&](const std::string&) { return ViewStateText(state); });
}

}  // namespace hd
