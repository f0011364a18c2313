// The Windows command line as one text. Plain string work, built on every system so that its
// rules are tested everywhere; only the Windows build starts programs with it.
#include "store/platform.h"

namespace hd::platform {
namespace {

void AppendQuoted(std::string& line, const std::string& word) {
    line += '"';
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are plain characters unless a quote follows them.
        if (c == '"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');  // they stand before the closing quote
    line += '"';
}

}  // namespace

std::string QuotedCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        AppendQuoted(line, word);
    }
    return line;
}

}  // namespace hd::platform
