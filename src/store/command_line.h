// The command line Windows hands a started program as one piece of text: how the words of a
// program's start are joined so that its C runtime splits them back into exactly those words.
#pragma once

#include <string>
#include <vector>

namespace hd {

// Each word in double quotes; a quote inside becomes \", and backslashes are doubled only where
// they stand before a quote (the inner ones or the closing one). UTF-8 in and out.
std::string QuotedCommandLine(const std::vector<std::string>& words);

}  // namespace hd
