// The one way a command reaches the controller that carries it out. Each controller registers a
// handler for the commands it owns; the menus, the toolbar, the right-click menu, the keys and
// the clicks in the grids only name a command (and where it was given) and call Run.
#pragma once

#include <QMetaType>
#include <QObject>
#include <array>
#include <functional>
#include <vector>

#include "app/commands.h"

namespace hd::app {

// Where a command was given, for the commands that act on one place.
struct CommandTarget {
    int row = 0;          // a grid's row (1 = its first data row), a list's row (from 0), a ball
    int column = -1;      // a grid's column
    bool extend = false;  // a range asked for: Shift, Ctrl or Alt held
};

class CommandRoute : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(const CommandTarget& target)>;

    explicit CommandRoute(QObject* parent = nullptr);

    // One owner for each command: false, and the first handler kept, for a second one.
    bool Register(Command command, Handler handler);
    bool Register(Command command, std::function<void()> handler);
    // Carries the command out. False when no controller took it: a fault of the program, said
    // in the log, with nothing done.
    bool Run(Command command, const CommandTarget& target = {});
    // The commands that no controller took.
    std::vector<Command> Unhandled() const;

  signals:
    // A command on its way to its handler.
    void routed(hd::app::Command command, hd::app::CommandTarget target);

  private:
    std::array<Handler, kCommandCount> handlers_;
};

}  // namespace hd::app

Q_DECLARE_METATYPE(hd::app::Command)
Q_DECLARE_METATYPE(hd::app::CommandTarget)
