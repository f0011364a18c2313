// hd15x5-cli wheel: the twin of 旋转矩阵, its options, how they are declared and its body.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"

namespace CLI {
class App;
}

namespace hd::cli {

struct WheelOptions : FolderOptions {
    std::string numbers;                 // "01 02 03 04 05 06 07 08 "
    int hit = 0;                         // 中m
    int keep = 0;                        // 保t
    std::optional<std::string> seconds;  // none: the setting "xzsj", else 1
    std::uint64_t seed = 1;
};

extern const char* const kWheelAbout;
void DeclareWheel(CLI::App& command, WheelOptions& options);
int Wheel(const WheelOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
