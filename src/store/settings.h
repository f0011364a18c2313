// The settings the main window restores at start and saves at shutdown (section "s" of the
// settings file), with the parsing rules of their stored texts.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/file_names.h"
#include "store/text_codec.h"
#include "tables/game.h"

namespace hd {

inline constexpr std::string_view kSortByTemperature = "按温度排序";
inline constexpr std::string_view kSortByValue = "按球值排序";

inline constexpr std::string_view kChartPagePath = "/plot/sh15x5-hmfb.html";

// A frame's saved place in twips: "left|top".
struct FramePosition {
    long long left = 0;
    long long top = 0;
    bool operator==(const FramePosition&) const = default;
};
// Exactly two "|" fields give a place; anything else leaves the frame where it is.
std::optional<FramePosition> ParseFramePosition(std::string_view text);
std::string FramePositionText(const FramePosition& position);

// Window states as stored: 0 normal, 1 minimized, 2 maximized.
enum class WindowShow { Normal = 0, Minimized = 1, Maximized = 2 };

struct TwipRect {
    long long left = 0;
    long long top = 0;
    long long width = 0;
    long long height = 0;
    bool operator==(const TwipRect&) const = default;
};

// "state|left|top|width|height". Two to four fields restore the state only; five restore the
// place too. A state other than 0, 1 or 2 is ignored.
struct WindowPlacement {
    std::optional<WindowShow> state;
    std::optional<TwipRect> rect;
};
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text);
std::string WindowPlacementText(WindowShow state, const TwipRect& rect);

// ---- ball panel ----
enum class BallState { Unselected, Drag, Banker };
inline constexpr int kBallPositions = kMaxNumber;

struct BallPanelState {
    std::array<BallState, kBallPositions> states{};   // per position
    std::array<std::string, kBallPositions> numbers;  // "01".."15" per position
};
// From the stored "hq" and "hqz"; an empty text gives all Drag, and numbers 01..15 in order.
BallPanelState ParseBallPanel(std::string_view hq, std::string_view hqz);
std::string BallStatesText(const BallPanelState& panel);   // "hq": 15 × "0"/"1"/"2"
std::string BallNumbersText(const BallPanelState& panel);  // "hqz": 30 characters

// ---- what commands read when they run ----
// The keys of section "s" that commands read, taken from the file as it is when the command runs
// (the user may edit them while the window is open). Texts as stored: each command parses its
// own and says what is wrong with it.
struct CommandSettings {
    // Set when the file exists but cannot be read: a command that needs a setting refuses then,
    // rather than take a missing setting for an empty one.
    std::optional<std::string> unreadable;
    std::string resultsHost;     // "kj"
    std::string siteAddress;     // "wz"
    std::string resultsPage;     // "kjwy"
    std::string chartHost;       // "fbt"
    std::string wheelSeconds;    // "xzsj"
    std::string backtestDraws;   // "hcqs"
    std::string omissionWindow;  // "t3"
};
CommandSettings ReadCommandSettings(const std::filesystem::path& settingsFile);

// ---- start and shutdown ----
// What the start sequence restores, read once from the settings file.
struct StartSettings {
    std::string sortCaption;                      // "c5"; empty keeps the design caption
    bool showBallPanel = false;                   // "c1"
    bool tooltipsOff = false;                     // "c3"
    bool soundOff = false;                        // "ch4"
    std::string omissionWindow;                   // "t3"; "1" when empty
    std::optional<FramePosition> parameterFrame;  // "cs"
    std::optional<FramePosition> ballFrame;       // "f3"
    std::optional<FramePosition> chartFrame;      // "zst"
    long long formListIndex = 0;                  // "xm"; −1 selects nothing
    std::optional<WindowPlacement> window;        // "w"
    BallPanelState ballPanel;                     // "hq", "hqz"
    bool hasRandomOrderings = false;              // "随1" present
    std::string chartHost;
};
StartSettings ReadStartSettings(const std::filesystem::path& settingsFile);

// What the shutdown sequence stores.
struct ShutdownSettings {
    BallPanelState ballPanel;
    bool tooltipsOff = false;
    bool soundOff = false;
    std::string sortCaption;
    long long formListIndex = -1;
    bool showBallPanel = false;
    std::string omissionWindow;
    FramePosition parameterFrame;
    FramePosition ballFrame;
    FramePosition chartFrame;
    std::optional<std::string> window;  // not written while the window is minimized
};
// The keys in their fixed order ("hq", "c3", "ch4", "hqz", "c5", "xm", "c1", "t3", "cs", "f3",
// "zst", then "w"), written in one atomic rewrite so a failure leaves the old file whole.
WriteResult WriteShutdownSettings(const std::filesystem::path& settingsFile,
                                  const ShutdownSettings& settings);

// Check-box values as stored: "0" or "1"; a stored 1 or 2 (greyed) reads as ticked.
bool StoredCheck(std::string_view text);

}  // namespace hd
