/*
 * Carries out the panel actions that have to talk to the user: switching the ball order and
 * building a custom condition row from typed answers. A history that cannot be read stops the row
 * before its first question, but stops the switch only when the value order is being left. Neither
 * changes the workspace; the row goes back to the caller.
 */
#include "workspace/ball_panel_commands.h"

#include <string>

#include "tickets/custom_row.h"

namespace hd {

bool SwitchBallOrder(BallPanel& panel, const Workspace& workspace, UserPort& port) {
    if (panel.Order() == BallOrder::Value && Refused(port, HistoryRefusal(workspace))) {
        return false;
    }
    panel.SwitchOrder(workspace.history);
    port.PlayCue("ok");
    return true;
}

std::optional<StatisticsRow> AskCustomRow(const Workspace& workspace, UserPort& port,
                                          std::string_view proposal) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;

    std::string typed(proposal);
    CustomNumbers numbers;
    for (;;) {
        const auto answer = port.AskText("请输入指定号球", "请输入指定号球，请注意格式！", typed);
        if (!answer || answer->empty()) return std::nullopt;
        numbers = ReadCustomNumbers(*answer);
        if (!Refused(port, numbers.refusal)) break;
        typed = *answer;
    }

    const std::string prompt =
        "在你指定的“" + numbers.list + "”个号球当中，你认为下期能开出多少个号球？格式例为“0-0”。";
    // Three characters of the list count as one number, so 15 characters propose "1-5".
    typed = "1-" + std::to_string(numbers.list.size() / 3);
    for (;;) {
        const auto answer = port.AskText("请输入出球数", prompt, typed);
        if (!answer || answer->empty()) return std::nullopt;
        if (const auto range = ReadHitRange(*answer)) {
            return CustomConditionRow(numbers.list, *range, workspace.history);
        }
        Refuse(port, kBadHitRangeMessage);
        typed = *answer;
    }
}

}  // namespace hd
