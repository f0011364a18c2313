// The main of the window's benchmarks: Qt's offscreen platform unless another is asked for, the
// program's fonts, then the benchmarks chosen on the command line.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui/look.h"

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    hd::ui::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
