#pragma once
// Plane geometry of section lines and model triangles, in model-relative single precision.
#include <cmath>

#include "model/plan_distance.hpp"
#include "model/triangle_buffer.hpp"

namespace tolm {

struct P2 {
    float x = 0, y = 0;
};

struct P3 {
    float x = 0, y = 0, z = 0;
};

using model::DIST2;

// The point `length` from (xa, ya) in direction `angle` (radians from +x).
P2 TRVRSE(float xa, float ya, float length, float angle);

struct Hit2 {
    bool hit = false;
    P2 p;
};
// Intersection of segment a-b with segment c-d; parallel within 0.001 is no hit, and ends are
// accepted 0.001 beyond either segment.
Hit2 CROSS2(P2 a, P2 b, P2 c, P2 d);

struct Hit3 {
    bool hit = false;
    P3 p;
};
// CROSS2 in plan, with the elevation interpolated along c-d.
Hit3 CROSS(P3 a, P3 b, P3 c, P3 d);

// Side of p relative to a-b: +1, -1, or 0 on the line.
int HALFPL(P3 p, P3 a, P3 b);

// Slack of the bounding-box test of LINTST.
inline constexpr float box_tolerance = 0.01f;

// q inside triangle abc (edges count as inside; 0.01 of slack in the bounding box).
bool LINTST(P3 q, P3 a, P3 b, P3 c);

// Elevation at q of the plane through p1, p2, p3; the mean elevation when the triangle is
// degenerate in plan.
float PLANEL(P3 p1, P3 p2, P3 p3, P3 q);

// Points closer than this in x, y and z coincide.
inline constexpr float same_point = 0.05f;

// The two points coincide within 0.05 in x, y and z.
bool LEQ3(P3 p, P3 q);

// The two points coincide in plan, within LEQ3's tolerance in x and y.
inline bool same_place(P3 p, P3 q) {
    return std::fabs(p.x - q.x) <= same_point && std::fabs(p.y - q.y) <= same_point;
}

// p lies within the extent of a and b along the axis on which they differ more.
bool LWSID(P2 a, P2 b, P2 p);

// A model point's coordinates.
inline P3 GETCRD(int point) {
    model::PointRecord record;
    model::GETPNT(point, record);
    return P3{record.X, record.Y, record.Z};
}

// q inside the triangle of the buffer.
bool LPINTR(P3 q, const model::TriangleBuffer& TB);

// Whether the line l-r crosses the edge of TB opposite vertex v, and where. Message 53 when TB
// does not hold exactly two vertices other than v.
Hit3 LOPCRS(int v, const model::TriangleBuffer& TB, P3 l, P3 r);

}  // namespace tolm
