// 关于本软件 (F1): the program's name and version, its data folder and its keys.
#pragma once

#include <filesystem>

class QWidget;

namespace hd::app {

class Prompts;

void ShowAbout(Prompts& prompts, QWidget* parent, const std::filesystem::path& appDir);

}  // namespace hd::app
