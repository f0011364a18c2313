// The program's INI-form files: exact, case-sensitive sections and keys, no trimming, CR LF.
// The text functions work on a file's UTF-8 text in memory; the file functions read (and
// rewrite) the file whole through the text codec.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "store/text_codec.h"

namespace hd {

// ---- on texts ----
std::string IniKeyFromText(std::string_view text, std::string_view section, std::string_view key);
std::string IniSectionFromText(std::string_view text, std::string_view section);
// The text after setting section/key to value (the rules of the program's writer).
std::string IniTextWithKey(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

// ---- on files ----
std::string ReadWholeFile(const std::filesystem::path& path);
std::string ReadIniKey(std::string_view section, std::string_view key,
                       const std::filesystem::path& path);
std::string ReadIniSection(std::string_view section, const std::filesystem::path& path);
// Rewrites the file whole; a failed write leaves the old file as it was and is reported, and
// a file that exists but cannot be read is not rewritten.
WriteResult WriteIniKey(std::string_view section, std::string_view key, std::string_view value,
                        const std::filesystem::path& path);

// ---- stored numbers ----
// The leading-number rule: blanks skipped, then the longest prefix forming a decimal number
// (optional sign, digits, optional point and digits); 0 when there is none.
double LeadingNumber(std::string_view text);
// The same, rounded to the nearest integer with halves to the even neighbour.
long long LeadingInteger(std::string_view text);

}  // namespace hd
