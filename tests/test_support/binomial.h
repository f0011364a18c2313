// The two-sided binomial p-value summed term by term, the plain way: what the statistics' own,
// faster computation and the back-test's figures are checked against.
#pragma once

#include <algorithm>
#include <cmath>

namespace hd::testing_support {

// The two-sided p-value of x hits in n tries of chance p, summed from the binomial terms no
// more likely than x's.
inline double BinomialPValue(int n, double p, int x) {
    auto term = [&](int k) {
        return std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                        k * std::log(p) + (n - k) * std::log1p(-p));
    };
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) {
        if (term(k) <= term(x) * (1 + 1e-7)) sum += term(k);
    }
    return std::min(1.0, sum);
}

}  // namespace hd::testing_support
