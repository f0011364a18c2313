/*
 * Joins the program caption, the data folder's path and a fixed list of keys into one text and
 * hands it to the prompts as a single information message.
 */
#include "app/about_box.h"

#include "app/prompts.h"
#include "ui/look.h"

namespace hd::app {

using ui::Q;

void ShowAbout(Prompts& prompts, QWidget* parent, const std::filesystem::path& appDir) {
    prompts.Inform(
        parent, ProgramCaption() + Q("\n\n数据文件夹：") + QString::fromStdString(appDir.string()) +
                    Q("\n\n键盘：F5 执行统计，Ctrl+A 全选组合，Ctrl+Q 退出，F10 或 Alt 打开菜单；"
                      "统计进行中按 Esc 停止。\n"
                      "形态列表中按 Enter 或用方向键停在一个形态上，即可查看它的全部项目；"
                      "统计表中空格键勾选当前行，Enter 相当于单击当前格；"
                      "菜单键打开右击菜单（在开奖号码一栏上为手工输入）。"));
}

}  // namespace hd::app
