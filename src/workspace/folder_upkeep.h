// Small changes the window makes to the data folder outside any command: the user's name asked
// for at the first start, and the banker/drag cache that a new omission window makes stale.
// Like every change of the folder, each takes the folder's lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/refusal.h"
#include "store/text_codec.h"

namespace hd {

// The name stored for the slips' maker; empty when none is stored (or the file is unreadable).
std::string StoredUserName(const std::filesystem::path& appDir);
// A name that could not be stored as typed (a line break, a character the file cannot hold).
std::optional<Refusal> UserNameRefusal(std::string_view name);
WriteResult SaveUserName(const std::filesystem::path& appDir, std::string_view name);

// The cache holds banker/drag counts for the stored omission window: once the window is typed
// differently from the stored one, the cache goes (the next run makes it anew). An unreadable
// settings file leaves it, since then nothing is known to differ.
void DropBankerDragCacheIfStale(const std::filesystem::path& appDir,
                                std::string_view typedOmissionWindow);

}  // namespace hd
