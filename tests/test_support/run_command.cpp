/*
 * Starts a program with its standard input and output on pipes, collects what it prints and
 * reports its exit status. Each system has its own RunningProgram: the constructor starts the
 * child, Wait closes the input, reads the output to its end and waits for the child to exit, and
 * End kills the child but leaves the cleaning up to Wait. RunCommand splits a line with Words and
 * hands over to RunProgram, which starts and waits in one call. When the spawn itself fails, its
 * message is left in outcome_.
 */
#include "test_support/run_command.h"

#ifdef _WIN32
#include <windows.h>

#include "store/file_names.h"
#include "store/platform.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace hd::testing_support {

#ifdef _WIN32

namespace {
HANDLE Handle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}
std::intptr_t Kept(HANDLE h) {
    return reinterpret_cast<std::intptr_t>(h);
}
void Close(std::intptr_t& h) {
    if (h != -1) ::CloseHandle(Handle(h));
    h = -1;
}
}  // namespace

RunningProgram::RunningProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments) {
    // All four pipe ends come out inheritable; the parent's two lose the flag below. A child
    // holding its own copy of the write end of its input would never see that input end.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!::CreatePipe(&inRead, &inWrite, &inherited, 0)) return;
    if (!::CreatePipe(&outRead, &outWrite, &inherited, 0)) {
        ::CloseHandle(inRead);
        ::CloseHandle(inWrite);
        return;
    }
    // The child gets only its own ends.
    ::SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

    const std::u8string name = program.u8string();
    std::vector<std::string> words = {std::string(name.begin(), name.end())};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // CreateProcessW may write into the command line, so it gets a modifiable buffer.
    std::wstring line = files::PathFromUtf8(platform::QuotedCommandLine(words)).wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = outWrite;
    PROCESS_INFORMATION started{};
    const bool ok =
        ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &started);
    ::CloseHandle(inRead);
    ::CloseHandle(outWrite);
    input_ = Kept(inWrite);
    output_ = Kept(outRead);
    if (!ok) {
        outcome_.out = "cannot start " + std::string(name.begin(), name.end()) + ": error " +
                       std::to_string(::GetLastError());
        Close(input_);
        Close(output_);
        return;
    }
    ::CloseHandle(started.hThread);
    process_ = Kept(started.hProcess);
    id_ = started.dwProcessId;
}

CommandOutcome RunningProgram::Wait() {
    if (!Started() || waited_) return outcome_;
    Close(input_);
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(Handle(output_), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        outcome_.out.append(buffer, read);
    }
    Close(output_);
    // Text written to standard output ends its lines with CR LF here; the tests compare lines.
    for (std::size_t at = 0; (at = outcome_.out.find("\r\n", at)) != std::string::npos;) {
        outcome_.out.erase(at, 1);
    }
    ::WaitForSingleObject(Handle(process_), INFINITE);
    DWORD code = 0;
    // After End the code could be the 1 passed to TerminateProcess, so the status keeps its
    // initial value.
    if (!stopped_ && ::GetExitCodeProcess(Handle(process_), &code)) {
        outcome_.status = static_cast<int>(code);
    }
    Close(process_);
    waited_ = true;
    return outcome_;
}

void RunningProgram::End() {
    if (!Started() || waited_) return;
    ::TerminateProcess(Handle(process_), 1);
    stopped_ = true;
}

std::filesystem::path ProgramThatWaitsForInput() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::filesystem::path(std::wstring(folder, length)) / "cmd.exe";
}

#else

std::filesystem::path ProgramThatWaitsForInput() {
    return "/bin/cat";
}

namespace {
void Close(std::intptr_t& fd) {
    if (fd != -1) ::close(static_cast<int>(fd));
    fd = -1;
}
}  // namespace

RunningProgram::RunningProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments) {
    int input[2], output[2];
    // Close-on-exec keeps the parent's ends out of the child; the dup2 copies on 0, 1 and 2 do not
    // carry the flag and stay open.
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change until the spawn is done.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (error != 0) {
        outcome_.out = "cannot start " + program.string() + ": " + std::strerror(error);
        Close(input_);
        Close(output_);
        return;
    }
    id_ = child;
}

CommandOutcome RunningProgram::Wait() {
    if (!Started() || waited_) return outcome_;
    // The child sees the end of its input now; a program such as cat would otherwise never finish,
    // and the read below would wait with it.
    Close(input_);
    char buffer[4096];
    for (;;) {
        // read returns 0 once no write end is open, which is why the constructor closes its own
        // output[1]. A read interrupted by a signal is tried again.
        const ssize_t read = ::read(static_cast<int>(output_), buffer, sizeof buffer);
        if (read > 0) {
            outcome_.out.append(buffer, static_cast<std::size_t>(read));
        } else if (read == 0 || errno != EINTR) {
            break;
        }
    }
    Close(output_);
    int status = 0;
    // Waited for only after the output is drained: a child blocked on a full pipe could not exit.
    while (::waitpid(static_cast<pid_t>(id_), &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal, as after End, has no exit code and reports -1.
    outcome_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    waited_ = true;
    return outcome_;
}

void RunningProgram::End() {
    if (!Started() || waited_) return;
    ::kill(static_cast<pid_t>(id_), SIGKILL);
    stopped_ = true;
}

#endif

RunningProgram::~RunningProgram() {
    // The child is killed first so that the destructor does not hang on one that keeps running;
    // Wait then collects it and closes the pipes.
    if (Started() && !waited_) {
        End();
        Wait();
    }
}

CommandOutcome RunProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments) {
    return RunningProgram(program, arguments).Wait();
}

// Splits at spaces outside single quotes, and quoted text joins what it touches: --dir 'a b' gives
// the two words --dir and a b, and '' gives one empty word. An unclosed quote runs to the end of
// the line.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

CommandOutcome RunCommand(const std::filesystem::path& program, std::string_view arguments) {
    return RunProgram(program, Words(arguments));
}

}  // namespace hd::testing_support
