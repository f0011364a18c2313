// The version list the maker's site publishes: an INI-form file whose section "更新" gives, per
// program (by executable name), the latest version text and the SHA-256 of its unpacked file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

inline constexpr std::string_view kVersionSection = "更新";
inline constexpr std::string_view kDigestSuffix = ".sha256";  // key: executable name + this

struct VersionList {
    std::string latest;         // "" when the list has no key for the program
    std::string programDigest;  // lower-case hex; "" when the list gives none
    std::string updaterDigest;
};

// Reads the unpacked list (a missing or unreadable file reads as an empty list).
VersionList ReadVersionList(const std::filesystem::path& listFile, std::string_view executableName,
                            std::string_view updaterName);

}  // namespace hd
