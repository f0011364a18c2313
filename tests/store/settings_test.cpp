/*
 * Checks how the text of the settings file turns into start values and how shutdown values turn
 * back into text. The frame, window and ball panel conversions are tried on bare strings first.
 * The fixture then puts a whole file in a scratch folder and runs ReadStartSettings or
 * WriteShutdownSettings on it. Fields that are absent or have the wrong shape must fall back to a
 * default or an unset optional, so one bad line does not spoil the rest. A shutdown write must
 * keep lines it does not own, and a failed one must leave the file as it was.
 */
#include "store/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/ini.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
  protected:
    void Write(std::string_view text) { ASSERT_TRUE(WriteTextFile(path_, text)); }

    // Members are initialized in the order they are declared: dir_ reads scratch_ and path_ reads
    // dir_, so these three lines must keep their order.
    testing_support::ScratchFolder scratch_{"hd_settings"};
    const fs::path dir_ = scratch_.path();
    const fs::path path_ = dir_ / "sz.ini";
};

TEST(FramePosition, OnlyTwoFieldsPlaceAFrame) {
    struct Case {
        std::string text;
        std::optional<FramePosition> expected;
    };
    // The number of fields decides, not their content. "12.5|x" has two fields and is accepted:
    // 12.5 rounds to the even 12, and "x" has no leading number and gives 0. "4000" and "1|2|3"
    // are refused although every field is a good number.
    const Case cases[] = {
        {"4000|2500", FramePosition{4000, 2500}},
        {"-60|3990", FramePosition{-60, 3990}},
        {"12.5|x", FramePosition{12, 0}},  // leading-number rule, halves to even
        {"4000", std::nullopt},
        {"1|2|3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFramePosition(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(FramePositionText({-60, 3990}), "-60|3990");
}

TEST(WindowPlacement, FiveFieldsPlaceTheWindowFewerOnlySetItsState) {
    auto full = ParseWindowPlacement("0|120|240|9000|6000");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->state, WindowShow::Normal);
    EXPECT_EQ(full->rect, (TwipRect{120, 240, 9000, 6000}));

    // Two to four fields are too few for a rectangle, so the numbers after the state are dropped
    // rather than partly used. A lone "2" gives nothing at all, even though 2 is a known state.
    for (const char* stateOnly : {"2|5", "2|5|6", "2|5|6|7"}) {
        auto p = ParseWindowPlacement(stateOnly);
        ASSERT_TRUE(p) << stateOnly;
        EXPECT_EQ(p->state, WindowShow::Maximized);
        EXPECT_FALSE(p->rect) << stateOnly;
    }
    EXPECT_FALSE(ParseWindowPlacement("2"));
    EXPECT_FALSE(ParseWindowPlacement(""));
    // An unknown state keeps the place but changes no state.
    auto odd = ParseWindowPlacement("7|1|2|3|4");
    ASSERT_TRUE(odd);
    // State and rectangle are separate optionals, and either can be set without the other, so a
    // caller has to test each before using it.
    EXPECT_FALSE(odd->state);
    EXPECT_TRUE(odd->rect);
    EXPECT_EQ(WindowPlacementText(WindowShow::Maximized, {0, -60, 22800, 13620}),
              "2|0|-60|22800|13620");
}

TEST(BallPanelState, ReadsStatesAndNumbersWithDefaults) {
    const BallPanelState fresh = ParseBallPanel("", "");
    for (int k = 0; k < kBallPositions; ++k) EXPECT_EQ(fresh.states[k], BallState::Drag);
    EXPECT_EQ(BallNumbersText(fresh), "010203040506070809101112131415");

    // Each position takes one digit of the first text and two of the second. In the states 2 is
    // Banker, 0 is Unselected and 1 is Drag, so "220001..." makes positions 0 and 1 Banker, 2 to 4
    // Unselected and the rest Drag. Numbers stay two-character text, which keeps the leading zero
    // of "01".
    const BallPanelState saved =
        ParseBallPanel("220001111111111", "151413121110090807060504030201");
    EXPECT_EQ(saved.states[0], BallState::Banker);
    EXPECT_EQ(saved.states[2], BallState::Unselected);
    EXPECT_EQ(saved.states[5], BallState::Drag);
    EXPECT_EQ(saved.numbers[0], "15");
    EXPECT_EQ(saved.numbers[14], "01");
    EXPECT_EQ(BallStatesText(saved), "220001111111111");
    EXPECT_EQ(BallNumbersText(saved), "151413121110090807060504030201");
}

TEST_F(SettingsFile, MissingFileGivesDesignValues) {
    const StartSettings s = ReadStartSettings(path_);
    EXPECT_TRUE(s.sortCaption.empty());
    EXPECT_FALSE(s.showBallPanel);
    EXPECT_FALSE(s.tooltipsOff);
    EXPECT_FALSE(s.soundOff);
    EXPECT_EQ(s.omissionWindow, "1");
    EXPECT_FALSE(s.parameterFrame);
    EXPECT_EQ(s.formListIndex, 0);
    EXPECT_FALSE(s.window);
    EXPECT_FALSE(s.hasRandomOrderings);
    EXPECT_EQ(BallNumbersText(s.ballPanel), "010203040506070809101112131415");
}

TEST_F(SettingsFile, ReadsEveryStartKey) {
    Write(
        "[s]\r\nc5=按球值排序\r\nc1=1\r\nc3=1\r\nch4=1\r\nt3=12\r\ncs=100|200\r\nf3=1|2|3\r\n"
        "zst=7|8\r\nxm=-1\r\nw=0|1|2|3000|4000\r\nhq=000000000000002\r\n随1=01 \r\n"
        "fbt=https://h.test\r\n");
    const StartSettings s = ReadStartSettings(path_);
    EXPECT_EQ(s.sortCaption, "按球值排序");
    EXPECT_TRUE(s.showBallPanel);
    EXPECT_TRUE(s.tooltipsOff);
    EXPECT_TRUE(s.soundOff);
    EXPECT_EQ(s.omissionWindow, "12");
    EXPECT_EQ(s.parameterFrame, (FramePosition{100, 200}));
    // f3 holds three fields, "1|2|3", so this frame stays unset while cs and zst beside it are
    // still read.
    EXPECT_FALSE(s.ballFrame);
    EXPECT_EQ(s.chartFrame, (FramePosition{7, 8}));
    EXPECT_EQ(s.formListIndex, -1);
    ASSERT_TRUE(s.window);
    EXPECT_EQ(s.window->rect, (TwipRect{1, 2, 3000, 4000}));
    // Only the last of the fifteen hq digits is 2, which is index 14; the zeros before it are
    // Unselected.
    EXPECT_EQ(s.ballPanel.states[14], BallState::Banker);
    EXPECT_EQ(s.ballPanel.states[0], BallState::Unselected);
    EXPECT_TRUE(s.hasRandomOrderings);
    EXPECT_EQ(s.chartHost, "https://h.test");
}

TEST_F(SettingsFile, ShutdownWritesKeysInOrderAndKeepsOthers) {
    Write("[s]\r\n随1=01 02 \r\nt3=9\r\n");
    ShutdownSettings s{
        .ballPanel = ParseBallPanel("", ""),
        .tooltipsOff = true,
        .sortCaption = std::string(kSortByTemperature),
        .formListIndex = -1,
        .omissionWindow = "3",
        .parameterFrame = {3990, 4050},
        .ballFrame = {7710, 1260},
        .chartFrame = {-60, 2520},
        .window = "2|0|0|22800|13620",
    };
    // Against the default of all Drag, these two changes turn the hq text into "120" followed by
    // twelve ones.
    s.ballPanel.states[1] = BallState::Banker;
    s.ballPanel.states[2] = BallState::Unselected;
    ASSERT_TRUE(WriteShutdownSettings(path_, s));
    // t3 was already in the file, so its value changes from 9 to 3 where it stands. The other keys
    // are new and are added below in the order they are written, which this text fixes. The 随1
    // line keeps its trailing blank.
    EXPECT_EQ(ReadTextFile(path_),
              "[s]\r\n随1=01 02 \r\nt3=3\r\nhq=120111111111111\r\nc3=1\r\nch4=0\r\n"
              "hqz=010203040506070809101112131415\r\nc5=按温度排序\r\nxm=-1\r\nc1=0\r\n"
              "cs=3990|4050\r\nf3=7710|1260\r\nzst=-60|2520\r\nw=2|0|0|22800|13620\r\n");
}

TEST_F(SettingsFile, MinimizedWindowKeepsThePreviousPlacement) {
    Write("[s]\r\nw=0|1|2|3|4\r\n");
    // window is left at its default here, and in that case w must not be written at all; an empty
    // value would wipe the last known placement.
    ShutdownSettings s;
    s.omissionWindow = "1";
    ASSERT_TRUE(WriteShutdownSettings(path_, s));
    EXPECT_EQ(ReadIniKey("s", "w", path_), "0|1|2|3|4");
}

TEST_F(SettingsFile, UnstorableTextFailsAndLeavesTheFileWhole) {
    Write("[s]\r\nt3=5\r\n");
    ShutdownSettings s;
    s.omissionWindow = "\xF0\x9F\x98\x80";  // an emoji has no form in the file encoding
    EXPECT_FALSE(WriteShutdownSettings(path_, s));
    // The other shutdown keys could be stored on their own, yet none of them may appear: one value
    // that cannot be encoded refuses the whole write.
    EXPECT_EQ(ReadTextFile(path_), "[s]\r\nt3=5\r\n");
}

}  // namespace
}  // namespace hd
