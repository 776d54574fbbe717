#include "model/single_trig.hpp"

#include <cmath>
#include <limits>

namespace model {

namespace {

// The value v of the function in double, rounded once to a single. Only when v lies so near the
// midpoint between two singles that the double's own last-bit error could put it on the wrong
// side is the function evaluated again in the widest precision there is, which settles it.
template <typename Wider>
float round_once(double v, Wider wider) {
    const float f = static_cast<float>(v);
    if (!std::isfinite(v) || static_cast<double>(f) == v) return f;
    const float g = std::nextafter(f, v > f ? std::numeric_limits<float>::infinity()
                                            : -std::numeric_limits<float>::infinity());
    const double midpoint = (static_cast<double>(f) + static_cast<double>(g)) / 2.0;  // exact
    const double ulp = std::fabs(std::nextafter(v, 2.0 * v) - v);
    if (std::fabs(v - midpoint) > 4.0 * ulp) return f;
    return static_cast<float>(wider());
}

}  // namespace

float sin_single(float x) {
    return round_once(std::sin(static_cast<double>(x)), [x] { return std::sin(static_cast<long double>(x)); });
}

float cos_single(float x) {
    return round_once(std::cos(static_cast<double>(x)), [x] { return std::cos(static_cast<long double>(x)); });
}

float atan2_single(float y, float x) {
    return round_once(std::atan2(static_cast<double>(y), static_cast<double>(x)),
                      [y, x] { return std::atan2(static_cast<long double>(y), static_cast<long double>(x)); });
}

}  // namespace model
