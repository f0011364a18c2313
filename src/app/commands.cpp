#include "app/commands.h"

namespace hd::app {
namespace {

using C = Command;

constexpr MenuLine kSeparator{"-", std::nullopt};

constexpr MenuLine kDataMenu[] = {
    {"更新数据", C::UpdateResults, "gx"},
    kSeparator,
    {"退出", C::Exit, "tc"},
};
constexpr MenuLine kStatisticsMenu[] = {
    {"参数设置", C::ShowParameters, "canshu"},
    {"执行统计", C::RunStatistics, "tjzh"},
    kSeparator,
    {"验证组合", C::Verify, "yztj"},
};
constexpr MenuLine kRowMenu[] = {
    {"全选", C::SelectAllRows, "zhqx"},
    {"反选", C::InvertRows, "zhfx"},
    kSeparator,
    {"清除未选", C::ClearUnselectedRows, "zhqc"},
    kSeparator,
    {"根据选定条件制作完全投单", C::MakeSlips, "tzd"},
};
constexpr MenuLine kSlipMenu[] = {
    {"全选", C::SelectAllSlips, "tdqx"},
    {"反选", C::InvertSlips, "tdfx"},
    kSeparator,
    {"清除未选", C::ClearUnselectedSlips, "tdqc"},
    kSeparator,
    {"投单优选", C::OptimiseSlips, "tdyx"},
    kSeparator,
    {"投单兑奖", C::PrizeCheck, "tddj"},
};
constexpr MenuLine kAboutMenu[] = {
    {"访问网站", C::VisitSite, "fwwz"},
    kSeparator,
    {"在线升级", C::OnlineUpgrade, "sjrj"},
};
constexpr MenuTitle kMenuBar[] = {
    {"开奖数据", kDataMenu}, {"执行统计", kStatisticsMenu}, {"组合操作", kRowMenu},
    {"投单操作", kSlipMenu}, {"关于软件", kAboutMenu},
};

constexpr MenuLine kRowChoice[] = {
    {"全部选中", C::SelectAllRows},
    {"全部反选", C::InvertRows},
    kSeparator,
    {"清除未选", C::ClearUnselectedRows},
};
constexpr MenuLine kSlipChoice[] = {
    {"全部选中", C::SelectAllSlips},
    {"全部反选", C::InvertSlips},
    kSeparator,
    {"清除未选", C::ClearUnselectedSlips},
};
constexpr MenuLine kRightClick[] = {
    {"更新数据", C::UpdateResults},
    kSeparator,
    {"参数设置", C::ShowParameters},
    {"执行统计", C::RunStatistics},
    {"验证组合", C::Verify},
    kSeparator,
    {"选择组合", std::nullopt, nullptr, kRowChoice},
    {"生成投单", C::MakeSlips},
    kSeparator,
    {"选择投单", std::nullopt, nullptr, kSlipChoice},
    {"投单优选", C::OptimiseSlips},
    {"投单兑奖", C::PrizeCheck},
    kSeparator,
    {"访问网站", C::VisitSite},
    {"在线升级", C::OnlineUpgrade},
    kSeparator,
    {"退出软件", C::Exit},
};

constexpr ToolbarButton kToolbar[] = {
    {nullptr, nullptr, std::nullopt},
    {"更新", "更新开奖数据", C::UpdateResults},
    {nullptr, nullptr, std::nullopt},
    {"参数", nullptr, C::ShowParameters},
    {"统计", "执行历史统计并推荐组合参数", C::RunStatistics},
    {"验证", "验证所推荐的组合", C::Verify},
    {nullptr, nullptr, std::nullopt},
    {"全选", "选中全部项目", C::SelectAllRows},
    {"反选", "项目全部反向选择", C::InvertRows},
    {"清除", "清除所有未选的项目", C::ClearUnselectedRows},
    {"投单", "根据勾选组合制作投单", C::MakeSlips},
    {nullptr, nullptr, std::nullopt},
    {"全选", "选择全部投注单", C::SelectAllSlips},
    {"反选", "反向选择全部投注单", C::InvertSlips},
    {"清除", "清除所有未选中的投单", C::ClearUnselectedSlips},
    {"优选", "根据你勾选的投单进行优选", C::OptimiseSlips},
    {"兑奖", "查询投单中奖情况", C::PrizeCheck},
    {nullptr, nullptr, std::nullopt},
    {"退出", "退出本程序", C::Exit},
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

}  // namespace hd::app
