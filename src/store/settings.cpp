/*
 * Turns the texts of one section of the settings file into typed values and back. Start and
 * shutdown form a pair: ReadStartSettings takes its keys from a single read and hands the
 * structured ones to the Parse functions, while WriteShutdownSettings builds the same formats with
 * the matching Text functions and stores them in one rewrite. A format change therefore has to be
 * made on both sides. ReadCommandSettings stands apart: it returns raw texts and reports an
 * unreadable file instead of falling back to defaults.
 */
#include "store/settings.h"

#include <vector>

#include "store/file_names.h"
#include "store/history.h"
#include "store/ini.h"
#include "tables/number_text.h"

namespace hd {
namespace {

// Keeps empty fields, so the count is always the number of bars plus one: "" gives one empty field
// and "5|" gives two. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitBars(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // Without a further bar the length is huge, and substr clips it to the end of the text.
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

}  // namespace

bool StoredCheck(std::string_view text) {
    const long long value = LeadingInteger(text);
    return value == 1 || value == 2;
}

std::optional<FramePosition> ParseFramePosition(std::string_view text) {
    const auto fields = SplitBars(text);
    if (fields.size() != 2) return std::nullopt;
    return FramePosition{LeadingInteger(fields[0]), LeadingInteger(fields[1])};
}

std::string FramePositionText(const FramePosition& position) {
    return std::to_string(position.left) + "|" + std::to_string(position.top);
}

// The fields are independent: "2|100" gives Maximized without a place, while "7|10|20|300|200"
// gives the place without a state. Fields after the fifth are ignored.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
    const auto fields = SplitBars(text);
    if (fields.size() < 2) return std::nullopt;
    WindowPlacement placement;
    if (fields.size() >= 5) {
        placement.rect = TwipRect{LeadingInteger(fields[1]), LeadingInteger(fields[2]),
                                  LeadingInteger(fields[3]), LeadingInteger(fields[4])};
    }
    const long long state = LeadingInteger(fields[0]);
    // The range is checked before the cast, so no value outside the named states reaches a switch
    // or comparison.
    if (state >= 0 && state <= 2) placement.state = static_cast<WindowShow>(state);
    return placement;
}

std::string WindowPlacementText(WindowShow state, const TwipRect& rect) {
    return std::to_string(static_cast<int>(state)) + "|" + std::to_string(rect.left) + "|" +
           std::to_string(rect.top) + "|" + std::to_string(rect.width) + "|" +
           std::to_string(rect.height);
}

BallPanelState ParseBallPanel(std::string_view hq, std::string_view hqz) {
    BallPanelState panel;
    for (int k = 0; k < kBallPositions; ++k) {
        BallState state = BallState::Drag;
        if (!hq.empty()) {
            // A short text is filled up with '1': "02" makes the first position Unselected, the
            // second Banker and the rest Drag.
            const char c = static_cast<std::size_t>(k) < hq.size() ? hq[k] : '1';
            state = c == '0'   ? BallState::Unselected
                    : c == '2' ? BallState::Banker
                               : BallState::Drag;
        }
        panel.states[k] = state;
        // Characters past the end of a short text read as empty, as the label would show.
        panel.numbers[k] = hqz.empty() ? TwoDigits(k + 1) : std::string(CharSubstr(hqz, 2 * k, 2));
    }
    return panel;
}

std::string BallStatesText(const BallPanelState& panel) {
    std::string text;
    for (BallState s : panel.states) {
        text += s == BallState::Unselected ? '0' : s == BallState::Banker ? '2' : '1';
    }
    return text;
}

// No separator is written, and ParseBallPanel cuts two characters per position, so each entry
// before the last non-empty one must be exactly two characters long or later numbers shift.
std::string BallNumbersText(const BallPanelState& panel) {
    std::string text;
    for (const auto& n : panel.numbers) text += n;
    return text;
}

// A missing and an unreadable file both arrive here as empty text, so the start goes on with
// defaults either way.
StartSettings ReadStartSettings(const std::filesystem::path& settingsFile) {
    // One read of the file; every key then comes from the same text.
    const std::string text = ReadTextFile(settingsFile);
    const auto key = [&](std::string_view name) {
        return IniKeyFromText(text, keys::kSettingsSection, name);
    };
    StartSettings s;
    s.sortCaption = key(keys::kBallSortCaption);
    s.showBallPanel = StoredCheck(key(keys::kShowBallPanel));
    s.tooltipsOff = StoredCheck(key(keys::kTooltipsOff));
    s.soundOff = StoredCheck(key(keys::kSoundOff));
    s.omissionWindow = key(keys::kOmissionWindow);
    if (s.omissionWindow.empty()) s.omissionWindow.push_back('1');
    s.parameterFrame = ParseFramePosition(key(keys::kParameterFrame));
    s.ballFrame = ParseFramePosition(key(keys::kBallFrame));
    s.chartFrame = ParseFramePosition(key(keys::kChartFrame));
    s.formListIndex = LeadingInteger(key(keys::kFormListIndex));
    s.window = ParseWindowPlacement(key(keys::kWindow));
    s.ballPanel = ParseBallPanel(key(keys::kBallStates), key(keys::kBallNumbers));
    // Only the first ordering is looked up, and one stored with an empty value counts as absent.
    s.hasRandomOrderings = !key(std::string(keys::kRandomOrderingPrefix) + "1").empty();
    s.chartHost = key(kChartHostKey);
    return s;
}

WriteResult WriteShutdownSettings(const std::filesystem::path& settingsFile,
                                  const ShutdownSettings& s) {
    const auto check = [](bool ticked) { return std::string(ticked ? "1" : "0"); };
    const std::pair<std::string_view, std::string> values[] = {
        {keys::kBallStates, BallStatesText(s.ballPanel)},
        {keys::kTooltipsOff, check(s.tooltipsOff)},
        {keys::kSoundOff, check(s.soundOff)},
        {keys::kBallNumbers, BallNumbersText(s.ballPanel)},
        {keys::kBallSortCaption, s.sortCaption},
        {keys::kFormListIndex, std::to_string(s.formListIndex)},
        {keys::kShowBallPanel, check(s.showBallPanel)},
        {keys::kOmissionWindow, s.omissionWindow},
        {keys::kParameterFrame, FramePositionText(s.parameterFrame)},
        {keys::kBallFrame, FramePositionText(s.ballFrame)},
        {keys::kChartFrame, FramePositionText(s.chartFrame)},
    };
    // The callback works on the file's current text, and an unreadable file ends the write before
    // the callback runs.
    return RewriteTextFile(settingsFile, [&](std::string text) {
        // Each pass edits the text returned by the one before, so all the changes add up to a
        // single write.
        for (const auto& [name, value] : values) {
            text = IniTextWithKey(text, keys::kSettingsSection, name, value);
        }
        // Without a window text the placement stored earlier is left alone.
        if (s.window) text = IniTextWithKey(text, keys::kSettingsSection, keys::kWindow, *s.window);
        return text;
    });
}

CommandSettings ReadCommandSettings(const std::filesystem::path& settingsFile) {
    CommandSettings settings;
    const FileRead read = ReadTextFileChecked(settingsFile);
    // All texts stay empty on this path, so callers must look at `unreadable` before taking an
    // empty text for an unset key. A missing file does not stop here and is searched as empty
    // text.
    if (read.unreadable()) {
        settings.unreadable = UnreadableFileMessage(settingsFile, read.error);
        return settings;
    }
    const auto key = [&](std::string_view name) {
        return IniKeyFromText(read.text, keys::kSettingsSection, name);
    };
    settings.resultsHost = key(kResultsHostKey);
    settings.siteAddress = key(kSiteAddressKey);
    settings.resultsPage = key(keys::kResultsPage);
    settings.chartHost = key(kChartHostKey);
    settings.wheelSeconds = key(kWheelSecondsKey);
    settings.backtestDraws = key(kBacktestStepsKey);
    settings.omissionWindow = key(keys::kOmissionWindow);
    return settings;
}

}  // namespace hd
