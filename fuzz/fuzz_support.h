// What every fuzz target shares: the input as text, a scratch folder for the readers that take
// a file, and the check that turns a broken property into a finding.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/text_codec.h"

// A property that does not hold for this input: libFuzzer keeps the input as a finding.
#define HD_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace hd::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One folder per process, in memory where the system has a tmpfs: the file readers are fuzzed
// through real files without wearing the disk.
inline const std::filesystem::path& ScratchFolder() {
    // Never destroyed, so the exit handler that removes the folder can still name it.
    static const auto* folder = [] {
        std::error_code error;
        std::filesystem::path base("/dev/shm");
        if (!std::filesystem::is_directory(base, error)) {
            base = std::filesystem::temp_directory_path();
        }
        auto* made =
            new std::filesystem::path(base / ("hd15x5-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

// Puts the input's bytes into `name` under the scratch folder, as a file the program would read.
inline std::filesystem::path ScratchFile(std::string_view name, std::string_view bytes) {
    const auto path = ScratchFolder() / std::filesystem::path(std::string(name));
    std::filesystem::create_directories(path.parent_path());
    HD_FUZZ_CHECK(WriteFileAtomic(path, bytes));
    return path;
}

}  // namespace hd::fuzz
