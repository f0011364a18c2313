// hd15x5-cli upgrade against a loopback site: what it places, what it says, its exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/upgrade.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "test_support/run_command.h"
#include "test_support/scratch_folder.h"
#include "test_support/upgrade_site.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;

// Runs the upgrade command against a test site and judges it by exit status, printed text and the
// program files left in a scratch folder. A test publishes to the site first and calls Upgrade
// after, so that the run finds the version list and packages it is meant to meet. Where files
// should be placed, their bytes are compared with the published ones; where the run should stop,
// they must be absent.
class CliUpgradeTest : public testing::Test {
  protected:
    // The folder is quoted so that a path with spaces stays one argument; options goes in as it
    // is, so callers quote their own.
    testing_support::CommandOutcome Upgrade(const std::string& options) {
        return RunCommand(HD_CLI_PATH, "--dir '" + dir_.string() + "' upgrade " + options);
    }
    std::string Site() const { return "--site " + site_.Address(); }
    // A program file of the folder by its name, as the system names programs.
    fs::path Program(const char* name) const {
        // The suffix is joined to the name before the slash operator, which would otherwise make
        // it a path component of its own.
        return dir_ / (std::string(name) + std::string(kProgramSuffix));
    }

    testing_support::ScratchFolder scratch_{"hd_cli_upgrade"};
    // Declared after scratch_, since members are initialised in declaration order and this one
    // needs its path.
    const fs::path dir_ = scratch_.path();
    testing_support::UpgradeSite site_;
};

TEST_F(CliUpgradeTest, PlacesTheVerifiedFilesWithoutStarting) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    const auto placed = Upgrade(Site() + " --no-start");
    EXPECT_EQ(placed.status, 0) << placed.out;
    // Text and disk are checked separately: the message must give the full path and new version,
    // and the bytes below show what was really written.
    EXPECT_NE(placed.out.find("placed " + Program("hd15x5bak").string() + " (1.0.0.1)"),
              std::string::npos)
        << placed.out;
    EXPECT_NE(placed.out.find("not started"), std::string::npos) << placed.out;
    EXPECT_EQ(ReadFileBytes(Program("hd15x5bak")), testing_support::kNewProgram);
    EXPECT_EQ(ReadFileBytes(Program("Update")), testing_support::kUpdaterProgram);
}

TEST_F(CliUpgradeTest, ATamperedUpdaterIsReplacedByTheVerifiedOne) {
    // Asserted, because without this differing file the run would be an ordinary first placing and
    // prove nothing about replacement.
    ASSERT_TRUE(WriteFileAtomic(Program("Update"), "#!/bin/sh\necho tampered\n"));
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    const auto placed = Upgrade(Site() + " --no-start");
    EXPECT_EQ(placed.status, 0) << placed.out;
    EXPECT_NE(placed.out.find("placed " + Program("Update").string() +
                              " (the one there did not match the list)"),
              std::string::npos)
        << placed.out;
    EXPECT_EQ(ReadFileBytes(Program("Update")), testing_support::kUpdaterProgram);
}

TEST_F(CliUpgradeTest, UpToDateRefusedOrUnreachable) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and get the site as their
        // argument.
        void (*publish)(testing_support::UpgradeSite& site);
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"same version", [](testing_support::UpgradeSite& site) { site.PublishVersion("1.0.0.0"); },
         0, "经查，1.0.0.0是最新版本，无需更新！"},
        {"no list", [](testing_support::UpgradeSite&) {}, 1,
         "对不起，不能接收到网络数据，请稍候再试！"},
        {"no program package",
         [](testing_support::UpgradeSite& site) { site.PublishVersion("1.0.0.1"); }, 1,
         "新版程序 hd15x5bak" + std::string(kProgramSuffix) + " 下载失败"},
        {"tampered package",
         [](testing_support::UpgradeSite& site) {
             site.PublishVersion("1.0.0.1");
             site.PublishPackages("#!/bin/sh\necho tampered\n");
         },
         1, "与版本清单中的校验值不符"},
        {"list redirected to plain http elsewhere",
         [](testing_support::UpgradeSite& site) {
             site.PublishVersion("1.0.0.1");
             site.PublishPackages();
             // Served after PublishPackages, so that the redirect is the last answer set for this
             // path. The target is in a range reserved for documentation.
             site.server.Serve("/soft/gx.rar", testing_support::CannedResponse::Redirect(
                                                   "http://192.0.2.2:9/soft/gx.rar"));
         },
         1,
         "服务器把下载转向了 http://192.0.2.2:9/soft/gx.rar，未加密的 http "
         "只能连到本机（其他网站须用 "
         "https），已拒绝"},
    };
    for (const Case& c : cases) {
        // This site hides the fixture's site_, so nothing published for one case is left for the
        // next.
        testing_support::UpgradeSite site;
        c.publish(site);
        // There is no --no-start here, as no case should get as far as having a program to start.
        const auto outcome = Upgrade("--site " + site.Address());
        EXPECT_EQ(outcome.status, c.status) << c.what << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.what << "\n" << outcome.out;
        // The folder is shared by the cases, so a program left by one would also fail those after
        // it.
        EXPECT_FALSE(fs::exists(Program("hd15x5bak"))) << c.what;
        EXPECT_FALSE(fs::exists(Program("Update"))) << c.what;
    }
}

TEST_F(CliUpgradeTest, TheSiteComesFromTheSettingElseItSaysWhereToSetIt) {
    const auto unset = Upgrade("");
    EXPECT_EQ(unset.status, 1);
    EXPECT_NE(unset.out.find("wz=网址"), std::string::npos) << unset.out;

    site_.PublishVersion("1.0.0.0");
    const fs::path settings = files::In(dir_, files::kSettingsFile);
    // Makes the settings file's folder if it is not there yet; an existing one is no error.
    fs::create_directories(settings.parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kSiteAddressKey, site_.Address(), settings));
    const auto fromSetting = Upgrade("");
    EXPECT_EQ(fromSetting.status, 0) << fromSetting.out;
    EXPECT_NE(fromSetting.out.find("up to date: 1.0.0.0"), std::string::npos) << fromSetting.out;

    // The setting written above still names a working site, so status 1 also shows that --site
    // takes precedence over it.
    const auto plain = Upgrade("--site http://soft.example.com");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("https://"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace hd
