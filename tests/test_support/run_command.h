// Runs a program as a user would and collects what it printed (standard error joined to standard
// output, including that of programs it left running) and its exit status. No shell stands in
// between: the words reach the program as they are, on Linux and on Windows alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hd::testing_support {

struct CommandOutcome {
    int status = -1;  // -1 when it did not start or did not exit normally
    std::string out;  // when it did not start: why not
};

// A program running beside the test. Its standard input stays open (and empty) until Wait or
// End, so a program that reads it runs until then.
class RunningProgram {
  public:
    RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    ~RunningProgram();  // ends it when still running
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return id_ > 0; }
    long long Id() const { return id_; }
    // Closes its input and waits until it and whatever holds its output have finished.
    CommandOutcome Wait();
    // Stops it at once, as a crash or a kill would.
    void End();

  private:
    long long id_ = 0;
    CommandOutcome outcome_;      // the reason when it did not start
    bool waited_ = false;         // outcome_ is final
    bool stopped_ = false;        // End was called: no exit status to report
    std::intptr_t process_ = -1;  // the process handle (Windows)
    std::intptr_t input_ = -1;    // our end of its standard input
    std::intptr_t output_ = -1;   // our end of its standard output and error
};

// A program found on every machine that runs until its input ends (Linux: cat, Windows: cmd).
std::filesystem::path ProgramThatWaitsForInput();

// Runs `program` with `arguments` and waits for it.
CommandOutcome RunProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments);

// The words of a command line as a user types them: separated by spaces, '...' for a word that
// holds spaces or is empty. No other shell syntax.
std::vector<std::string> Words(std::string_view line);

// RunProgram with the words of `arguments`.
CommandOutcome RunCommand(const std::filesystem::path& program, std::string_view arguments);

}  // namespace hd::testing_support
