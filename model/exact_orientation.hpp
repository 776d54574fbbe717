#pragma once
// The exact orientation test on single-precision plan coordinates: which way three points
// turn, decided without rounding error, so that every mesh decision built on it (and the
// integrity check) agrees with the model as it is stored.
#include <cmath>

namespace model {

namespace detail {
// The orientation when the rounded determinant cannot tell it: worked out exactly.
int exact_orientation(float ax, float ay, float bx, float by, float cx, float cy);
}  // namespace detail

// +1 when a, b, c turn counter-clockwise, -1 clockwise, 0 when they lie exactly on one line.
// Exact for every finite single; not-a-number or infinite coordinates give 0.
inline int orientation(float ax, float ay, float bx, float by, float cx, float cy) {
    // The usual determinant in double first, kept when it is farther from zero than its
    // rounding error can reach: nearly always. A coordinate that is not finite makes a product
    // infinite or not a number, so that the determinant never passes this test.
    const double left = (double(ax) - cx) * (double(by) - cy);
    const double right = (double(ay) - cy) * (double(bx) - cx);
    const double det = left - right;
    // The rounding error bound of this determinant for double inputs, which covers singles.
    constexpr double epsilon = 1.1102230246251565e-16;  // 2^-53
    constexpr double bound = (3.0 + 16.0 * epsilon) * epsilon;
    const double error = bound * (std::fabs(left) + std::fabs(right));
    if (det > error) return 1;
    if (-det > error) return -1;
    return detail::exact_orientation(ax, ay, bx, by, cx, cy);
}

}  // namespace model
