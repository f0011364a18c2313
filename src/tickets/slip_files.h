// Slip files: the period a slip is for, the names, which names may become files, the three
// layouts (complete, own-pick, optimised) and the rules every reader of a slip uses. A slip is
// GBK text with CR LF line ends in the slip folder, named <name>.t.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/history.h"
#include "store/refusal.h"
#include "store/text_codec.h"

namespace hd {

inline constexpr std::string_view kSlipSeparator = "==============================";
inline constexpr std::string_view kSlipExtension = ".t";

// ---- the period ----
// The period every new slip is for: the one after the newest draw, seven characters (cut or
// padded with blanks); when its year is not `currentYear` (a new year, or no draws at all) the
// first period of `currentYear`.
std::string NextPeriod(const History& history, int currentYear);

// ---- names ----
// period + "期" + form name + "→" + item, every "*" of the item as "#".
std::string CompleteSlipName(std::string_view period, std::string_view formName,
                             std::string_view itemText);
std::string OwnPickSlipName(std::string_view period, int n);    // period + "期自选单-" + n
std::string OptimisedSlipName(std::string_view period, int n);  // period + "期优选单-" + n

// The file of a slip name, or why the name cannot be one: every name becomes a file in the
// slip folder and nowhere else. Used by every writer and by the list before it deletes.
struct SlipFileName {
    std::filesystem::path path;
    std::optional<Refusal> refusal;  // set: no file may be made or deleted for the name
    explicit operator bool() const { return !refusal; }
};
SlipFileName SlipFileOf(const std::filesystem::path& appDir, std::string_view name);
std::filesystem::path SlipFolder(const std::filesystem::path& appDir);
// The name `nameOf(n)` for the smallest n from 1 whose file does not exist yet, reserved by making
// its file (empty) in one step that fails when the name is taken: two programs making numbered
// slips at once never get the same name. `reserved` is false when no file could be made (the
// write that follows then says why).
struct ReservedSlipName {
    std::string name;
    bool reserved = false;
};
ReservedSlipName ReserveSlipName(const std::filesystem::path& appDir,
                                 const std::function<std::string(int n)>& nameOf);

// ---- when and by whom ----
using SlipTime = std::chrono::system_clock::time_point;
// The local date and time as a Chinese system writes them, year first: "2026/12/16 18:26:57",
// with no leading zero in month, day and hour ("2026/7/4 8:05:03"). No reader of a slip takes
// the text apart, so slips with any other form read as before.
std::string LocalDateTimeText(SlipTime time);
int LocalYear(SlipTime time);
// The clock slips read, replaceable so that tests see fixed times.
struct SlipClock {
    std::function<SlipTime()> now = [] { return std::chrono::system_clock::now(); };
    std::function<std::string(SlipTime)> text = LocalDateTimeText;
};
// "投单制作：": the user's name from the user file ("" when there is none).
std::string SlipMaker(const std::filesystem::path& appDir);

// ---- layouts ----
struct SlipHeader {
    std::string period;
    std::string maker;
    std::string madeAt;  // the date and time text
};
// Combinations are given by their index in the enumeration, lines as ComboLines.
std::string CompleteSlipText(const SlipHeader& header, std::string_view formName,
                             std::string_view itemText,
                             const std::vector<std::uint16_t>& combinations);
// Banker and drag lists as number lists ("03 11 "); no banker line when there are none.
std::string OwnPickSlipText(const SlipHeader& header, std::string_view bankers,
                            std::string_view drags, std::int64_t bets,
                            const std::vector<std::string>& lines);
std::string OptimisedSlipText(const SlipHeader& header, const std::vector<std::string>& sources,
                              std::int64_t sourceBets, int lo, int hi,
                              const std::vector<std::uint16_t>& kept);

// ---- reading ----
// A slip's file as every reader of slips takes it: `path` (a SlipFileOf path) read as a file of
// at most kFileReadLimit bytes, its bytes as they are on disk. A link that leads out of the slip
// folder is refused as unreadable, so that a slip never shows another file.
FileRead ReadSlipFile(const std::filesystem::path& path);
// The same as text (UTF-8).
FileRead ReadSlipText(const std::filesystem::path& path);
// The number after "投注金额：" (0 without that line).
std::int64_t SlipBetCount(std::string_view text);
// Everything after the last "=".
std::string_view SlipCombinationSection(std::string_view text);
// The first seven characters of a name.
std::string SlipPeriod(std::string_view name);
bool IsOptimisedSlip(std::string_view text);  // holds "分别为："

}  // namespace hd
