// A fresh, empty folder for one test, removed again when the test ends. Its name carries the
// test's name and the process id, so tests running side by side never share a folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "store/file_names.h"

namespace hd::testing_support {

class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view tag = "hd") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name(tag);
        if (info) {
            name += '_';
            name += info->test_suite_name();
            name += '_';
            name += info->name();
        }
        name += '_';
        name += std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterised test names
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / files::PathFromUtf8(name);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace hd::testing_support
