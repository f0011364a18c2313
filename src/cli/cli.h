// The commands of hd15x5-cli. Main is separate from the process so that it reads like the
// program's other commands: arguments in, text out, an exit status back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hd::cli {

using Arguments = std::vector<std::string>;

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;    // refused or could not be done
inline constexpr int kBadUsage = 2;  // the arguments make no sense
inline constexpr int kWarnings = 3;  // done, but something was left out (said on stderr)

int Main(const Arguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
