// The program's own icon, drawn at run time: a red ball with "15".
#pragma once

#include <QIcon>

namespace hd::app {
QIcon AppIcon();
}
