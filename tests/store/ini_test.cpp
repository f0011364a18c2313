#include "store/ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "store/text_codec.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
  protected:
    fs::path File(const char* name) const { return dir_ / name; }
    void Put(const fs::path& p, std::string_view bytes) const {
        ASSERT_TRUE(WriteFileAtomic(p, bytes));
    }
    std::string Bytes(const fs::path& p) const { return ReadFileBytes(p).value_or("<missing>"); }
    testing_support::ScratchFolder scratch_{"hd_ini"};
    const fs::path dir_ = scratch_.path();
};

struct KeyCase {
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniKeyFromText, FollowsTheReadersRules) {
    const KeyCase cases[] = {
        {"[s]\r\nt3=5", "s", "t3", "5"},                  // last line, no CR LF
        {"[s]\r\nt3=5\r\nc1=1\r\nc3=0", "s", "t3", "5"},  // later lines not taken
        {"[s]\r\nt31=7\r\n", "s", "t3", ""},              // "=" must follow at once
        {"[s]\r\nt3=5\r\n", "S", "t3", ""},               // case matters
        {"[s]\r\nt3 =5\r\n", "s", "t3", ""},              // blank before "="
        {"[s]\r\nt3= 5 \r\n", "s", "t3", " 5 "},          // blanks kept in values
        {"[a]\r\nx=1\r\n[s]\r\nc1=1\r\n", "s", "x", ""},  // key of an earlier section
        {"[s]\r\nc1=1\r\n[t]\r\nx=2\r\n", "s", "x", ""},  // key of a later section
        {"[s]\r\nx=1\r\nx=2\r\n", "s", "x", "1"},         // first line wins
        {"", "s", "x", ""},
        {"[s]\r\n随1=01 02 \r\n", "s", "随1", "01 02 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniKeyFromText(c.text, c.section, c.key), c.expected) << c.text;
    }
}

TEST(IniSectionFromText, GivesTheBodyWithoutTrailingBreaks) {
    const std::string line = "2025=0102030405";
    EXPECT_EQ(IniSectionFromText("[h]\r\n" + line + "\r\n\r\n", "h"), line);
    EXPECT_EQ(IniSectionFromText("[h]\r\na=1\r\nb=2\r\n[x]\r\nc=3\r\n", "h"), "a=1\r\nb=2");
    EXPECT_EQ(IniSectionFromText("[x]\r\nc=3\r\n", "h"), "");
    EXPECT_EQ(IniSectionFromText("[h]\r\n", "h"), "");
}

struct WriteCase {
    const char* before;
    const char* after;
};

TEST(IniTextWithKey, FollowsTheWritersRules) {
    const WriteCase cases[] = {
        {"", "[s]\r\nc1=1\r\n"},
        {"[s]\r\nc1=0\r\nt3=2\r\n", "[s]\r\nc1=1\r\nt3=2\r\n"},
        // An empty line closes the section: the key goes before it.
        {"[s]\r\n\r\nc3=0\r\n", "[s]\r\nc1=1\r\n\r\nc3=0\r\n"},
        // A last line without CR LF is kept and the file ends with CR LF.
        {"[s]\r\nt3=2", "[s]\r\nt3=2\r\nc1=1\r\n"},
        // Next section closes ours.
        {"[s]\r\nt3=2\r\n[h]\r\n2026=01\r\n", "[s]\r\nt3=2\r\nc1=1\r\n[h]\r\n2026=01\r\n"},
        // No such section: added at the end.
        {"[h]\r\n2026=01\r\n", "[h]\r\n2026=01\r\n[s]\r\nc1=1\r\n"},
        // Header only inside another line: key line at the end.
        {"x=[s]\r\n", "x=[s]\r\nc1=1\r\n"},
        // A key line that only starts with the key's text plus "=" is the key.
        {"[s]\r\nc1=\r\n", "[s]\r\nc1=1\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniTextWithKey(c.before, "s", "c1", "1"), c.after) << c.before;
    }
}

TEST_F(TempFolder, WriteIniKeyCreatesAndRoundTripsGbk) {
    const fs::path f = File("sz.ini");
    ASSERT_TRUE(WriteIniKey("s", "c1", "1", f));
    EXPECT_EQ(Bytes(f), "[s]\r\nc1=1\r\n");

    // Chinese sections, keys and symbols survive a GBK round trip.
    ASSERT_TRUE(WriteIniKey("增量", "随1", "●○★√", f));
    EXPECT_EQ(ReadIniKey("增量", "随1", f), "●○★√");
    EXPECT_EQ(ReadIniKey("s", "c1", f), "1");
    const std::string raw = Bytes(f);
    EXPECT_NE(raw.find("\xA1\xF1\xA1\xF0\xA1\xEF\xA1\xCC"), std::string::npos)
        << "●○★√ must be stored in GBK";
    EXPECT_EQ(ReadWholeFile(f), "[s]\r\nc1=1\r\n[增量]\r\n随1=●○★√\r\n");
}

TEST_F(TempFolder, ReadersGiveEmptyTextForMissingOrEmptyFiles) {
    const fs::path f = File("none.ini");
    EXPECT_EQ(ReadIniKey("s", "c1", f), "");
    EXPECT_EQ(ReadIniSection("s", f), "");
    EXPECT_EQ(ReadWholeFile(f), "");
    Put(f, "");
    EXPECT_EQ(ReadIniKey("s", "c1", f), "");
}

TEST_F(TempFolder, FailedWriteLeavesTheOldFileAndIsReported) {
    const fs::path f = File("keep.ini");
    Put(f, "[s]\r\nc1=0\r\n");
    // A character with no GBK form cannot be stored: refused, file untouched.
    auto result = WriteIniKey("s", "c1", "\xF0\x9F\x98\x80", f);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Bytes(f), "[s]\r\nc1=0\r\n");

    // A folder that cannot be written: reported, nothing left behind.
    const fs::path missing = dir_ / "no-such-folder" / "x.ini";
    EXPECT_FALSE(WriteIniKey("s", "c1", "1", missing));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(TempFolder, InterruptedWriteLeavesTheOldFileIntact) {
    const fs::path f = File("store.h");
    const std::string old = "[h]\r\n2026=0102030405\r\n";
    Put(f, old);
    // A writer that stops half way, by its own word or by an exception, and a rename that
    // cannot happen (a folder stands in the file's place): the old bytes stay, and no temporary
    // file is left beside them.
    EXPECT_FALSE(WriteFileAtomicStreamed(f, [](const ByteSink& sink) -> std::string {
        sink("[h]\r\n2026=01");
        return "磁盘已满";
    }));
    EXPECT_EQ(Bytes(f), old);
    EXPECT_THROW(WriteFileAtomicStreamed(f,
                                         [](const ByteSink& sink) -> std::string {
                                             sink("[h]\r\n");
                                             throw std::runtime_error("stopped");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(Bytes(f), old);
    const fs::path blocked = File("blocked");
    fs::create_directories(blocked / "child");
    EXPECT_FALSE(WriteFileAtomic(blocked, "new"));
    EXPECT_TRUE(fs::is_directory(blocked / "child"));
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(Bytes(f), old);
}

TEST(LeadingNumber, ReadsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        double number;
        long long integer;
    };
    const Case cases[] = {
        {"5", 5, 5},      {"  12abc", 12, 12}, {"-2", -2, -2},    {"2.5", 2.5, 2}, {"3.5", 3.5, 4},
        {"0.4", 0.4, 0},  {"-2.5", -2.5, -2},  {"abc", 0, 0},     {"", 0, 0},      {".5", 0.5, 0},
        {"1.5x", 1.5, 2}, {"+7", 7, 7},        {"12 34", 12, 12}, {"-", 0, 0},     {"1e3", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(LeadingInteger(c.text), c.integer) << c.text;
    }
}

TEST(CharHelpers, CountAndCutByCharacters) {
    const std::string s = "隔1号出现";
    EXPECT_EQ(CharCount(s), 5u);
    EXPECT_EQ(CharSubstr(s, 1, 2), "1号");
    EXPECT_EQ(CharLeft(s, 2), "隔1");
    EXPECT_EQ(CharRight(s, 2), "出现");
    EXPECT_EQ(CharSubstr(s, 4), "现");
    EXPECT_EQ(CharSubstr(s, 9, 2), "");
    EXPECT_EQ(CharRight("ab", 5), "ab");
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

TEST_F(TempFolder, StrayBytesSurviveAReadAndRewrite) {
    const std::filesystem::path f = File("odd.ini");
    // 0x80 alone and a lead byte at the very end are not GBK.
    const std::string bytes = "[s]\r\nxm=\x80\xD6\xD0\r\nt3=1\r\n\xFF";
    Put(f, bytes);
    EXPECT_EQ(ReadIniKey("s", "t3", f), "1");
    ASSERT_TRUE(WriteIniKey("s", "c1", "1", f));
    EXPECT_EQ(Bytes(f), "[s]\r\nxm=\x80\xD6\xD0\r\nt3=1\r\n\xFF\r\nc1=1\r\n");
}

TEST_F(TempFolder, AFolderWhereAFileBelongsReadsAsEmpty) {
    const std::filesystem::path f = File("folder.ini");
    std::filesystem::create_directories(f);
    EXPECT_EQ(ReadWholeFile(f), "");
    EXPECT_EQ(ReadIniKey("s", "c1", f), "");
    EXPECT_FALSE(ReadFileBytes(f).has_value());
}

}  // namespace
}  // namespace hd
