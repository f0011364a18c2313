// The settings file as the start reads it: frame places, the window's placement, the ball
// panel and the ten 随N orderings. What is read writes back as the same text, and a run only
// ever uses orderings that are real orderings.
#include "forms/random_orderings.h"
#include "fuzz/fuzz_support.h"
#include "store/ini.h"
#include "store/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace hd;
    const std::string_view text = fuzz::Text(data, size);

    if (const auto place = ParseFramePosition(text)) {
        HD_FUZZ_CHECK(ParseFramePosition(FramePositionText(*place)) == place);
    }
    if (const auto placement = ParseWindowPlacement(text); placement && placement->rect) {
        const auto state = placement->state.value_or(WindowShow::Normal);
        const auto again = ParseWindowPlacement(WindowPlacementText(state, *placement->rect));
        HD_FUZZ_CHECK(again && again->rect == placement->rect);
    }
    const std::size_t half = text.size() / 2;
    const BallPanelState panel = ParseBallPanel(text.substr(0, half), text.substr(half));
    const BallPanelState again = ParseBallPanel(BallStatesText(panel), BallNumbersText(panel));
    HD_FUZZ_CHECK(again.states == panel.states && again.numbers == panel.numbers);

    const RunOrderings run = CheckedRunOrderings(RandomOrderingsFromSettingsText(text));
    for (int i = 0; i < kRandomOrderingCount; ++i) {
        const auto& ordering = run.orderings[static_cast<std::size_t>(i)];
        HD_FUZZ_CHECK(run.leftOut[static_cast<std::size_t>(i)] || ordering.empty() ||
                      IsValidOrdering(ordering));
    }

    // The same text as the settings file on disk, read as the start does.
    if (const auto utf8 = GbkToUtf8(text)) {
        (void)ReadStartSettings(fuzz::ScratchFile("hd15x5.ini", text));
    }
    return 0;
}
