// The parameter frame (参数设置): showing it, its switches (the ball panel, the tooltips, the
// sounds) and the omission window N, whose change makes the banker/drag cache stale.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace hd {
class UserPort;
}

namespace hd::ui {
class DragFrame;
}

namespace hd::app {

class CommandRoute;
class SoundCues;

// Room for four digits in the N box's own font, as small as the design's box otherwise.
void FitOmissionWindow(QLineEdit& box);

struct ParameterViews {
    ui::DragFrame* frame = nullptr;       // Frame1
    QCheckBox* showBallPanel = nullptr;   // Check1
    QCheckBox* tooltipsOff = nullptr;     // Check3
    QCheckBox* soundOff = nullptr;        // Check4
    QLineEdit* omissionWindow = nullptr;  // Text3
    ui::DragFrame* ballFrame = nullptr;   // Frame3, which Check1 shows
    std::vector<QWidget*> tipped;         // the views whose tooltips the switch takes away
};

class ParameterController : public QObject {
    Q_OBJECT
  public:
    // `keepFramesInSight` brings a shown frame back within the window's reach.
    ParameterController(std::filesystem::path appDir, UserPort& port, SoundCues& cues,
                        ParameterViews views, std::function<void()> keepFramesInSight,
                        QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show();
    void OnTooltipSwitch(bool off);
    // The banker/drag cache depends on N: a different N makes it stale.
    void DropStaleCache();

    std::filesystem::path appDir_;
    UserPort& port_;
    ParameterViews views_;
    std::function<void()> keepFramesInSight_;
};

}  // namespace hd::app
