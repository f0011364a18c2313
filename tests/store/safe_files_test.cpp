// Files a user keeps are never lost: a file that cannot be read is not rewritten, a rewrite
// keeps the file's permissions, and killed writers leave no temporary files behind for long.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "store/history.h"
#include "store/ini.h"
#include "store/platform.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "store/view_state.h"
#include "test_support/non_regular_files.h"
#include "test_support/run_command.h"
#include "test_support/scratch_folder.h"
#include "test_support/unreadable_file.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class SafeFiles : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so every test here constructs its own
    // ScratchFolder and none relies on files another one made.
    testing_support::ScratchFolder scratch_{"hd_safe"};
};

TEST_F(SafeFiles, ReadsTellMissingFromUnreadable) {
    const fs::path text = scratch_ / "a.ini";
    ASSERT_TRUE(WriteTextFile(text, "[s]\r\nw=1\r\n"));
    fs::create_directory(scratch_ / "folder");
    const testing_support::UnreadableFile loop(scratch_ / "loop.ini");
    ASSERT_TRUE(loop.Made());
    // Missing covers both an absent file and an absent parent folder. A folder standing at the
    // path is Unreadable instead, because something is there that a writer must not treat as free
    // space.
    const struct {
        fs::path path;
        FileState state;
    } cases[] = {
        {text, FileState::Read},
        {scratch_ / "none.ini", FileState::Missing},
        {scratch_ / "no-folder" / "none.ini", FileState::Missing},
        {scratch_ / "folder", FileState::Unreadable},
        {loop.path(), FileState::Unreadable},
    };
    for (const auto& c : cases) {
        const FileRead read = ReadTextFileChecked(c.path);
        EXPECT_EQ(read.state, c.state) << c.path;
        // Ties the error text to the state in both directions: an unreadable file must explain
        // itself, and a read or missing one must leave the error empty. Callers may therefore take
        // a missing file as normal and show nothing.
        EXPECT_EQ(read.unreadable(), !read.error.empty()) << c.path;
    }
    EXPECT_EQ(ReadTextFileChecked(text).text, "[s]\r\nw=1\r\n");
}

// Every whole-file reader opens through the same door: anything but a regular file of a size
// such files have is refused at once (a FIFO must not block, /dev/zero must not be read), is
// unreadable rather than missing, and so is never replaced by a writer.
TEST_F(SafeFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path path = scratch_ / "hd15x5data.h";
    // The same path is used for every kind of special file, so each round has to end with the path
    // free again. The remove_all at the bottom does that; without it the next make would meet the
    // previous round's file.
    for (const auto& special : testing_support::SpecialFiles(kFileReadLimit)) {
        SCOPED_TRACE(special.what);
        if (!special.make(path)) {
            std::cout << "skipped: " << special.what << " cannot be made here\n";
            continue;
        }
        // Taken before any reader or writer runs, so that the comparison after WriteIniKey shows
        // whether the object at the path is still the same one.
        const std::string before = testing_support::Identity(path);
        const FileRead read = ReadFileChecked(path);
        EXPECT_EQ(read.state, FileState::Unreadable);
        EXPECT_NE(read.error.find(special.reason), std::string::npos) << read.error;
        EXPECT_TRUE(read.text.empty());
        // The text reader must pass on the byte reader's refusal word for word, so both give the
        // user the same reason.
        EXPECT_EQ(ReadTextFileChecked(path).error, read.error);

        const HistoryLoad load = LoadHistoryStore(path);
        ASSERT_TRUE(load.unreadable);
        EXPECT_NE(load.unreadable->find(special.reason), std::string::npos) << *load.unreadable;
        // Setting one key means keeping all the other lines, so the writer has to read the file
        // first. The reader's reason must come through in the write's error rather than being
        // taken for an empty file.
        const WriteResult written = WriteIniKey("s", "w", "1", path);
        EXPECT_FALSE(written);
        EXPECT_NE(written.error.find(special.reason), std::string::npos) << written.error;
        EXPECT_EQ(testing_support::Identity(path), before);
        fs::remove_all(path);
    }
}

TEST_F(SafeFiles, TheLimitIsSaidAndAFileOfExactlyItsSizeIsRead) {
    const fs::path path = scratch_ / "sz.ini";
    ASSERT_TRUE(WriteFileAtomic(path, "12345"));
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with a limit of 4.
    // The refusal also names the limit in the unit that fits it, plain bytes for 4 and MB for the
    // two large constants.
    EXPECT_EQ(ReadFileChecked(path, 5).text, "12345");
    const FileRead over = ReadFileChecked(path, 4);
    EXPECT_EQ(over.state, FileState::Unreadable);
    EXPECT_EQ(over.error, "文件太大，超过了 4 字节的上限");
    EXPECT_EQ(TooLargeFileText(kFileReadLimit), "文件太大，超过了 32 MB 的上限");
    EXPECT_EQ(TooLargeFileText(kRowsFileReadLimit), "文件太大，超过了 512 MB 的上限");
}

TEST_F(SafeFiles, NoWriterRewritesAFileItCouldNotRead) {
    const Draw draw = Draw::Make(2026, 1, {1, 2, 3, 4, 5});
    // Each entry wraps one writer in the same signature, so a single loop can hold them all to the
    // same promise. A new writer that rewrites a user's file belongs in this table.
    const struct {
        const char* what;
        std::function<WriteResult(const fs::path&)> write;
    } writers[] = {
        {"ini key (user file)",
         [](const fs::path& p) { return WriteIniKey("SheZhi", "yh", "张三", p); }},
        {"settings at shutdown",
         [](const fs::path& p) { return WriteShutdownSettings(p, ShutdownSettings{}); }},
        {"history append", [&](const fs::path& p) { return AppendDrawToStore(p, draw); }},
        {"view state", [](const fs::path& p) { return SaveViewState(p, EmptyViewState()); }},
    };
    const fs::path path = scratch_ / "locked.txt";
    for (const auto& writer : writers) {
        {
            // The inner block ends this object's life before the path is removed and the next
            // writer gets its turn. The checks on it must stay inside the block.
            const testing_support::UnreadableFile locked(path);
            ASSERT_TRUE(locked.Made());
            const WriteResult result = writer.write(path);
            EXPECT_FALSE(result) << writer.what;
            // The message must hold both the reason and the path, since a user with several data
            // files could not otherwise tell which one was refused.
            EXPECT_NE(result.error.find("无法读取"), std::string::npos)
                << writer.what << result.error;
            EXPECT_NE(result.error.find(path.string()), std::string::npos) << writer.what;
            EXPECT_TRUE(locked.Untouched()) << writer.what << ": the file was replaced";
        }
        // fs::remove only returns false when nothing is there, so this line works whether or not
        // the path is already free.
        fs::remove(path);
    }
}

TEST_F(SafeFiles, AnUnreadableStoreIsNotAnEmptyHistory) {
    const testing_support::UnreadableFile store(scratch_ / "hd15x5data.h");
    ASSERT_TRUE(store.Made());
    const HistoryLoad load = LoadHistoryStore(store.path());
    ASSERT_TRUE(load.unreadable);
    EXPECT_NE(load.unreadable->find("无法读取"), std::string::npos);
    // The history is empty here just as it would be for a new store, so its size cannot tell the
    // two apart. Callers have to look at unreadable before they treat the history as empty; a
    // missing store leaves it unset.
    EXPECT_TRUE(load.history.empty());
    EXPECT_FALSE(LoadHistoryStore(scratch_ / "missing.h").unreadable);
}

TEST_F(SafeFiles, ARewriteKeepsTheFilesPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no permission bits of a file's own";
#else
    const fs::path path = scratch_ / "sz.ini";
    ASSERT_TRUE(WriteTextFile(path, "[s]\r\n"));
    // The mode is set explicitly because a new file's mode depends on the umask. 0600 is narrower
    // than the usual 0644, so a rewrite that put a fresh file in place without carrying the mode
    // over would show up below.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteIniKey("s", "t3", "5", path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask 07777 leaves just the permission and special bits
    // to compare.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
#endif
}

TEST_F(SafeFiles, LeftoversOfKilledWritersGoWithTheNextWrite) {
    // A writer that is gone: this test program run again, listing its tests and ending.
    testing_support::RunningProgram ended(platform::RunningProgram(), {"--gtest_list_tests"});
    ASSERT_TRUE(ended.Started());
    // Waiting for the end matters: until the child has been waited for, its id still belongs to a
    // process and its leftover would count as a live writer's.
    ASSERT_EQ(ended.Wait().status, 0);
    const long long child = ended.Id();  // now a process id that no one has
    // A writer that runs until the test ends.
    testing_support::RunningProgram liveWriter(testing_support::ProgramThatWaitsForInput(), {});
    ASSERT_TRUE(liveWriter.Started());
    const fs::path path = scratch_ / "all";
    // The name is a dot, the target's name, ".tmp", the writer's process id, a dash and a number.
    // For a child with id 4321 this gives ".all.tmp4321-0". The next name has digits but no dash
    // part, and must be cleared away too.
    const fs::path dead = scratch_ / (".all.tmp" + std::to_string(child) + "-0");
    const fs::path older = scratch_ / ".all.tmp123456";
    const fs::path live = scratch_ / (".all.tmp" + std::to_string(liveWriter.Id()) + "-3");
    const fs::path other = scratch_ / (".data.tmp" + std::to_string(child) + "-0");
    for (const auto& temp : {dead, older, live, other}) ASSERT_TRUE(WriteFileAtomic(temp, "x"));

    ASSERT_TRUE(WriteFileAtomic(path, "rows"));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(live)) << "a live writer's file was taken away";
    EXPECT_TRUE(fs::exists(other)) << "another file's leftovers are its own writer's business";
    EXPECT_EQ(ReadFileBytes(path), "rows");
    std::size_t files = 0;
    // exists() adds 1 for each entry. Five files were made, the four temporaries and "all" itself,
    // and two must be gone; a count above 3 would also betray a temporary left by the last write.
    for (const auto& entry : fs::directory_iterator(scratch_.path())) files += entry.exists();
    EXPECT_EQ(files, 3u);  // all, the live writer's and the other file's
}

TEST_F(SafeFiles, AppendingAfterAMalformedDrawIsRefused) {
    const fs::path store = scratch_ / "hd15x5data.h";
    // A year's line packs its draws without separators, two digits a number and five numbers a
    // draw, so ten characters each. "01020304050102030416" is 01 02 03 04 05 and then 01 02 03 04
    // 16, which puts the fault in draw 2. "0102030405010" has 13 characters: one whole draw and
    // three left over, so draw 2 is cut short.
    const struct {
        const char* value;
        const char* says;
    } cases[] = {
        {"01020304050102030416", "2026年第2期"},  // 16 is no number of the game
        {"01020304050101030405", "2026年第2期"},  // a repeated number
        {"0102030405010", "2026年的数据在第2期处不完整"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("[h]\r\n2026=") + c.value + "\r\n";
        ASSERT_TRUE(WriteTextFile(store, text));
        // Draw 3 is the next in turn after two stored draws, so in the first two cases the refusal
        // comes from the bad draw and not from a gap in the numbering.
        const WriteResult result = AppendDrawToStore(store, Draw::Make(2026, 3, {1, 2, 3, 4, 5}));
        EXPECT_FALSE(result) << c.value;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(ReadTextFile(store), text);
    }
    // A sound year, and a new year after a damaged one, still take new draws.
    ASSERT_TRUE(WriteTextFile(store, "[h]\r\n2025=0102030416\r\n2026=0102030405\r\n"));
    // The damaged draw, with its 16, stands in 2025 while the new one goes into 2026, whose line
    // is sound. Damage in another year must not block the append.
    EXPECT_TRUE(AppendDrawToStore(store, Draw::Make(2026, 2, {6, 7, 8, 9, 10})));
    EXPECT_EQ(LoadHistoryStore(store).history.size(), 2u);
}

}  // namespace
}  // namespace hd
