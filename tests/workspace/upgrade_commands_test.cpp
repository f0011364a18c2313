// 访问网站 and 在线升级 on a scripted port: the setting, the messages and cues, and the start of
// the updater through a launcher that only records.
#include "workspace/upgrade_commands.h"

#include <gtest/gtest.h>

#include "net/sha256.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/platform.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "test_support/scratch_folder.h"
#include "test_support/upgrade_site.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Checks what the user sees when visiting the site and upgrading, with a ScriptedPort recording
// messages, cues and opened addresses. An upgrade goes through PrepareUpgrade, which can refuse
// before any request, then RunUpgrade, which downloads and checks the files, then FinishUpgrade,
// which speaks to the user and starts the updater. The fixture serves the downloads from a
// loopback server and hands in a launcher that only records its calls, so no program is run. The
// result of the last step says whether the running program should end.
TEST(VisitSite, OpensTheSetSiteOnly) {
    // says is a fragment the message must contain; it is left empty for an address that opens,
    // where nothing is told.
    struct Case {
        std::string site;
        bool opened;
        const char* says;
    };
    const Case cases[] = {
        {"https://soft.example.com", true, ""},
        {"", false, "wz=网址"},
        {"http://soft.example.com", false, "https://"},
        {"javascript:alert(1)", false, "地址无效"},
    };
    for (const Case& c : cases) {
        ScriptedPort port;
        EXPECT_EQ(VisitSite(c.site, port), c.opened) << c.site;
        if (c.opened) {
            EXPECT_EQ(port.opened, std::vector<std::string>{c.site});
            EXPECT_TRUE(port.told.empty());
        } else {
            EXPECT_TRUE(port.opened.empty()) << c.site;
            ASSERT_EQ(port.told.size(), 1u) << c.site;
            EXPECT_NE(port.told[0].find(c.says), std::string::npos) << port.told[0];
            EXPECT_EQ(port.cues, std::vector<std::string>{"error"});
        }
    }
}

// Three results are kept apart: an empty string when no address is set, the address itself, and
// nullopt when the file exists but cannot be read. Only the last one speaks to the user.
TEST(VisitSite, TheAddressComesFromTheSettingsFileOrItsUnreadabilityIsSaid) {
    testing_support::ScratchFolder folder("hd_site");
    ScriptedPort port;
    EXPECT_EQ(SiteAddress(folder.path(), port), "");
    const fs::path settings = files::In(folder.path(), files::kSettingsFile);
    fs::create_directories(settings.parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kSiteAddressKey, "https://h.test", settings));
    EXPECT_EQ(SiteAddress(folder.path(), port), "https://h.test");
    EXPECT_TRUE(port.told.empty());
    // A settings file that cannot be read is not a site that was never set.
    fs::remove(settings);
    // A folder in the file's place exists yet cannot be read as a settings file, so the failure
    // does not depend on permissions.
    fs::create_directories(settings);
    EXPECT_EQ(SiteAddress(folder.path(), port), std::nullopt);
    ASSERT_EQ(port.told.size(), 1u);
    EXPECT_NE(port.told[0].find("存在但无法读取"), std::string::npos) << port.told[0];
    EXPECT_EQ(port.cues, std::vector<std::string>{"error"});
}

// The upgrade from the outcome to what the user sees, against a loopback site.
class UpgradeCommandTest : public testing::Test {
  protected:
    // The whole command; true when the program should end.
    bool Upgrade(std::string_view ownVersion = "1.0.0.0") {
        // A refusal has already been told through the port, so the helper just returns false and
        // the program goes on.
        const auto request = PrepareUpgrade(place_, site_.Address(), ownVersion, port_);
        if (!request) return false;
        const UpgradeOutcome outcome = RunUpgrade(
            request->place, request->site, request->ownVersion,
            UpgradeDownloads([this](std::uint64_t, std::uint64_t total) { progressTotal_ = total; },
                             [] { return false; }));
        return FinishUpgrade(outcome, *request, port_, &launcher_, {"--appdir", "/data"});
    }

    testing_support::ScratchFolder folder_{"hd_upgrade_cmd"};
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    UpgradePlace place_{folder_.path(), "hd15x5"};
    testing_support::UpgradeSite site_;
    ScriptedPort port_;
    std::uint64_t progressTotal_ = 0;  // the last size the progress saw
    std::vector<std::pair<fs::path, std::vector<std::string>>> started_;
    std::string startProblem_;
    // An empty return means the updater started; other text is the reason it did not.
    // startProblem_ is read at the time of the call, so a test can set it after the fixture is
    // built.
    ProgramLauncher launcher_ = [this](const fs::path& program,
                                       const std::vector<std::string>& arguments) {
        started_.emplace_back(program, arguments);
        return startProblem_;
    };
};

TEST_F(UpgradeCommandTest, NoDataAndUpToDateSayTheirMessages) {
    // The list can be fetched but names only another program, which is answered like missing data,
    // not as being up to date.
    site_.PublishList(testing_support::VersionListText("other", "2.0.0.0", "", ""));
    EXPECT_FALSE(Upgrade());
    site_.PublishVersion("1.0.0.0");
    EXPECT_FALSE(Upgrade("1.0.0.0"));
    EXPECT_EQ(port_.told, (std::vector<std::string>{"对不起，不能接收到网络数据，请稍候再试！",
                                                    "经查，1.0.0.0是最新版本，无需更新！"}));
    // Being up to date is a normal answer with the ok cue, while the missing entry counts as an
    // error.
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"error", "ok"}));
    EXPECT_TRUE(started_.empty());
}

TEST_F(UpgradeCommandTest, ANewerVersionStartsTheUpdaterAndEnds) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    EXPECT_TRUE(Upgrade());
    EXPECT_TRUE(port_.told.empty());
    EXPECT_EQ(port_.cues, std::vector<std::string>{"1"});
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].first, place_.Updater());
    // The process id and the program's path come before the separator; what follows it is the
    // argument list given to FinishUpgrade, passed on unchanged.
    EXPECT_EQ(started_[0].second,
              (std::vector<std::string>{"--wait", std::to_string(platform::ProcessId()),
                                        place_.Program().string(), "--", "--appdir", "/data"}));
    // The new version still lies under its own name at this point: FinishUpgrade starts the
    // updater but does not move the file itself.
    EXPECT_TRUE(fs::exists(place_.NewProgram()));
    EXPECT_GT(progressTotal_, 0u);
}

TEST_F(UpgradeCommandTest, RefusalsStartNothingAndSayWhy) {
    site_.PublishVersion("1.0.0.1");
    // Changes the new program's content while the version list keeps the checksum of the proper
    // one, so the download succeeds and the comparison fails.
    site_.PublishPackages("#!/bin/sh\necho tampered\n");
    EXPECT_FALSE(Upgrade());
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_EQ(port_.told[0], "在线升级未完成：新版程序 hd15x5bak" + std::string(kProgramSuffix) +
                                 " 与版本清单中的校验值不符。没有启动任何程序。");
    // There is no "1" cue here, unlike in failures at the start of the updater: the refusal comes
    // before that stage.
    EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
    EXPECT_TRUE(started_.empty());
    // The rejected download must not stay where a later start could pick it up.
    EXPECT_FALSE(fs::exists(place_.NewProgram()));
}

TEST_F(UpgradeCommandTest, PlainHttpElsewhereIsRefusedOnEveryRedirect) {
    const std::string updater = "Update" + std::string(kProgramSuffix);
    // Each path is paired with the words that name it in the message. The program names end in a
    // space because the message sets one before 下载失败; the list's name has none.
    const std::pair<std::string, std::string> cases[] = {
        {"/soft/gx.rar", "版本清单"},
        {"/soft/hd15x5.rar", "新版程序 hd15x5bak" + std::string(kProgramSuffix) + " "},
        {"/soft/Update.rar", "升级程序 " + updater + " "},
    };
    for (const auto& [path, what] : cases) {
        SCOPED_TRACE(path);
        // Publishing again puts back the path the previous case redirected. Without it the second
        // case would still fail at the version list and not reach the new program.
        site_.PublishVersion("1.0.0.1");
        site_.PublishPackages();
        // Never reached: the address is refused before any connection to it.
        const std::string elsewhere =
            "http://192.0.2.2:" + std::to_string(site_.server.Port()) + path;
        // Must come after publishing, which would otherwise replace the redirect with the proper
        // file.
        site_.server.Serve(path, testing_support::CannedResponse::Redirect(elsewhere));
        port_ = ScriptedPort();
        EXPECT_FALSE(Upgrade());
        EXPECT_EQ(port_.told, std::vector<std::string>{"在线升级未完成：" + what +
                                                       "下载失败（下载 " + site_.server.Url(path) +
                                                       " 失败：服务器把下载转向了 " + elsewhere +
                                                       "，未加密的 http 只能连到本机（其他网站须用 "
                                                       "https），已拒绝）。没有启动任何程序。"});
        EXPECT_EQ(port_.cues, std::vector<std::string>{"error"});
        EXPECT_TRUE(started_.empty());
        // Neither file may remain, whichever of the three downloads was refused, so a half-fetched
        // pair is not left behind.
        EXPECT_FALSE(fs::exists(place_.NewProgram()));
        EXPECT_FALSE(fs::exists(place_.Updater()));
    }
}

TEST_F(UpgradeCommandTest, ATamperedUpdaterIsReplacedBeforeItStarts) {
    // Placed before the upgrade begins, to show that an updater already in the folder is not used
    // as it stands.
    ASSERT_TRUE(WriteFileAtomic(place_.Updater(), "#!/bin/sh\necho tampered\n"));
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    EXPECT_TRUE(Upgrade());
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].first, place_.Updater());
    // Compares the bytes, since the path alone would be the same for the old file and the new one.
    EXPECT_EQ(ReadFileBytes(place_.Updater()), testing_support::kUpdaterProgram);
    EXPECT_TRUE(port_.told.empty());
}

TEST_F(UpgradeCommandTest, AnUpdaterChangedAfterItsCheckIsNotStarted) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    // The steps are called one by one, not through Upgrade(), because the file has to change
    // between RunUpgrade's check and FinishUpgrade's start.
    const auto request = PrepareUpgrade(place_, site_.Address(), "1.0.0.0", port_);
    ASSERT_TRUE(request);
    const UpgradeOutcome outcome =
        RunUpgrade(request->place, request->site, request->ownVersion, UpgradeDownloads({}, {}));
    // Placed shows that the first check passed, so the refusal below can only come from a second
    // check just before the start.
    ASSERT_EQ(outcome.kind, UpgradeOutcome::Kind::Placed) << outcome.reason;
    ASSERT_TRUE(WriteFileAtomic(place_.Updater(), "#!/bin/sh\necho swapped\n"));
    EXPECT_FALSE(FinishUpgrade(outcome, *request, port_, &launcher_));
    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(port_.told, std::vector<std::string>{"在线升级未完成：升级程序 Update" +
                                                   std::string(kProgramSuffix) +
                                                   " 在启动前被改动，与版本清单中的校验值不符。"
                                                   "没有启动任何程序。"});
    // The "1" cue comes before the second check, so it is heard even though the start is then
    // refused.
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"1", "error"}));
}

TEST_F(UpgradeCommandTest, AnUpdaterThatDoesNotStartKeepsTheProgramRunning) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    // The files are all in order here; only the launcher reports failure, and its text must reach
    // the user inside the message.
    startProblem_ = "不能启动 Update：权限不够";
    // False keeps the program open. Ending it without a running updater would leave the user with
    // neither.
    EXPECT_FALSE(Upgrade());
    ASSERT_EQ(port_.told.size(), 1u);
    EXPECT_NE(port_.told[0].find("升级程序未能启动：不能启动 Update：权限不够"), std::string::npos);
    EXPECT_EQ(port_.cues, (std::vector<std::string>{"1", "error"}));
}

TEST_F(UpgradeCommandTest, AnUnsetOrPlainSiteIsRefusedBeforeAnyDownload) {
    for (const char* site : {"", "http://soft.example.com"}) {
        ScriptedPort port;
        EXPECT_FALSE(PrepareUpgrade(place_, site, "1.0.0.0", port)) << site;
        EXPECT_EQ(port.cues, std::vector<std::string>{"error"});
    }
    // The refusal happens in PrepareUpgrade, so not even the version list is asked for.
    EXPECT_TRUE(site_.server.Requests().empty());
}

TEST_F(UpgradeCommandTest, AnInstalledCopyIsLeftToThePackageManager) {
    // A bin/ folder with share/hd15x5 beside it is an installed tree.
    std::filesystem::create_directories(folder_.path() / "bin");
    std::filesystem::create_directories(folder_.path() / "share" / "hd15x5");
    ScriptedPort port;
    // The site's address is the one the other tests use successfully, so the refusal can come only
    // from the place.
    EXPECT_FALSE(
        PrepareUpgrade({folder_.path() / "bin", "hd15x5"}, site_.Address(), "1.0.0.0", port));
    EXPECT_EQ(port.told, std::vector<std::string>{std::string(kInstalledCopyMessage)});
    EXPECT_EQ(port.cues, std::vector<std::string>{"error"});
    EXPECT_TRUE(site_.server.Requests().empty());
}

}  // namespace
}  // namespace hd
