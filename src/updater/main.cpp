// Update: started by an online upgrade, it swaps in the verified new program file and starts it.
#include <iostream>
#include <string>
#include <vector>

#include "store/platform.h"
#include "updater/updater.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> words = hd::platform::CommandLineWords(argc, argv);
    const auto request = hd::updater::ParseArguments(words, std::cerr);
    if (!request) return 1;
    return hd::updater::Run(*request, std::cout, std::cerr);
}
