// 访问网站 and 在线升级 in the real window against a loopback site; the updater's start is
// recorded, not made.
#include "net/upgrade.h"

#include <QTest>

#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "test_support/upgrade_site.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Drives both commands through MainWindow::Execute, with the site address read from the settings
// file and the site itself played by site_. Callbacks in app::Environment take the place of the
// browser, the message boxes and the process start, so a test reads opened_, prompts_.told and
// started_ afterwards. An upgrade test publishes on site_, sets the address, builds the window and
// then calls Upgrade, which returns only when the worker is idle.
class UpgradeWindowTest : public GuiTest {
  protected:
    // A started window that runs as appDir_/hd15x5 and records what it would start.
    app::MainWindow& UpgradableWindow() {
        fs::create_directories(In("data"));
        WriteIniKey("system", "user", "测试员", In(files::kUserFile));
        // The old window goes before the next is built, as both would work in the same folder with
        // the same prompts_. A test may therefore call this twice.
        window_.reset();
        app::Environment env;
        env.appDir = appDir_;
        env.prompts = &prompts_;
        env.trayAvailable = [] { return false; };
        env.openUrl = [this](const QUrl& url) { opened_ << url; };
        env.programFile = appDir_ / "hd15x5";
        // The returned empty string counts as a successful start: the window then closes and tells
        // nothing. The program and its arguments are kept for the test to compare.
        env.startProgram = [this](const fs::path& program, const std::vector<std::string>& args) {
            started_.emplace_back(program, args);
            return std::string();
        };
        window_ = std::make_unique<app::MainWindow>(std::move(env));
        EXPECT_TRUE(window_->Start());
        window_->show();
        QApplication::processEvents();
        return *window_;
    }
    void SetSite(const std::string& address) {
        fs::create_directories(In(files::kSettingsFile).parent_path());
        // ASSERT leaves only this helper when it fails; the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kSiteAddressKey, address,
                                In(files::kSettingsFile)));
    }
    // Runs 在线升级 from its menu line and lets the worker finish.
    void Upgrade() {
        window_->Execute(app::Command::OnlineUpgrade);
        WaitUntilIdle();
        // Delivers what the finished job left in the event queue before the test looks at the
        // window.
        QApplication::processEvents();
    }

    testing_support::UpgradeSite site_;
    std::vector<std::pair<fs::path, std::vector<std::string>>> started_;
};

TEST_F(UpgradeWindowTest, VisitSiteOpensTheSetAddressOrSaysWhereToSetIt) {
    UpgradableWindow();
    window_->Execute(app::Command::VisitSite);
    EXPECT_TRUE(opened_.isEmpty());
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].contains(QStringLiteral("wz=网址")))
        << prompts_.told[0].toStdString();

    // The address is written while the window is already running, so the command has to read the
    // setting each time it runs and not once at the start.
    SetSite("https://soft.example.com");
    window_->Execute(app::Command::VisitSite);
    EXPECT_EQ(opened_, QList<QUrl>{QUrl(QStringLiteral("https://soft.example.com"))});
}

TEST_F(UpgradeWindowTest, ANewerVersionIsPlacedTheUpdaterStartedAndTheWindowClosed) {
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    SetSite(site_.Address());
    UpgradableWindow();
    Upgrade();
    ASSERT_EQ(started_.size(), 1u) << prompts_.told.join('\n').toStdString();
    EXPECT_EQ(started_[0].first, appDir_ / "Update");
    // Indexes 0 and 2 are read below, hence at least three arguments; the one at index 1 is not
    // compared.
    ASSERT_GE(started_[0].second.size(), 3u);
    EXPECT_EQ(started_[0].second[0], "--wait");
    EXPECT_EQ(started_[0].second[2], (appDir_ / "hd15x5").string());
    // The new program is laid beside the running one under the bak name, while the updater is
    // handed the path of the running one.
    EXPECT_EQ(ReadFileBytes(appDir_ / "hd15x5bak"), testing_support::kNewProgram);
    EXPECT_TRUE(prompts_.told.isEmpty()) << prompts_.told.join('\n').toStdString();
    // Closed the normal way: the settings were written on the way out.
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(ReadIniKey(keys::kSettingsSection, keys::kOmissionWindow, In(files::kSettingsFile))
                     .empty());
}

TEST_F(UpgradeWindowTest, UpToDateOrRefusedKeepsTheWindowOpen) {
    site_.PublishVersion(std::string(ProgramVersion()));
    SetSite(site_.Address());
    UpgradableWindow();
    Upgrade();
    site_.PublishVersion("1.0.0.1");
    // The version is now a newer one, so this refusal comes from the packages and not from the
    // version comparison.
    site_.PublishPackages("#!/bin/sh\necho tampered\n");
    Upgrade();
    ASSERT_EQ(prompts_.told.size(), 2);
    EXPECT_EQ(
        prompts_.told[0],
        QStringLiteral("经查，%1是最新版本，无需更新！").arg(QString::fromUtf8(ProgramVersion())));
    EXPECT_TRUE(prompts_.told[1].startsWith(QStringLiteral("在线升级未完成：")))
        << prompts_.told[1].toStdString();
    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(fs::exists(appDir_ / "hd15x5bak"));
    // The window's contents must be usable again after the job, not just visible.
    EXPECT_TRUE(Find<QWidget>("client")->isEnabled());
}

TEST_F(UpgradeWindowTest, ATamperedUpdaterIsReplacedAndARedirectElsewhereRefused) {
    // An Update already in the folder that is not the list's: the list's own is started.
    ASSERT_TRUE(WriteFileAtomic(appDir_ / "Update", "#!/bin/sh\necho tampered\n"));
    site_.PublishVersion("1.0.0.1");
    site_.PublishPackages();
    SetSite(site_.Address());
    UpgradableWindow();
    Upgrade();
    ASSERT_EQ(started_.size(), 1u) << prompts_.told.join('\n').toStdString();
    EXPECT_EQ(ReadFileBytes(appDir_ / "Update"), testing_support::kUpdaterProgram);

    // A list sent on to plain http elsewhere is refused, and the window names where it led.
    started_.clear();
    // The first run's download is removed, so that the check at the end speaks of the second run
    // alone.
    fs::remove(appDir_ / "hd15x5bak");
    site_.server.Serve("/soft/gx.rar",
                       testing_support::CannedResponse::Redirect("http://192.0.2.2:9/soft/gx.rar"));
    UpgradableWindow();
    Upgrade();
    EXPECT_TRUE(started_.empty());
    // The messages of both runs gather in prompts_.told, so a single one also shows that the
    // successful first run said nothing.
    ASSERT_EQ(prompts_.told.size(), 1);
    EXPECT_TRUE(prompts_.told[0].startsWith(QStringLiteral("在线升级未完成：版本清单下载失败")))
        << prompts_.told[0].toStdString();
    EXPECT_TRUE(prompts_.told[0].contains(QStringLiteral(
        "服务器把下载转向了 http://192.0.2.2:9/soft/gx.rar，未加密的 http 只能连到本机")))
        << prompts_.told[0].toStdString();
    EXPECT_FALSE(fs::exists(appDir_ / "hd15x5bak"));
}

}  // namespace
}  // namespace hd::test
