/*
 * Works out, in plan, where segments meet, which side of a line a point is on, and whether a
 * triangle holds it. Both crossing functions share one segment test, and the three-dimensional one
 * adds an elevation taken from its second segment. The triangle functions read corner point
 * numbers from buffer slots 2 to 4 and fetch their coordinates before applying these tests. No
 * state is kept between calls.
 */
#include "tolm/section_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "model/model_files.hpp"
#include "model/single_trig.hpp"
#include "suite/messages.hpp"

namespace tolm {

namespace {

constexpr float cross_tolerance = 0.001f;   // parallel lines and segment-end slack
constexpr float flat_normal = 0.0001f;      // a plan area below this is a degenerate triangle

struct Along {
    bool hit = false;
    float w = 0;  // position of the crossing along c-d
    P2 p;
};

// Solves for the crossing as a fraction w of c-d. With a (0,0), b (4,0), c (1,-1), d (1,3), den is
// -16 and num is -4, so w is 0.25 and p is (1,0).
Along intersect(P2 a, P2 b, P2 c, P2 d) {
    Along result;
    const float den = (a.y - b.y) * (c.x - d.x) - (a.x - b.x) * (c.y - d.y);
    if (std::fabs(den) <= cross_tolerance) return result;
    const float num = (a.x - b.x) * (a.y - c.y) - (a.y - b.y) * (a.x - c.x);
    const float w = num / den;
    const P2 p{c.x + w * (d.x - c.x), c.y + w * (d.y - c.y)};
    const float ab = DIST2(a.x, a.y, b.x, b.y);
    // p is on both lines, so it lies within a segment when neither end is farther from it than the
    // segment is long.
    if (DIST2(p.x, p.y, b.x, b.y) > ab + cross_tolerance) return result;
    if (DIST2(p.x, p.y, a.x, a.y) > ab + cross_tolerance) return result;
    const float cd = DIST2(c.x, c.y, d.x, d.y);
    if (DIST2(p.x, p.y, d.x, d.y) > cd + cross_tolerance) return result;
    if (DIST2(p.x, p.y, c.x, c.y) > cd + cross_tolerance) return result;
    result.hit = true;
    result.w = w;
    result.p = p;
    return result;
}

P2 plan(P3 p) { return P2{p.x, p.y}; }

}  // namespace

P2 TRVRSE(float xa, float ya, float length, float angle) {
    return P2{xa + length * model::cos_single(angle), ya + length * model::sin_single(angle)};
}

Hit2 CROSS2(P2 a, P2 b, P2 c, P2 d) {
    const Along s = intersect(a, b, c, d);
    return Hit2{s.hit, s.p};
}

Hit3 CROSS(P3 a, P3 b, P3 c, P3 d) {
    const Along s = intersect(plan(a), plan(b), plan(c), plan(d));
    if (!s.hit) return Hit3{};
    // The elevation follows c-d, so callers must pass the model edge second; the z of a and b is
    // ignored.
    return Hit3{true, P3{s.p.x, s.p.y, c.z + s.w * (d.z - c.z)}};
}

// Looking from a to b, +1 is the right side and -1 the left. Zero needs an exact result, with no
// tolerance.
int HALFPL(P3 p, P3 a, P3 b) {
    const float s = (a.x - p.x) * (a.y - b.y) - (a.x - b.x) * (a.y - p.y);
    if (s > 0) return 1;
    if (s < 0) return -1;
    return 0;
}

bool LINTST(P3 q, P3 a, P3 b, P3 c) {
    if (q.x < std::min({a.x, b.x, c.x}) - box_tolerance) return false;
    if (q.x > std::max({a.x, b.x, c.x}) + box_tolerance) return false;
    if (q.y < std::min({a.y, b.y, c.y}) - box_tolerance) return false;
    if (q.y > std::max({a.y, b.y, c.y}) + box_tolerance) return false;
    const int h1 = HALFPL(q, a, b);
    const int h2 = HALFPL(q, b, c);
    const int h3 = HALFPL(q, c, a);
    // Comparing with the opposite corner's side makes the test independent of the triangle's
    // winding.
    if (h1 != 0 && h1 != HALFPL(c, a, b)) return false;
    if (h2 != 0 && h2 != HALFPL(a, b, c)) return false;
    if (h3 != 0 && h3 != HALFPL(b, c, a)) return false;
    return true;
}

float PLANEL(P3 p1, P3 p2, P3 p3, P3 q) {
    // In double: in a needle-thin triangle the normal's vertical part is a small difference of
    // large products, and in single precision the plane tilts far off.
    const double ux = double(p2.x) - p1.x, uy = double(p2.y) - p1.y, uz = double(p2.z) - p1.z;
    const double wx = double(p3.x) - p1.x, wy = double(p3.y) - p1.y, wz = double(p3.z) - p1.z;
    const double nx = uy * wz - uz * wy;
    const double ny = uz * wx - ux * wz;
    const double nz = ux * wy - uy * wx;
    // nz is twice the signed plan area and the divisor below.
    if (std::fabs(nz) > flat_normal) {
        return static_cast<float>(p1.z - (nx * (double(q.x) - p1.x) + ny * (double(q.y) - p1.y)) / nz);
    }
    return (p1.z + p2.z + p3.z) / 3.0f;
}

bool LEQ3(P3 p, P3 q) {
    return same_place(p, q) && std::fabs(p.z - q.z) <= same_point;
}

bool LWSID(P2 a, P2 b, P2 p) {
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y)) {
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
    }
    return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

bool LPINTR(P3 q, const model::TriangleBuffer& TB) {
    return LINTST(q, GETCRD(TB(2)), GETCRD(TB(3)), GETCRD(TB(4)));
}

Hit3 LOPCRS(int v, const model::TriangleBuffer& TB, P3 l, P3 r) {
    int others[3] = {0, 0, 0};
    int n = 0;
    for (int slot = 2; slot <= 4; ++slot) {
        if (TB(slot) != v) others[n++] = TB(slot);
    }
    // Three others means v is not a corner; fewer than two means it is repeated.
    if (n != 2) {
        suite::ERROR(53, "LOPCRS", " ", 0.0f, 0);
        return Hit3{};
    }
    return CROSS(l, r, GETCRD(others[0]), GETCRD(others[1]));
}

}  // namespace tolm
