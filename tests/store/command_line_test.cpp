// The one-line command line a started Windows program splits again: every word comes back as it
// was, whatever quotes, backslashes or spaces it holds.
#include <gtest/gtest.h>

#include "store/platform.h"

namespace hd {
namespace {

TEST(QuotedCommandLine, QuotesEachWordSoThatItSplitsBackTheSame) {
    const struct {
        std::vector<std::string> words;
        std::string line;
    } cases[] = {
        {{"prog", "plain"}, R"("prog" "plain")"},
        {{"prog", ""}, R"("prog" "")"},
        {{"prog", "two words"}, R"("prog" "two words")"},
        {{R"(C:\dir\prog.exe)", R"(C:\data\)"}, R"("C:\dir\prog.exe" "C:\data\\")"},
        {{"prog", R"(say "hi")"}, R"("prog" "say \"hi\"")"},
        {{"prog", R"(a\"b)"}, R"("prog" "a\\\"b")"},
        {{"prog", R"(a\\b)"}, R"("prog" "a\\b")"},
        {{"prog", "形态 名"}, "\"prog\" \"形态 名\""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::QuotedCommandLine(c.words), c.line) << c.line;
    }
}

}  // namespace
}  // namespace hd
