/*
 * Computes the plan distance of two points in single precision, ignoring their elevations.
 */
#include "model/plan_distance.hpp"

#include <cmath>

namespace model {

float DIST2(float X1, float Y1, float X2, float Y2) {
    const float dx = X2 - X1;
    const float dy = Y2 - Y1;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

}  // namespace model
