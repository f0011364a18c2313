// The data folder and the shipped files of a portable copy, an installed copy and a folder named
// on the command line.
#include "store/program_folders.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class ProgramFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(portable_);
        fs::create_directories(installed_);
        fs::create_directories(share_ / "music");
        std::ofstream(share_ / "music" / "ok.wav") << "cue";
    }
    Surroundings From(const fs::path& program) const {
        return {program, "", (root_ / "home").string()};
    }

    testing_support::ScratchFolder scratch_{"hd_folders"};
    const fs::path root_ = scratch_.path();
    const fs::path portable_ = root_ / "portable";
    const fs::path installed_ = root_ / "usr" / "bin";
    const fs::path share_ = root_ / "usr" / "share" / "hd15x5";
    const fs::path userFolder_ = root_ / "home" / ".local" / "share" / "hd15x5";
};

TEST_F(ProgramFoldersTest, PortableInstalledAndChosenFolders) {
    struct Case {
        const char* what;
        fs::path program;
        fs::path chosen;
        fs::path expected;
    };
    const Case cases[] = {
        {"a portable copy keeps its data beside itself", portable_, "", portable_},
        {"an installed copy uses the user's data folder", installed_, "", userFolder_},
        {"a named folder wins over the portable copy", portable_, root_ / "mine", root_ / "mine"},
        {"a named folder wins over the installed copy", installed_, root_ / "mine", root_ / "mine"},
    };
    for (const auto& c : cases) {
        const auto folder = ChooseDataFolder(c.chosen, From(c.program));
        EXPECT_EQ(folder.path, c.expected) << c.what;
        EXPECT_EQ(folder.error, "") << c.what;
    }
    // The user's data folder was made; a named one is left to the command that uses it.
    EXPECT_TRUE(fs::is_directory(userFolder_));
    EXPECT_FALSE(fs::exists(root_ / "mine"));
}

TEST_F(ProgramFoldersTest, ReadOnlyPortableCopyUsesTheUserDataFolder) {
    fs::permissions(portable_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
#ifdef _WIN32
    GTEST_SKIP() << "a read-only folder still takes new files on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
#endif
    EXPECT_TRUE(IsInstalledCopy(portable_));
    EXPECT_EQ(ChooseDataFolder("", From(portable_)).path, userFolder_);
    // Its shipped files are still its own.
    EXPECT_EQ(ShippedFolder(portable_), portable_);
    fs::permissions(portable_, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ProgramFoldersTest, UserDataFolderFromTheEnvironment) {
    struct Case {
        std::string xdg;
        std::string home;
        fs::path expected;
    };
    const std::string home = (root_ / "home").string();
    const Case cases[] = {
        {(root_ / "xdg").string(), "", root_ / "xdg" / "hd15x5"},
        {"relative/xdg", home, userFolder_},  // not valid: passed over
        {"", home, userFolder_},
    };
    for (const auto& c : cases) {
        const auto folder = ChooseDataFolder("", {installed_, c.xdg, c.home});
        EXPECT_EQ(folder.path, c.expected) << c.xdg << " | " << c.home;
        EXPECT_TRUE(fs::is_directory(folder.path));
    }
}

TEST_F(ProgramFoldersTest, NoUserDataFolderIsReported) {
    const auto noHome = ChooseDataFolder("", {installed_, "", ""});
    EXPECT_TRUE(noHome.path.empty());
    EXPECT_NE(noHome.error.find("HOME is not set"), std::string::npos) << noHome.error;

    // A file stands where the folder belongs.
    std::ofstream(root_ / "xdg") << "not a folder";
    const auto blocked = ChooseDataFolder("", {installed_, (root_ / "xdg").string(), ""});
    EXPECT_TRUE(blocked.path.empty());
    EXPECT_NE(blocked.error.find("cannot make the data folder"), std::string::npos)
        << blocked.error;
}

TEST_F(ProgramFoldersTest, InstalledCopyIsKnownEvenWhereItCouldWrite) {
    // An administrator's program in /usr/bin can write there, but its files are the package's.
    EXPECT_TRUE(IsInstalledCopy(installed_));
    EXPECT_FALSE(IsInstalledCopy(portable_));
    EXPECT_TRUE(IsInstalledCopy(root_ / "missing"));
    // bin/ without the shipped files beside it is an ordinary folder.
    fs::create_directories(root_ / "opt" / "bin");
    EXPECT_FALSE(IsInstalledCopy(root_ / "opt" / "bin"));
}

TEST_F(ProgramFoldersTest, ShippedFilesComeFromTheDataFolderFirst) {
    EXPECT_EQ(ShippedFolder(installed_), share_);
    EXPECT_EQ(ShippedFolder(portable_), portable_);

    const fs::path data = root_ / "data-folder";
    EXPECT_EQ(ShippedFile(data, "music/ok.wav", share_), share_ / "music" / "ok.wav");
    fs::create_directories(data / "music");
    std::ofstream(data / "music" / "ok.wav") << "own cue";
    EXPECT_EQ(ShippedFile(data, "music/ok.wav", share_), data / "music" / "ok.wav");
    // Neither has it: the shipped place, where a reader finds nothing.
    EXPECT_EQ(ShippedFile(data, "music/none.wav", share_), share_ / "music" / "none.wav");
}

}  // namespace
}  // namespace hd
