// The ball panel's commands that talk to the user: the order switch (cue "ok") and "加", which
// asks for a group of numbers and a hit range and makes the custom condition row. The panel's
// clicks, "全" and "反" need no words and are the panel's own operations (tickets/ball_panel.h).
#pragma once

#include <optional>
#include <string_view>

#include "stats/statistics_row.h"
#include "tickets/ball_panel.h"
#include "workspace/workspace.h"

namespace hd {

// Cue "ok" after the switch. The temperature order needs the draws: refused (cue "error" and
// the message) while the history store cannot be read.
bool SwitchBallOrder(BallPanel& panel, const Workspace& workspace, UserPort& port);

// "加": asks for the numbers (proposing `proposal`, the panel's selected numbers) and then the
// range; a refused answer is told with cue "error" and asked again, showing what was typed. An
// empty answer or a cancel ends it without a row. Refused at once while the history store
// cannot be read.
std::optional<StatisticsRow> AskCustomRow(const Workspace& workspace, UserPort& port,
                                          std::string_view proposal);

}  // namespace hd
