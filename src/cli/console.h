// The console and the command line as the system hands them over, made UTF-8 like all text of
// the program.
#pragma once

#include "cli/cli.h"

namespace hd::cli {

// Makes the console show the UTF-8 the program writes.
void PrepareConsole();
// The words after the program's name, in UTF-8.
Arguments CommandLineWords(int argc, char** argv);

}  // namespace hd::cli
