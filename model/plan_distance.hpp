#pragma once
// The plan distance used by TERRAIN and TOLM alike.

namespace model {

// Plan distance of two points: the sum of squares rounded to a single, then its square root,
// in single precision throughout.
float DIST2(float X1, float Y1, float X2, float Y2);

}  // namespace model
