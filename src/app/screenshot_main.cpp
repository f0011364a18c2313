// hd15x5-screenshot: the README's picture. Starts the window on a prepared folder, makes one
// statistics run in it as a user would (the question answered with OK), and saves the window
// once the grid is painted; with a second picture named, then opens the trend chart of a row and
// saves the window again. Usage: hd15x5-screenshot APPDIR OUTPUT.png [CHART.png]
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/chart_controller.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace {

// OK to the run's question; anything the window tells goes to the terminal.
class AnsweringPrompts : public hd::app::Prompts {
  public:
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }
    void Inform(QWidget*, const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool Confirm(QWidget*, const QString&) override { return true; }
};

// Lets the window work until `done` holds, looking every 50 ms.
void WaitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(50);
    loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hd15x5"));
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: hd15x5-screenshot APPDIR OUTPUT.png [CHART.png]\n");
        return 2;
    }
    hd::ui::InstallFontSubstitutions();
    AnsweringPrompts prompts;
    hd::app::MainWindow window(
        hd::app::DesktopEnvironment(std::filesystem::path(argv[1]), prompts));
    if (!window.Start()) return 1;
    window.Execute(hd::app::Command::RunStatistics);
    WaitFor([&] { return !window.Busy(); });
    // A moment for the last paint of the grid and the list.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    WaitFor([&] { return std::chrono::steady_clock::now() > settled; });
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "hd15x5-screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc < 4) return 0;
    // The second picture: the trend chart of the row whose line fills the chart best.
    auto* chart = window.findChild<hd::app::ChartController*>(QStringLiteral("chartController"));
    auto* rows = window.findChild<hd::ui::StatisticsModel*>();
    if (!chart || !rows || rows->Rows().empty()) return 1;
    int best = 1;
    std::ptrdiff_t bestDistance = -1;
    for (std::size_t r = 0; r < rows->Rows().size(); ++r) {
        const auto reading = hd::ReadLegend(rows->Rows()[r].legend);
        if (!reading.runs) continue;
        const auto distance = std::abs(static_cast<std::ptrdiff_t>(reading.runs->runs.size()) - 80);
        if (bestDistance < 0 || distance < bestDistance) {
            best = static_cast<int>(r + 1);
            bestDistance = distance;
        }
    }
    chart->Open(best);
    const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    WaitFor([&] { return std::chrono::steady_clock::now() > shown; });
    if (!window.grab().save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "hd15x5-screenshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
