// Refusals as readable text in a failed expectation.
#pragma once

#include <ostream>

#include "store/refusal.h"

namespace hd {

inline void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << "Refusal \"" << refusal.reason << '"';
}

}  // namespace hd
