/*
 * Reads and writes the user's name as one ini key, and drops a cache file once a typed window
 * differs from the stored one. Both changes run inside ChangeDataFolder, while the reads are done
 * outside it.
 */
#include "workspace/folder_upkeep.h"

#include <system_error>

#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"

namespace hd {

std::string StoredUserName(const std::filesystem::path& appDir) {
    return ReadIniKey(keys::kUserSection, keys::kUser, files::In(appDir, files::kUserFile));
}

std::optional<Refusal> UserNameRefusal(std::string_view name) {
    // The name goes into a file and onto every slip: it must survive the file encoding.
    if (name.find_first_of("\r\n") != std::string_view::npos || !IsStorableText(name)) {
        return Refusal{"姓名中含有无法保存的字符，请重新输入。"};
    }
    return std::nullopt;
}

WriteResult SaveUserName(const std::filesystem::path& appDir, std::string_view name) {
    return ChangeDataFolder(appDir, [&] {
        return WriteIniKey(keys::kUserSection, keys::kUser, name,
                           files::In(appDir, files::kUserFile));
    });
}

void DropBankerDragCacheIfStale(const std::filesystem::path& appDir,
                                std::string_view typedOmissionWindow) {
    const CommandSettings stored = ReadCommandSettings(files::In(appDir, files::kSettingsFile));
    // The windows are compared as text, so "05" against a stored "5" counts as different and costs
    // a rebuilt cache.
    if (stored.unreadable || typedOmissionWindow == stored.omissionWindow) return;
    ChangeDataFolder(appDir, [&] {
        // The error_code overload keeps a failed removal from throwing, and the result is dropped.
        std::error_code error;
        std::filesystem::remove(files::In(appDir, files::kBankerDragCache), error);
        return WriteResult{};
    });
}

}  // namespace hd
