// Things that stand where a reader expects a regular file: a FIFO no one writes to, a device, a
// link to nothing or to itself, a folder, a file over the reader's size limit. Each is made at a
// given path, for checking that a reader refuses it at once and says why, and that no writer
// puts a file of its own in its place.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hd::testing_support {

struct SpecialFile {
    std::string what;      // for the test's messages
    std::string reason;    // a piece of the reason a reader gives
    bool regular = false;  // a regular file after all (the oversized one): a writer may replace it
    // Makes it at the path; false when this system or this user cannot (the test then skips it).
    std::function<bool(const std::filesystem::path&)> make;
};

// The cases for a reader whose size limit is `limit` bytes. The oversized file is sparse: it
// takes no room on the disk, and a reader that reads it would show by taking its time. FIFOs and
// devices only where the system has them.
std::vector<SpecialFile> SpecialFiles(long long limit);

// What is at `path`, to compare before and after: its kind, a link's target, a file's size.
std::string Identity(const std::filesystem::path& path);

}  // namespace hd::testing_support
