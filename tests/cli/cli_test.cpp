// hd15x5-cli run as a user runs it: a folder, a sample history, stats, detail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "store/catalogue.h"
#include "store/ini.h"
#include "store/text_codec.h"

namespace hd {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the program with the given arguments (a shell command line), stderr joined to stdout.
Outcome Cli(const std::string& arguments) {
    const std::string command = std::string(HD_CLI_PATH) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer;
    while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        outcome.out.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class CliTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hd_cli_test_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Dir() const { return "--dir '" + dir_.string() + "'"; }
    std::filesystem::path dir_;
};

TEST_F(CliTest, SampleStatsAndDetailEndToEnd) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 120 --seed 5").status, 0);
    const auto stats = Cli(Dir() + " stats --n 2 --no-cache");
    ASSERT_EQ(stats.status, 0) << stats.out;
    EXPECT_NE(stats.out.find("统计用时"), std::string::npos);

    const auto summary = ReadTextFile(files::In(dir_, files::kSummaryFile));
    ASSERT_FALSE(summary.empty());
    EXPECT_TRUE(summary.starts_with("|连号状态|"));
    EXPECT_TRUE(summary.ends_with("|00001\r\n"));

    // The summary view prints the file's lines; the detail of a form every item.
    const auto all = Cli(Dir() + " detail ★全部形态");
    ASSERT_EQ(all.status, 0);
    std::string crlf;
    for (char c : all.out) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(crlf, summary);

    const auto detail = Cli(Dir() + " detail 连号状态 --n 2");
    ASSERT_EQ(detail.status, 0) << detail.out;
    EXPECT_EQ(std::count(detail.out.begin(), detail.out.end(), '\n'), 6);
    EXPECT_TRUE(detail.out.starts_with("|连号状态|000|"));
    // The run's row of the form is one of the detail's rows, order key aside.
    const auto runRow = summary.substr(0, summary.find("\r\n"));
    EXPECT_NE(detail.out.find(runRow.substr(0, runRow.rfind('|'))), std::string::npos);

    // A second run with one thread writes the same file.
    ASSERT_EQ(Cli(Dir() + " stats --n 2 --no-cache --threads 1").status, 0);
    EXPECT_EQ(ReadTextFile(files::In(dir_, files::kSummaryFile)), summary);
}

TEST_F(CliTest, WindowComesFromTheSettingsWhenNotGiven) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 30").status, 0);
    const auto settings = files::In(dir_, files::kSettingsFile);
    std::filesystem::create_directories(settings.parent_path());
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kOmissionWindow, "0", settings));
    const auto refused = Cli(Dir() + " stats --no-cache");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("您在参数设置区设置欲出指数分析0次遗漏，至少需要1次！"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files::In(dir_, files::kSummaryFile)));
    EXPECT_EQ(Cli(Dir() + " stats --no-cache --n 3").status, 0);
}

TEST_F(CliTest, RefusalsAndBadArguments) {
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const std::vector<Case> cases = {
        {Dir() + " stats", 1, "没有开奖数据"},
        {Dir() + " detail 连号状态 --n 0", 1, "至少需要1期"},
        {Dir() + " detail 没有这个形态", 1, "no item list"},
        {Dir() + " detail", 2, "one form name"},
        {Dir() + " stats --n", 2, "needs a value"},
        {Dir() + " stats --bogus 1", 2, "no option --bogus"},
        {Dir() + " frobnicate", 2, "unknown command"},
        {Dir() + " sample", 2, "--draws"},
        {Dir() + " sample --draws 0", 2, "--draws"},
        {Dir() + " sample --draws 10 --seed x", 2, "--seed"},
        {"--dir /nonexistent/hd stats", 1, "no such folder"},
        {"--help", 0, "usage:"},
    };
    for (const auto& c : cases) {
        const auto outcome = Cli(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(c.says), std::string::npos) << c.arguments << "\n"
                                                               << outcome.out;
    }
}

TEST_F(CliTest, SampleKeepsAnExistingHistoryUnlessForced) {
    ASSERT_EQ(Cli(Dir() + " sample --draws 20 --seed 1").status, 0);
    const auto store = files::In(dir_, files::kHistoryStore);
    const auto before = ReadFileBytes(store);
    const auto refused = Cli(Dir() + " sample --draws 40 --seed 2");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("--force"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(store), before);
    EXPECT_EQ(Cli(Dir() + " sample --draws 40 --seed 2 --force").status, 0);
    EXPECT_NE(ReadFileBytes(store), before);
}

}  // namespace
}  // namespace hd
