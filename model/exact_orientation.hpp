#pragma once
// The exact orientation test on single-precision plan coordinates: which way three points
// turn, decided without rounding error, so that every mesh decision built on it (and the
// integrity check) agrees with the model as it is stored.

namespace model {

// +1 when a, b, c turn counter-clockwise, -1 clockwise, 0 when they lie exactly on one line.
// Exact for every finite single; not-a-number or infinite coordinates give 0.
int orientation(float ax, float ay, float bx, float by, float cx, float cy);

}  // namespace model
