#include "test_support/unreadable_file.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace hd::testing_support {

namespace fs = std::filesystem;

#ifdef _WIN32

UnreadableFile::UnreadableFile(const fs::path& path) : path_(path) {
    // No sharing at all: every other open of the file, ours included, is refused.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = file;
    made_ = true;
}

UnreadableFile::~UnreadableFile() {
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}

bool UnreadableFile::Untouched() const {
    // While it is held no one can replace or remove it; it must still be there, empty.
    std::error_code error;
    return fs::is_regular_file(path_, error) && fs::file_size(path_, error) == 0 && !error;
}

#else

UnreadableFile::UnreadableFile(const fs::path& path) : path_(path) {
    std::error_code error;
    fs::create_symlink(path.filename(), path, error);
    made_ = !error;
}

UnreadableFile::~UnreadableFile() = default;

bool UnreadableFile::Untouched() const {
    std::error_code error;
    return fs::is_symlink(path_, error);
}

#endif

}  // namespace hd::testing_support
