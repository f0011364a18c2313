// GUI tests run on Qt's offscreen platform unless another one is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ui/look.h"

namespace {

// Qt's offscreen screen is 800 x 600 unless told otherwise, smaller than the window's minimum;
// the tests run on a common desktop screen instead, so that a window can be wholly on it. The
// file describing it is read when the application starts; its path is returned for removal.
std::filesystem::path UseDesktopSizedOffscreenScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return {};
    const auto file = std::filesystem::temp_directory_path() /
                      ("hd_gui_screen_" + std::to_string(std::random_device{}()) + ".json");
    std::ofstream(file) << R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,)"
                           R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                           R"( "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.string().c_str());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path screen = UseDesktopSizedOffscreenScreen();
    QApplication app(argc, argv);
    if (!screen.empty()) {
        std::error_code ignored;
        std::filesystem::remove(screen, ignored);
    }
    hd::ui::InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
