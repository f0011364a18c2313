// Many whole files written together, each one atomically: the bytes go to a temporary file
// beside the file, all temporaries reach the disk in one flush, and only then is each renamed
// over its file. A slip run writes thousands of files, and a flush per file would take seconds;
// a crash still leaves every file either old or new, never half written.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "store/text_codec.h"

namespace hd {

class FileBatch {
  public:
    FileBatch() = default;
    // Temporaries never committed are removed.
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // The bytes go to a temporary file now; `path` itself changes at Commit. A failure here
    // (a full disk, a folder that refuses) leaves nothing behind.
    WriteResult Add(const std::filesystem::path& path, std::string_view bytes);
    // UTF-8 text written as GBK; refused when a character has no GBK form.
    WriteResult AddText(const std::filesystem::path& path, std::string_view utf8);

    std::size_t Pending() const { return pending_.size(); }

    // Flushes the temporaries to disk, renames each over its file and flushes the folders. The
    // outcome of every file added since the last commit, in the order added.
    struct Committed {
        std::filesystem::path path;
        WriteResult result;
    };
    std::vector<Committed> Commit();

  private:
    struct Waiting {
        std::filesystem::path path;
        std::filesystem::path temp;
    };
    void ClearLeftovers(const std::filesystem::path& folder);

    std::vector<Waiting> pending_;
    std::vector<std::filesystem::path> cleared_;  // folders already rid of killed writers' files
};

}  // namespace hd
