/*
 * Turns the unpacked list file into the three texts the upgrade compares; the file is read once
 * and each key is looked up in that same text, so the values cannot come from different states of
 * the file.
 */
#include "net/version_list.h"

#include <cctype>

#include "store/ini.h"

namespace hd {

namespace {

// Digests may be published in either case; they are compared in lower case.
std::string LowerHex(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

VersionList ReadVersionList(const std::filesystem::path& listFile, std::string_view executableName,
                            std::string_view updaterName) {
    const std::string text = ReadTextFile(listFile);
    auto key = [&text](std::string_view name) {
        return IniKeyFromText(text, kVersionSection, name);
    };
    VersionList list;
    // Left in its own case, unlike the digests, as the upgrade compares version texts exactly.
    list.latest = key(executableName);
    list.programDigest = LowerHex(key(std::string(executableName) + std::string(kDigestSuffix)));
    list.updaterDigest = LowerHex(key(std::string(updaterName) + std::string(kDigestSuffix)));
    return list;
}

}  // namespace hd
