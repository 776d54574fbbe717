#pragma once
// Exact orientation and in-circle tests on plan positions held as integers (thousandths of a
// unit, the resolution the command file is written with). Coordinates lie in [0, 2^30), so
// the orientation determinant fits 64 bits and the in-circle determinant 128 bits: both signs
// are exact, with no rounding to misjudge a flat or cocircular case.
#include <cstdint>

namespace thinsurvey {

inline constexpr int64_t coordinate_limit = int64_t{1} << 30;

struct Plan {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Plan&, const Plan&) = default;
};

__extension__ typedef __int128 int128;

// Twice the signed area of (a, b, c): positive when counter-clockwise, 0 when on one line.
inline int64_t orient(Plan a, Plan b, Plan c) {
    const int64_t abx = int64_t{b.x} - a.x, aby = int64_t{b.y} - a.y;
    const int64_t acx = int64_t{c.x} - a.x, acy = int64_t{c.y} - a.y;
    return abx * acy - aby * acx;
}

inline int sign_of_orient(Plan a, Plan b, Plan c) {
    const int64_t d = orient(a, b, c);
    return (d > 0) - (d < 0);
}

// Positive when d lies inside the circle through the counter-clockwise triangle (a, b, c),
// 0 on it, negative outside.
inline int incircle(Plan a, Plan b, Plan c, Plan d) {
    const int64_t adx = int64_t{a.x} - d.x, ady = int64_t{a.y} - d.y;
    const int64_t bdx = int64_t{b.x} - d.x, bdy = int64_t{b.y} - d.y;
    const int64_t cdx = int64_t{c.x} - d.x, cdy = int64_t{c.y} - d.y;
    const int64_t alift = adx * adx + ady * ady;
    const int64_t blift = bdx * bdx + bdy * bdy;
    const int64_t clift = cdx * cdx + cdy * cdy;
    const int64_t bc = bdx * cdy - bdy * cdx;
    const int64_t ca = cdx * ady - cdy * adx;
    const int64_t ab = adx * bdy - ady * bdx;
    const int128 det = int128{alift} * bc + int128{blift} * ca + int128{clift} * ab;
    return (det > 0) - (det < 0);
}

inline int64_t squared_distance(Plan a, Plan b) {
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

}  // namespace thinsurvey
