/*
 * Lays out the menu bar, the right-click menu, the toolbar and the ball panel's buttons as
 * constant tables, which name commands but run nothing. The functions at the end hand out spans
 * over these arrays; the arrays last as long as the program, so a caller may keep a span. One
 * command may stand in several tables: RunStatistics is on the menu bar, in the right-click menu
 * and on the toolbar, each with its own caption, so a change of wording has to be made in each
 * place.
 */
#include "app/commands.h"

namespace hd::app {
namespace {

using C = Command;

// A line that opens a sub-menu has no command either, so a separator is known by its caption "-"
// and not by the missing command.
constexpr MenuLine kSeparator{"-", std::nullopt};

constexpr MenuLine kDataMenu[] = {
    {"更新数据", C::UpdateResults, "gx", 'U'},
    {"导入开奖数据…", C::ImportDraws, nullptr, 'I'},
    {"导出开奖数据…", C::ExportDraws, nullptr, 'E'},
    kSeparator,
    {"退出", C::Exit, "tc", 'X', "Ctrl+Q"},
};
constexpr MenuLine kStatisticsMenu[] = {
    {"参数设置", C::ShowParameters, "canshu", 'P'},
    {"执行统计", C::RunStatistics, "tjzh", 'R', "F5"},
    kSeparator,
    {"验证组合", C::Verify, "yztj", 'V'},
};
constexpr MenuLine kRowMenu[] = {
    {"全选", C::SelectAllRows, "zhqx", 'A', "Ctrl+A"},
    {"反选", C::InvertRows, "zhfx", 'I'},
    kSeparator,
    {"清除未选", C::ClearUnselectedRows, "zhqc", 'D'},
    kSeparator,
    {"根据选定条件制作完全投单", C::MakeSlips, "tzd", 'M'},
};
// 全选 has no shortcut here: Ctrl+A already belongs to the statistics rows in kRowMenu, and a
// shortcut works from anywhere in the window, so it can mean only one of the two.
constexpr MenuLine kSlipMenu[] = {
    {"全选", C::SelectAllSlips, "tdqx", 'A'},
    {"反选", C::InvertSlips, "tdfx", 'I'},
    kSeparator,
    {"清除未选", C::ClearUnselectedSlips, "tdqc", 'D'},
    kSeparator,
    {"投单优选", C::OptimiseSlips, "tdyx", 'O'},
    kSeparator,
    {"投单兑奖", C::PrizeCheck, "tddj", 'J'},
};
constexpr MenuLine kToolMenu[] = {
    {"旋转矩阵…", C::MakeWheel, "xzjz", 'W'},
    {"回测推荐…", C::RunBacktest, "hctj", 'B'},
};
constexpr MenuLine kAboutMenu[] = {
    {"访问网站", C::VisitSite, "fwwz", 'W'},
    kSeparator,
    {"在线升级", C::OnlineUpgrade, "sjrj", 'G'},
};
// Each title holds a span over an array above, which must therefore be declared first. Mnemonics
// have to differ only within one menu: W serves both 旋转矩阵… and 访问网站, which stand in different
// ones.
constexpr MenuTitle kMenuBar[] = {
    {"开奖数据", 'D', kDataMenu}, {"执行统计", 'S', kStatisticsMenu}, {"组合操作", 'C', kRowMenu},
    {"投单操作", 'T', kSlipMenu}, {"工具", 'G', kToolMenu},           {"关于软件", 'H', kAboutMenu},
};

constexpr MenuLine kRowChoice[] = {
    {"全部选中", C::SelectAllRows, nullptr, 'A'},
    {"全部反选", C::InvertRows, nullptr, 'I'},
    kSeparator,
    {"清除未选", C::ClearUnselectedRows, nullptr, 'D'},
};
constexpr MenuLine kSlipChoice[] = {
    {"全部选中", C::SelectAllSlips, nullptr, 'A'},
    {"全部反选", C::InvertSlips, nullptr, 'I'},
    kSeparator,
    {"清除未选", C::ClearUnselectedSlips, nullptr, 'D'},
};
// Repeats commands of the menu bar, but leaves object names and shortcuts to the lines there. The
// two 选择 lines carry no command of their own and only open the arrays above.
constexpr MenuLine kRightClick[] = {
    {"更新数据", C::UpdateResults, nullptr, 'U'},
    kSeparator,
    {"参数设置", C::ShowParameters, nullptr, 'P'},
    {"执行统计", C::RunStatistics, nullptr, 'R'},
    {"验证组合", C::Verify, nullptr, 'V'},
    kSeparator,
    {"选择组合", std::nullopt, nullptr, 'C', nullptr, kRowChoice},
    {"生成投单", C::MakeSlips, nullptr, 'M'},
    kSeparator,
    {"选择投单", std::nullopt, nullptr, 'T', nullptr, kSlipChoice},
    {"投单优选", C::OptimiseSlips, nullptr, 'O'},
    {"投单兑奖", C::PrizeCheck, nullptr, 'J'},
    kSeparator,
    {"访问网站", C::VisitSite, nullptr, 'W'},
    {"在线升级", C::OnlineUpgrade, nullptr, 'G'},
    kSeparator,
    {"退出软件", C::Exit, nullptr, 'X'},
};

// The place in the table is the button's number, counted from 1 with the separators included: 统计
// is the fifth entry, so button 5. A line put in or taken out renumbers all that follow. A missing
// tooltip, as on 参数, does not make a separator; a missing caption does.
constexpr ToolbarButton kToolbar[] = {
    {nullptr, nullptr, std::nullopt},
    {"更新", "更新开奖数据", C::UpdateResults},
    {nullptr, nullptr, std::nullopt},
    {"参数", nullptr, C::ShowParameters},
    {"统计", "执行历史统计并推荐组合参数", C::RunStatistics},
    {"验证", "验证所推荐的组合", C::Verify},
    {nullptr, nullptr, std::nullopt},
    {"全选", "统计表：勾选全部组合条件", C::SelectAllRows},
    {"反选", "统计表：全部组合条件反向勾选", C::InvertRows},
    {"清除", "统计表：清除所有未勾选的组合条件", C::ClearUnselectedRows},
    {"投单", "根据勾选组合制作投单", C::MakeSlips},
    {nullptr, nullptr, std::nullopt},
    {"全选", "投单列表：勾选全部投注单", C::SelectAllSlips},
    {"反选", "投单列表：全部投注单反向勾选", C::InvertSlips},
    {"清除", "投单列表：删除所有未勾选的投注单及其文件", C::ClearUnselectedSlips},
    {"优选", "根据你勾选的投单进行优选", C::OptimiseSlips},
    {"兑奖", "查询投单中奖情况", C::PrizeCheck},
    {nullptr, nullptr, std::nullopt},
    {"退出", "退出本程序", C::Exit},
};

constexpr PanelButton kBallPanelButtons[] = {
    {"Command4_0", C::PickAllBalls},
    {"Command4_1", C::InvertBalls},
    {"Command4_2", C::AddBallRow},
    {"Command5", C::SortBalls},
};

}  // namespace

std::span<const MenuTitle> MenuBarTable() {
    return kMenuBar;
}
std::span<const MenuLine> RightClickTable() {
    return kRightClick;
}
std::span<const ToolbarButton> ToolbarTable() {
    return kToolbar;
}
std::span<const PanelButton> BallPanelButtons() {
    return kBallPanelButtons;
}

}  // namespace hd::app
