// Files written together: nothing changes before the commit, everything after it, and no
// temporary file is left either way.
#include "store/file_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support/run_command.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileBatch, FilesChangeOnlyAtTheCommit) {
    testing_support::ScratchFolder folder("hd_batch");
    ASSERT_TRUE(WriteFileAtomic(folder / "old.t", "old"));
#ifndef _WIN32  // Windows keeps no permission bits of a file's own
    ::chmod((folder / "old.t").c_str(), 0600);
#endif

    FileBatch batch;
    ASSERT_TRUE(batch.Add(folder / "old.t", "new"));
    ASSERT_TRUE(batch.AddText(folder / "名字.t", "投注单\r\n"));
    EXPECT_EQ(batch.Pending(), 2u);
    EXPECT_EQ(ReadFileBytes(folder / "old.t"), "old");
    EXPECT_FALSE(fs::exists(folder / "名字.t"));

    const auto committed = batch.Commit();
    ASSERT_EQ(committed.size(), 2u);
    EXPECT_TRUE(committed[0].result && committed[1].result);
    EXPECT_EQ(committed[1].path, folder / "名字.t");
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_EQ(ReadFileBytes(folder / "old.t"), "new");
    EXPECT_EQ(ReadFileBytes(folder / "名字.t"), "\xCD\xB6\xD7\xA2\xB5\xA5\r\n");  // GBK
#ifndef _WIN32
    struct stat kept {};
    ASSERT_EQ(::stat((folder / "old.t").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"old.t", "名字.t"}));
}

#ifdef __linux__
// Replaced files are held open over the renames and let go together: none stays open after the
// commit, and every file has its new bytes.
TEST(FileBatch, ReplacedFilesAreAllLetGo) {
    const auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    testing_support::ScratchFolder folder("hd_batch");
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_TRUE(WriteFileAtomic(folder / (std::to_string(i) + ".t"), "old"));
    const auto before = openFiles();
    FileBatch batch;
    for (int i = 0; i < kFiles + 2; ++i)
        ASSERT_TRUE(batch.Add(folder / (std::to_string(i) + ".t"), "new" + std::to_string(i)));
    for (const auto& file : batch.Commit()) EXPECT_TRUE(file.result) << file.result.error;
    EXPECT_EQ(openFiles(), before);
    for (int i = 0; i < kFiles + 2; ++i)
        EXPECT_EQ(ReadFileBytes(folder / (std::to_string(i) + ".t")), "new" + std::to_string(i));
}
#endif

TEST(FileBatch, FailuresAreReportedAndLeaveNothingBehind) {
    testing_support::ScratchFolder folder("hd_batch");
    {
        FileBatch batch;
        EXPECT_FALSE(batch.Add(folder / "missing/x.t", "x"));
        EXPECT_FALSE(batch.AddText(folder / "emoji.t", "\xF0\x9F\x98\x80"));
        // A folder where the file should go: the rename fails at the commit.
        fs::create_directories(folder / "taken.t/inside");
        ASSERT_TRUE(batch.Add(folder / "taken.t", "x"));
        ASSERT_TRUE(batch.Add(folder / "fine.t", "x"));
        const auto committed = batch.Commit();
        ASSERT_EQ(committed.size(), 2u);
        EXPECT_FALSE(committed[0].result);
        EXPECT_NE(committed[0].result.error.find("taken.t"), std::string::npos);
        EXPECT_TRUE(committed[1].result);

        ASSERT_TRUE(batch.Add(folder / "never.t", "x"));  // dropped without a commit
    }
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{"fine.t", "taken.t"}));
}

TEST(FileBatch, KilledWritersLeftoversGoLiveWritersStay) {
    testing_support::ScratchFolder folder("hd_batch");
    const std::string dead = ".a.t.tmp999999999-3";  // no process has this id
    // A writer that runs until the test ends.
    testing_support::RunningProgram liveWriter(testing_support::ProgramThatWaitsForInput(), {});
    ASSERT_TRUE(liveWriter.Started());
    const std::string live = ".b.t.tmp" + std::to_string(liveWriter.Id()) + "-1";
    ASSERT_TRUE(WriteFileAtomic(folder / dead, "x"));
    ASSERT_TRUE(WriteFileAtomic(folder / live, "x"));
    FileBatch batch;
    ASSERT_TRUE(batch.Add(folder / "c.t", "x"));
    batch.Commit();
    EXPECT_EQ(FolderEntries(folder.path()), (std::vector<std::string>{live, "c.t"}));
}

}  // namespace
}  // namespace hd
