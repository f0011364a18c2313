#include "store/data_folder_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "store/file_names.h"
#include "test_support/scratch_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace hd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDataFolderLockPatience(300ms); }
    void TearDown() override { SetDataFolderLockPatience(kDataFolderLockPatience); }
    testing_support::ScratchFolder scratch_{"hd_lock"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(DataFolderLockTest, HoldsNestAndThreadsTakeTurns) {
    {
        const DataFolderLock outer(dir_);
        ASSERT_TRUE(outer.Held());
        const DataFolderLock inner(dir_);  // a change inside a change of the same program
        EXPECT_TRUE(inner.Held());
    }
    EXPECT_TRUE(fs::exists(files::In(dir_, files::kDataFolderLock)));

    // Threads of one program change the folder one at a time: no two inside at once.
    std::atomic<int> inside = 0;
    std::atomic<int> most = 0;
    std::vector<std::thread> threads;
    SetDataFolderLockPatience(10s);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                const WriteResult done = ChangeDataFolder(dir_, [&] {
                    most = std::max(most.load(), ++inside);
                    std::this_thread::sleep_for(1ms);
                    --inside;
                    return WriteResult{};
                });
                EXPECT_TRUE(done);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(most, 1);
}

#ifndef _WIN32
// Another process takes the lock and keeps it until it is killed.
class LockingChild {
  public:
    explicit LockingChild(const fs::path& dir) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            const DataFolderLock lock(dir);
            const char held = lock.Held() ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 0;
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(held, 'y');
    }
    // As a crash would end it: no destructor, no unlock.
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~LockingChild() {
        if (pid_ > 0) Kill();
    }

  private:
    pid_t pid_ = -1;
};

TEST_F(DataFolderLockTest, AnotherProgramsHoldMakesAChangeWaitThenRefuse) {
    LockingChild other(dir_);
    bool ran = false;
    const auto start = std::chrono::steady_clock::now();
    const WriteResult refused = ChangeDataFolder(dir_, [&] {
        ran = true;
        return WriteResult{};
    });
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(ran);
    EXPECT_NE(refused.error.find("另一个程序正在修改数据文件夹"), std::string::npos)
        << refused.error;

    // The lock goes with the process that held it, however it ended; its file stays.
    other.Kill();
    EXPECT_TRUE(fs::exists(files::In(dir_, files::kDataFolderLock)));
    EXPECT_TRUE(ChangeDataFolder(dir_, [&] {
        ran = true;
        return WriteResult{};
    }));
    EXPECT_TRUE(ran);
}
#endif

}  // namespace
}  // namespace hd
