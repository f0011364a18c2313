/*
 * Keeps one handler slot per command and calls the handler found there with the given target. A
 * slot is filled once and never replaced, and an empty slot makes Run return false.
 */
#include "app/command_route.h"

#include <QtGlobal>

namespace hd::app {

namespace {

// The command's number is the array index, so commands must run from 0 to kCommandCount - 1.
std::size_t Slot(Command command) {
    return static_cast<std::size_t>(command);
}

}  // namespace

CommandRoute::CommandRoute(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("commandRoute"));
}

bool CommandRoute::Register(Command command, Handler handler) {
    Handler& slot = handlers_[Slot(command)];
    if (slot || !handler) {
        qWarning("command %d: a second handler, or none, was offered", static_cast<int>(command));
        return false;
    }
    slot = std::move(handler);
    return true;
}

bool CommandRoute::Register(Command command, std::function<void()> handler) {
    // Wrapped in the lambda below, an empty function would look like a real handler and take the
    // slot.
    if (!handler) return Register(command, Handler());
    return Register(command, [handler = std::move(handler)](const CommandTarget&) { handler(); });
}

bool CommandRoute::Run(Command command, const CommandTarget& target) {
    const Handler& handler = handlers_[Slot(command)];
    if (!handler) {
        qWarning("command %d has no handler", static_cast<int>(command));
        return false;
    }
    // Sent first, so directly connected listeners hear of the command before its handler changes
    // anything.
    emit routed(command, target);
    handler(target);
    return true;
}

std::vector<Command> CommandRoute::Unhandled() const {
    std::vector<Command> missing;
    for (int c = 0; c < kCommandCount; ++c) {
        if (!handlers_[static_cast<std::size_t>(c)]) missing.push_back(static_cast<Command>(c));
    }
    return missing;
}

}  // namespace hd::app
