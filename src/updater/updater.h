// The updater: once the program that started it has ended, it swaps the new program file an
// online upgrade placed ("NAMEbak") in for the program, keeps the old one beside it as
// "NAME.old", and starts the new one. Whatever fails, the old program stays where it was.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hd::updater {

struct Request {
    std::optional<long> waitFor;  // the process to outlive
    std::filesystem::path program;
    std::vector<std::string> programArguments;  // for the new program
};

// From the command line "[--wait PID] PROGRAM [-- ARGUMENTS...]"; nullopt when it makes no
// sense (the reason goes to `err`).
std::optional<Request> ParseArguments(const std::vector<std::string>& words, std::ostream& err);

// The swap and the start. Says what it did on `out`, what went wrong on `err`; the exit status:
// 0 done, 1 nothing changed, 2 swapped but the new program did not start.
int Run(const Request& request, std::ostream& out, std::ostream& err);

std::filesystem::path BackupOf(const std::filesystem::path& program);  // NAME.old

}  // namespace hd::updater
