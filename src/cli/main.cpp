// hd15x5-cli: the program's commands without a window (see cli.cpp for the list).
#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/cli.h"
#include "cli/console.h"
#include "store/platform.h"

int main(int argc, char** argv) {
    hd::platform::KeepFreedMemoryForReuse();
    try {
        hd::cli::PrepareConsole();
        return hd::cli::Main(hd::cli::CommandLineWords(argc, argv), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "hd15x5-cli: " << error.what() << '\n';
        return 1;
    }
}
