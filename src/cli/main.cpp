// hd15x5-cli: the program's commands without a window (see cli.cpp for the list).
#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
    try {
        return hd::cli::Main(hd::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "hd15x5-cli: " << error.what() << '\n';
        return 1;
    }
}
