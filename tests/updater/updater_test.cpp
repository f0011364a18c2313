// Update run as the upgrade runs it, on a temporary program folder: it waits for the program
// that started it, swaps the new program in, keeps the old one, and starts the new one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "net/upgrade.h"
#include "store/file_names.h"
#include "store/text_codec.h"
#include "test_support/run_command.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

using testing_support::CommandOutcome;
using testing_support::RunProgram;

const std::string kOldProgram = "#!/bin/sh\necho old\n";
// The new program says it ran, with its arguments, in a file beside itself.
const std::string kNewProgram = "#!/bin/sh\necho \"new $*\" > \"$(dirname \"$0\")/started\"\n";

// Waits up to five seconds for what a program started on its own leaves behind; the bound only
// keeps a broken start from hanging.
bool Appears(const fs::path& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(path);
}

class UpdaterTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileAtomic(program_, kOldProgram));
        fs::permissions(program_, fs::perms::owner_all);
    }

    testing_support::ScratchFolder folder_{"hd_updater"};
    const UpgradePlace place_{folder_.path(), std::string(kDesktopProgramName)};
    const fs::path program_ = place_.Program();
    const fs::path newProgram_ = place_.NewProgram();
};

#ifndef _WIN32
// The updater started by a program (a shell) that ends a moment later, as the window does.
TEST_F(UpdaterTest, SwapsInTheNewProgramKeepsTheOldAndStartsIt) {
    ASSERT_TRUE(WriteFileAtomic(newProgram_, kNewProgram));  // no run bit: the updater gives it
    const CommandOutcome outcome =
        RunProgram("/bin/sh", {"-c", "\"" + std::string(HD_UPDATER_PATH) + "\" --wait $$ \"" +
                                         program_.string() + "\" -- --appdir /data & sleep 0.3"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("已更新"), std::string::npos) << outcome.out;

    EXPECT_EQ(ReadFileBytes(program_), kNewProgram);
    EXPECT_EQ(ReadFileBytes(folder_ / "hd15x5.old"), kOldProgram);
    EXPECT_FALSE(fs::exists(newProgram_));
    struct stat info {};
    ASSERT_EQ(::stat(program_.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    const fs::path started = folder_ / "started";
    // The new program runs on its own; the bound only keeps a broken start from hanging.
    for (int i = 0; i < 100 && ReadTextFile(started).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ReadTextFile(started), "new --appdir /data\n");
}
#endif

// The same on every system, with a program that keeps running until the test lets it end: the
// updater leaves the program alone while it runs. The new program is hd15x5-cli, which shows
// that it was started, with its arguments, by writing a sample history into the folder given.
TEST_F(UpdaterTest, WaitsUntilTheProgramHasEndedThenSwapsAndStartsTheNewOne) {
    fs::copy_file(HD_CLI_PATH, newProgram_);
    const auto newBytes = ReadFileBytes(newProgram_);
    const fs::path data = folder_ / "data-folder";
    fs::create_directory(data);

    testing_support::RunningProgram running(testing_support::ProgramThatWaitsForInput(), {});
    ASSERT_TRUE(running.Started());
    testing_support::RunningProgram updater(
        HD_UPDATER_PATH, {"--wait", std::to_string(running.Id()), program_.string(), "--", "--dir",
                          data.string(), "sample", "--draws", "3"});
    ASSERT_TRUE(updater.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(ReadFileBytes(program_), kOldProgram) << "swapped while the program ran";

    running.Wait();
    const CommandOutcome outcome = updater.Wait();
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("已更新"), std::string::npos) << outcome.out;
    EXPECT_EQ(ReadFileBytes(program_), newBytes);
    fs::path backup = program_;
    backup += ".old";
    EXPECT_EQ(ReadFileBytes(backup), kOldProgram);
    EXPECT_FALSE(fs::exists(newProgram_));
    EXPECT_TRUE(Appears(files::In(data, files::kHistoryStore)));
}

TEST_F(UpdaterTest, AFailureLeavesTheOldProgram) {
    struct Case {
        const char* what;
        void (*prepare)(const fs::path& program, const fs::path& newProgram);
        const char* says;
    };
    const Case cases[] = {
        {"no new program", [](const fs::path&, const fs::path&) {}, "没有找到新版程序"},
        {"the new program is a folder",
         [](const fs::path&, const fs::path& newProgram) { fs::create_directory(newProgram); },
         "没有找到新版程序"},
        // A rename over a folder that holds something fails.
        {"the rename fails",
         [](const fs::path& program, const fs::path& newProgram) {
             ASSERT_TRUE(WriteFileAtomic(newProgram, kNewProgram));
             fs::remove(program);
             fs::create_directories(program / "inside");
         },
         "不能用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program_);
        fs::remove_all(newProgram_);
        ASSERT_TRUE(WriteFileAtomic(program_, kOldProgram));
        c.prepare(program_, newProgram_);
        const bool programIsFile = fs::is_regular_file(program_);
        const CommandOutcome outcome = RunProgram(HD_UPDATER_PATH, {program_.string()});
        EXPECT_EQ(outcome.status, 1) << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find("原程序保持不变"), std::string::npos) << outcome.out;
        if (programIsFile) {
            EXPECT_EQ(ReadFileBytes(program_), kOldProgram);
        } else {
            EXPECT_TRUE(fs::is_directory(program_ / "inside"));
        }
        EXPECT_FALSE(fs::exists(folder_ / "started"));
    }
}

TEST(UpdaterArguments, NonsenseIsRefused) {
    for (const char* arguments : {"", "--wait", "--wait x prog", "--wait -3 prog", "prog extra"}) {
        const CommandOutcome outcome = testing_support::RunCommand(HD_UPDATER_PATH, arguments);
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_NE(outcome.out.find("Update"), std::string::npos) << arguments << outcome.out;
    }
}

}  // namespace
}  // namespace hd
