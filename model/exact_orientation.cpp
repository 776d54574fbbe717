#include "model/exact_orientation.hpp"

#include <array>
#include <cmath>

namespace model {

namespace {

int sign(double v) { return (v > 0.0) - (v < 0.0); }

// x + y = a + b exactly, x the rounded sum.
void two_sum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

// Sign of the sum of the terms, exactly: the terms are added into an expansion (a sum of
// non-overlapping doubles, smallest first) whose largest non-zero part carries the sign.
template <std::size_t N>
int exact_sign(const std::array<double, N>& terms) {
    std::array<double, N + 1> e{};
    std::size_t length = 0;
    for (const double term : terms) {
        double q = term;
        for (std::size_t i = 0; i < length; ++i) {
            double h = 0;
            two_sum(q, e[i], q, h);
            e[i] = h;
        }
        e[length++] = q;
    }
    for (std::size_t i = length; i-- > 0;) {
        if (e[i] != 0.0) return sign(e[i]);
    }
    return 0;
}

}  // namespace

int orientation(float ax, float ay, float bx, float by, float cx, float cy) {
    for (const float v : {ax, ay, bx, by, cx, cy}) {
        if (!std::isfinite(v)) return 0;
    }
    // The usual determinant in double first, kept when it is farther from zero than its
    // rounding error can reach: nearly always.
    const double left = (double(ax) - cx) * (double(by) - cy);
    const double right = (double(ay) - cy) * (double(bx) - cx);
    const double det = left - right;
    // The rounding error bound of this determinant for double inputs, which covers singles.
    constexpr double epsilon = 1.1102230246251565e-16;  // 2^-53
    constexpr double bound = (3.0 + 16.0 * epsilon) * epsilon;
    const double error = bound * (std::fabs(left) + std::fabs(right));
    if (det > error || -det > error) return sign(det);
    // Exactly: the product of two singles is exact in double, so the six products of the
    // expanded determinant are exact and only their sum needs care.
    const std::array<double, 6> terms{
        double(ax) * double(by), -double(ax) * double(cy), -double(cx) * double(by),
        -double(ay) * double(bx), double(ay) * double(cx), double(cy) * double(bx)};
    return exact_sign(terms);
}

}  // namespace model
