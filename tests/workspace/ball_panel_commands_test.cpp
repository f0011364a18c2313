// The ball panel's commands that talk to the user, headless: "加" with its two questions, the
// refusals that ask again, and the order switch; 验证组合 with its refusals, cue and message.
#include "workspace/ball_panel_commands.h"

#include <gtest/gtest.h>

#include "store/sample_history.h"
#include "workspace/verify_command.h"

namespace hd {
namespace {

Workspace WithDraws(std::size_t draws) {
    Workspace workspace;
    workspace.history = GenerateHistory(draws, 8, 2026);
    return workspace;
}

// The reason text in historyUnreadable is what marks the store as unreadable; the history itself
// stays empty, as in a new workspace.
Workspace Unreadable() {
    Workspace workspace;
    workspace.historyUnreadable = "开奖数据文件无法读取";
    return workspace;
}

const std::string kNumbersPrompt = "请输入指定号球，请注意格式！";
// The question quotes the numbers as the command has normalised them, with a blank after each, so
// callers pass "03 07 11 " even where "03 07 11" was typed.
std::string RangePrompt(const std::string& numbers) {
    return "在你指定的“" + numbers + "”个号球当中，你认为下期能开出多少个号球？格式例为“0-0”。";
}

// The first question proposes the text handed in, the second a range, 1-3 for three numbers. The
// row's count covers all combinations holding one or two of the three: 3 × 495 with one and 3 ×
// 220 with two, 1485 + 660 = 2145.
TEST(CustomRowCommand, AsksForTheNumbersThenTheRange) {
    const Workspace workspace = WithDraws(50);
    ScriptedPort port;
    port.answers = {"03 07 11", "1-2"};
    const auto row = AskCustomRow(workspace, port, "01 02 03 04 05 ");
    ASSERT_TRUE(row);
    EXPECT_EQ(port.asked, (std::vector<std::string>{kNumbersPrompt, RangePrompt("03 07 11 ")}));
    EXPECT_EQ(port.proposals, (std::vector<std::string>{"01 02 03 04 05 ", "1-3"}));
    EXPECT_TRUE(port.told.empty());
    EXPECT_EQ(row->tick, "√");
    EXPECT_EQ(row->formName, "自定号球1-2");
    EXPECT_EQ(row->itemText, "03 07 11 ");
    // C(3,1)·C(12,4) + C(3,2)·C(12,3)
    EXPECT_EQ(row->comboCount, "2145");
    // The row keeps its figures as text, so they are parsed before the product is checked: an
    // omission of 2 would have to give 4290.
    EXPECT_EQ(std::stoll(row->dueIndex),
              std::stoll(row->currentOmission) * std::stoll(row->comboCount));
}

TEST(CustomRowCommand, RefusedAnswersAreToldAndAskedAgainNothingAdded) {
    const Workspace workspace = WithDraws(10);
    ScriptedPort port;
    // A bad list, then a good one; a range without "-", then one that is no digits, then the
    // question is cancelled.
    port.answers = {"3 7 11", "03 07 11 ", "12", "1-x", std::nullopt};
    // Five answers make five questions. A refused range repeats only the range question: the
    // accepted list is kept and quoted again, and the user does not go back to the numbers.
    EXPECT_FALSE(AskCustomRow(workspace, port, ""));
    EXPECT_EQ(port.asked,
              (std::vector<std::string>{kNumbersPrompt, kNumbersPrompt, RangePrompt("03 07 11 "),
                                        RangePrompt("03 07 11 "), RangePrompt("03 07 11 ")}));
    // Asked again with what was typed.
    EXPECT_EQ(port.proposals, (std::vector<std::string>{"", "3 7 11", "1-3", "12", "1-x"}));
    // Three refused answers give three messages and three cues; the final Cancel adds none.
    ASSERT_EQ(port.told.size(), 3u);
    EXPECT_NE(port.told[0].find("两位数字"), std::string::npos);
    EXPECT_EQ(port.told[1], "出球个数指定有误，请重新指定！");
    EXPECT_EQ(port.told[2], "出球个数指定有误，请重新指定！");
    EXPECT_EQ(port.cues, (std::vector<std::string>{"error", "error", "error"}));
}

TEST(CustomRowCommand, AnEmptyAnswerOrCancelEndsIt) {
    const Workspace workspace = WithDraws(10);
    const std::vector<std::deque<std::optional<std::string>>> scripts = {
        {""}, {std::nullopt}, {"01 02 ", ""}, {"01 02 ", std::nullopt}};
    for (const auto& script : scripts) {
        ScriptedPort port;
        port.answers = script;
        EXPECT_FALSE(AskCustomRow(workspace, port, "01 "));
        // As many questions as scripted answers: the empty or cancelled one, whether it comes
        // first or second, ends the dialogue without a repeat. That separates it from a malformed
        // answer, which is told and asked again.
        EXPECT_EQ(port.asked.size(), script.size());
        EXPECT_TRUE(port.told.empty());
        EXPECT_TRUE(port.cues.empty());
    }
}

TEST(CustomRowCommand, AnUnreadableStoreIsRefusedBeforeAsking) {
    ScriptedPort port;
    // Valid answers are ready, so only the unreadable store can stop the command. Its reason is
    // shown word for word.
    port.answers = {"01 02 ", "1-1"};
    EXPECT_FALSE(AskCustomRow(Unreadable(), port, ""));
    EXPECT_TRUE(port.asked.empty());
    EXPECT_EQ(port.told, std::vector<std::string>{"开奖数据文件无法读取"});
}

TEST(BallOrderCommand, SwitchesWithCueOkAndNeedsTheDrawsForTemperature) {
    const Workspace workspace = WithDraws(30);
    BallPanel panel;
    ScriptedPort port;
    EXPECT_TRUE(SwitchBallOrder(panel, workspace, port));
    EXPECT_EQ(panel.Order(), BallOrder::Temperature);
    EXPECT_TRUE(SwitchBallOrder(panel, Unreadable(), port));  // back to value needs none
    EXPECT_EQ(panel.Order(), BallOrder::Value);
    EXPECT_EQ(port.cues, (std::vector<std::string>{"ok", "ok"}));

    // From value order the switch would need the draws for the temperatures. It is refused before
    // the panel changes, so the order stays as it was.
    EXPECT_FALSE(SwitchBallOrder(panel, Unreadable(), port));
    EXPECT_EQ(panel.Order(), BallOrder::Value);
    EXPECT_EQ(port.cues.back(), "error");
}

TEST(VerifyCommand, MarksTheRowsThenCueAndMessage) {
    Workspace workspace;
    // The newest draw, 13 01 10 04 07, is the one verified, and the message prints it in drawn
    // order. Its smallest number 01 was also in the draw before, so the first row hits; the second
    // row misses. The third row is left blank and is marked 1 too, which makes two hits of three.
    workspace.history.draws = {Draw::Make(2026, 1, {1, 2, 3, 4, 5}),
                               Draw::Make(2026, 2, {13, 1, 10, 4, 7})};
    ScriptedPort port;
    const auto request = PrepareVerification(workspace, port);
    ASSERT_TRUE(request);
    std::vector<StatisticsRow> rows(3);
    rows[0].formName = "出号再现1位";
    rows[0].itemText = "●○○○○";
    rows[1].formName = "连号状态";
    rows[1].itemText = "100";
    const auto hits = ExecuteVerification(*request, rows);
    EXPECT_EQ(hits, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(FinishVerification(*request, hits, port), 2u);
    EXPECT_EQ(port.cues, std::vector<std::string>{"3"});
    EXPECT_EQ(port.told, std::vector<std::string>{
                             "第2026002期开奖号码：13 01 10 04 07 \n当前共有3个组合，命中2个！"});

    JobControl stopped;
    stopped.Cancel();
    EXPECT_THROW(ExecuteVerification(*request, rows, {}, &stopped), JobCancelled);
}

TEST(VerifyCommand, RefusedWithoutDraws) {
    // An empty history and an unreadable one are both refused, each with one cue and one message.
    // The text for the empty case is checked after the loop.
    for (const Workspace& workspace : {Workspace{}, Unreadable()}) {
        ScriptedPort port;
        EXPECT_FALSE(PrepareVerification(workspace, port));
        EXPECT_EQ(port.cues, std::vector<std::string>{"error"});
        ASSERT_EQ(port.told.size(), 1u);
    }
    ScriptedPort port;
    PrepareVerification(Workspace{}, port);
    EXPECT_EQ(port.told[0], kNothingToVerifyMessage);
}

}  // namespace
}  // namespace hd
