#include "cli/console.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#endif

namespace hd::cli {

#ifdef _WIN32

// Windows hands `argv` over in the ANSI code page, where a Chinese folder or form name loses its
// characters; the wide command line keeps them.
namespace {
std::string Utf8(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}
}  // namespace

void PrepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
}

Arguments CommandLineWords(int, char**) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    Arguments arguments;
    for (int i = 1; words && i < count; ++i) arguments.push_back(Utf8(words[i]));
    ::LocalFree(words);
    return arguments;
}

#else

void PrepareConsole() {}  // the terminal takes UTF-8 as it is

Arguments CommandLineWords(int argc, char** argv) {
    return Arguments(argv + 1, argv + argc);
}

#endif

}  // namespace hd::cli
