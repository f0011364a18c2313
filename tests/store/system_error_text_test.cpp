// Failure reasons the user reads are ours, with the system's own words only in parentheses.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "store/text_codec.h"

namespace hd {
namespace {

TEST(SystemErrorText, CommonCausesInOurWordsWithTheSystemsInParentheses) {
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {EACCES, "没有权限"},     {ENOENT, "找不到该文件或文件夹"},
        {EISDIR, "是一个文件夹"}, {ENOSPC, "磁盘已满"},
        {EROFS, "磁盘只读"},      {ELOOP, "符号链接层数过多"},
        {EIO, "磁盘读写出错"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemErrorText(c.error),
                  std::string(c.text) + "（" + std::strerror(c.error) + "）");
    }
    // One we have no words for still says something the user can pass on.
    EXPECT_EQ(SystemErrorText(ENOTSOCK),
              "系统错误 " + std::to_string(ENOTSOCK) + "（" + std::strerror(ENOTSOCK) + "）");
}

}  // namespace
}  // namespace hd
