#pragma once
// Plan geometry for the overlay of two triangulated surfaces: convex polygons clipped by a
// triangle, and a boundary polygon read from a file and cut into triangles.
#include <string>
#include <vector>

namespace quantities {

struct XY {
    double x = 0, y = 0;
};
using Polygon = std::vector<XY>;  // convex pieces counter-clockwise

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise.
double cross(const XY& o, const XY& a, const XY& b);

// Twice the signed area: positive counter-clockwise.
double twice_area(const Polygon& p);

// The part of the convex polygon `p` inside the triangle a, b, c (counter-clockwise).
Polygon clip_to_triangle(const Polygon& p, const XY& a, const XY& b, const XY& c);

// A boundary: one closed polygon, as terrain reads it from a command file (DEFINE_BOUNDARY with
// its INVERSE, NE, NW, SE and SW legs, every other card passed over), or, in a file without a
// DEFINE_BOUNDARY card, a vertex a line as "X Y" (easting, northing; blanks or a comma between
// them; "#" to the end of a line a comment). It may not cross itself; the last vertex may
// repeat the first. Faults are toolkit::ToolError naming the file and line or vertex.
Polygon read_boundary(const std::string& path);

// A simple polygon cut into triangles (counter-clockwise, each three vertices), by ears.
std::vector<Polygon> triangulate(Polygon polygon);

}  // namespace quantities
