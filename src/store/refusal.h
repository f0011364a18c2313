// Why something the user asked for is not done, in the words the user reads. Every check that
// may refuse gives std::optional<Refusal>: nullopt lets the work go ahead. A result that may
// come with a refusal instead (numbers read from a typed text) holds one as `refusal`.
#pragma once

#include <string>

namespace hd {

struct Refusal {
    std::string reason;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

}  // namespace hd
