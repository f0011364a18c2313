#include "cli/console.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "store/platform.h"

namespace hd::cli {

void PrepareConsole() {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    // elsewhere the terminal takes UTF-8 as it is
}

Arguments CommandLineWords(int argc, char** argv) {
    return platform::CommandLineWords(argc, argv);
}

}  // namespace hd::cli
