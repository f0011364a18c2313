#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "net/program_start.h"
#include "store/text_codec.h"

extern char** environ;

namespace hd {

std::string StartProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.push_back(program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Locks and sockets stay with this process.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // Its own session: a closing terminal or a Ctrl+C meant for us does not stop it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return "不能启动 " + program.string() + "：" + SystemErrorText(error);
    return "";
}

}  // namespace hd
