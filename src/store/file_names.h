// Every file and settings key the program reads or writes, in one place. Paths are relative to
// the program folder (AppDir).
#pragma once

#include <filesystem>
#include <string_view>

namespace hd::files {

inline constexpr std::string_view kUserFile = "data/SheZhi.ini";               // [system] user=
inline constexpr std::string_view kSettingsFile = "data/hd15x5/sz.ini";        // [s] keys below
inline constexpr std::string_view kHistoryStore = "data/CPdata/hd15x5data.h";  // [h] year=digits
inline constexpr std::string_view kViewStateFile = "data/hd15x5/data";
inline constexpr std::string_view kSummaryFile = "data/hd15x5/all";
inline constexpr std::string_view kBankerDragCache = "data/增量.ini";  // [增量]
inline constexpr std::string_view kSlipFolder = "data/hd15x5";         // <name>.t
inline constexpr std::string_view kScratchFile = "temp.txt";
inline constexpr std::string_view kUpgradeList = "temp.ini";
// Held while a stored file changes (store/data_folder_lock.h); never deleted.
inline constexpr std::string_view kDataFolderLock = "data/hd15x5-write.lock";
inline constexpr std::string_view kMusicFolder = "music";  // <cue>.wav
inline constexpr std::string_view kBallPicture = "data/CPdata/ball.jpg";
inline constexpr std::string_view kBallPicture610 = "data/CPdata/ball1.jpg";

// Folders made at start.
inline constexpr std::string_view kDataFolder = "data";
inline constexpr std::string_view kProgramDataFolder = "data/hd15x5";
inline constexpr std::string_view kPictureFolder = "data/CPdata";

// A path from UTF-8 text. A narrow string would be read in the system's code page where that is
// not UTF-8 (Windows), and lose its Chinese characters.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::filesystem::path In(const std::filesystem::path& appDir, std::string_view relative) {
    return appDir / PathFromUtf8(relative);
}

}  // namespace hd::files

namespace hd::keys {

inline constexpr std::string_view kUserSection = "system";
inline constexpr std::string_view kUser = "user";

inline constexpr std::string_view kSettingsSection = "s";
inline constexpr std::string_view kShowBallPanel = "c1";    // Check1 显示号球盘
inline constexpr std::string_view kTooltipsOff = "c3";      // Check3 关闭功能提示
inline constexpr std::string_view kSoundOff = "ch4";        // Check4 关闭声音提示
inline constexpr std::string_view kBallSortCaption = "c5";  // 按温度排序 / 按球值排序
inline constexpr std::string_view kOmissionWindow = "t3";   // Text3, the N of the run
inline constexpr std::string_view kParameterFrame = "cs";   // Frame1 left|top
inline constexpr std::string_view kBallFrame = "f3";        // Frame3 left|top
inline constexpr std::string_view kChartFrame = "zst";      // frameZST left|top
inline constexpr std::string_view kWindow = "w";            // state|left|top|width|height
inline constexpr std::string_view kFormListIndex = "xm";    // Listxm selection
inline constexpr std::string_view kBallStates = "hq";       // 15 × "0"/"1"/"2"
inline constexpr std::string_view kBallNumbers = "hqz";     // 30 digits
inline constexpr std::string_view kResultsPage = "kjwy";    // page opened after a first prize
// The random orderings are "随1" .. "随10".
inline constexpr std::string_view kRandomOrderingPrefix = "随";

inline constexpr std::string_view kHistorySection = "h";
inline constexpr std::string_view kBankerDragSection = "增量";

}  // namespace hd::keys

namespace hd {

// Settings of section "s" the user sets by hand; each is empty until set, and nothing is fetched
// or opened before.
// Host of the outside number-distribution chart page (scheme and host, no path).
inline constexpr std::string_view kChartHostKey = "fbt";
// Address of the maker's web site (scheme and host) for 访问网站 and 在线升级.
inline constexpr std::string_view kSiteAddressKey = "wz";
// Site of the yearly results pages for 更新数据 (a host, taken as https, or scheme and host).
inline constexpr std::string_view kResultsHostKey = "kj";
// Seconds a wheel (旋转矩阵) may search for fewer lines, 0 to 3600; 1 when empty.
inline constexpr std::string_view kWheelSecondsKey = "xzsj";
// How many of the latest draws 回测推荐 tests; 200 when empty.
inline constexpr std::string_view kBacktestStepsKey = "hcqs";

}  // namespace hd
