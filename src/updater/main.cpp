// Update: started by an online upgrade, it swaps in the verified new program file and starts it.
#include <iostream>
#include <string>
#include <vector>

#include "updater/updater.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const auto request = hd::updater::ParseArguments(words, std::cerr);
    if (!request) return 1;
    return hd::updater::Run(*request, std::cout, std::cerr);
}
