// Starting another program in the Windows build.
#include <windows.h>

#include "net/program_start.h"
#include "store/platform.h"
#include "store/text_codec.h"

namespace hd {

namespace {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

}  // namespace

std::string StartProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments) {
    const std::u8string name = program.u8string();
    std::vector<std::string> words = {std::string(name.begin(), name.end())};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::wstring line = Wide(platform::QuotedCommandLine(words));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No handles passed on, and a group of its own: a Ctrl+C meant for us does not stop it.
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr,
                          &startup, &started)) {
        return "不能启动 " + program.string() + "：" + SystemErrorText(platform::LastSystemError());
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return "";
}

}  // namespace hd
