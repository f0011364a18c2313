// A file that exists and that no one, root included, can read, for checking that a writer never
// takes it for missing and replaces it. On Linux a link that points to itself; on Windows a file
// this test holds open without sharing it (other programs too are refused it until it is let go).
#pragma once

#include <filesystem>

namespace hd::testing_support {

class UnreadableFile {
  public:
    explicit UnreadableFile(const std::filesystem::path& path);
    ~UnreadableFile();  // lets go of it; the file stays
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool Made() const { return made_; }
    // Still the file that was made, not replaced by another.
    bool Untouched() const;

  private:
    std::filesystem::path path_;
    bool made_ = false;
    void* handle_ = nullptr;  // Windows: the handle that keeps others out
};

}  // namespace hd::testing_support
