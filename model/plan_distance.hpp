#pragma once
// The plan distance used by TERRAIN and TOLM alike.
#include <cmath>

namespace model {

// Plan distance of two points: the sum of squares rounded to a single, then its square root,
// in single precision throughout.
inline float DIST2(float X1, float Y1, float X2, float Y2) {
    const float dx = X2 - X1;
    const float dy = Y2 - Y1;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

}  // namespace model
