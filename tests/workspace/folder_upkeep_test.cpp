/*
 * Checks the small files kept in a program folder: the user name is written and read back through
 * an ini file, names that file cannot hold are refused with a reason, and a cache file is deleted
 * when a typed window differs from the stored one. Each test that touches files works in its own
 * scratch folder.
 */
#include "workspace/folder_upkeep.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/file_names.h"
#include "store/ini.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

using testing_support::ScratchFolder;

TEST(UserNameTest, SavedNameIsReadBackAndOtherKeysOfTheFileStay) {
    ScratchFolder folder;
    const auto userFile = files::In(folder.path(), files::kUserFile);
    std::filesystem::create_directories(userFile.parent_path());
    // The file exists with its section but without a name, so the first read has to give an empty
    // name rather than fail.
    ASSERT_TRUE(WriteTextFile(userFile, "[system]\r\nother=1\r\n"));
    EXPECT_EQ(StoredUserName(folder.path()), "");

    ASSERT_TRUE(SaveUserName(folder.path(), "张三"));
    EXPECT_EQ(StoredUserName(folder.path()), "张三");
    EXPECT_EQ(ReadIniKey("system", "other", userFile), "1");
}

TEST(UserNameTest, NamesTheFileCannotHoldAreRefused) {
    EXPECT_FALSE(UserNameRefusal("李四"));
    // A line break would end the ini line early, and the last name ends in a four-byte UTF-8
    // character.
    for (const char* name : {"a\nb", "a\rb", "笑\xF0\x9F\x98\x80"}) {
        const auto refusal = UserNameRefusal(name);
        ASSERT_TRUE(refusal) << name;
        EXPECT_EQ(refusal->reason, "姓名中含有无法保存的字符，请重新输入。");
    }
}

TEST(BankerDragCacheTest, GoesOnlyWhenTheTypedWindowDiffersFromTheStoredOne) {
    ScratchFolder folder;
    const auto settings = files::In(folder.path(), files::kSettingsFile);
    const auto cache = files::In(folder.path(), files::kBankerDragCache);
    std::filesystem::create_directories(settings.parent_path());
    std::filesystem::create_directories(cache.parent_path());
    ASSERT_TRUE(WriteTextFile(settings, "[s]\r\nt3=3\r\n"));
    ASSERT_TRUE(WriteTextFile(cache, "[x]\r\n"));

    // The typed value is compared with t3 in the settings file, so the call has to come before a
    // new window is stored there.
    DropBankerDragCacheIfStale(folder.path(), "3");
    EXPECT_TRUE(std::filesystem::exists(cache));
    DropBankerDragCacheIfStale(folder.path(), "4");
    EXPECT_FALSE(std::filesystem::exists(cache));
}

}  // namespace
}  // namespace hd
