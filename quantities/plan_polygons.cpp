/*
 * Plan geometry built on one signed cross product, whose sign tells on which side of a line a
 * point lies. A boundary is read from terrain cards if the file has them, otherwise from lines of
 * coordinates, and either way passes the same checks for closure, crossings and area. It can then
 * be cut into counter-clockwise triangles, the form the clipping routine needs for its clipping
 * triangle. Clipping keeps the left side of each triangle edge in turn, so the orientation matters
 * throughout.
 */
#include "quantities/plan_polygons.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "terraincards/line_cards.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"

namespace quantities {

double cross(const XY& o, const XY& a, const XY& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

namespace {

// Whether segments p1-p2 and q1-q2 meet (touching counts).
bool segments_meet(const XY& p1, const XY& p2, const XY& q1, const XY& q2) {
    const double d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2);
    const double d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
    // The plain crossing: each segment has its ends strictly on opposite sides of the other's
    // line.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero cross product only puts the point on the endless line; the box test then tells
    // whether it is within the segment. This catches touching ends and overlapping segments in one
    // line.
    auto on = [](const XY& a, const XY& b, const XY& p, double d) {
        return d == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    return on(q1, q2, p1, d1) || on(q1, q2, p2, d2) || on(p1, p2, q1, d3) || on(p1, p2, q2, d4);
}

// The part of `p` to the left of the directed line a-b.
Polygon clip_left(const Polygon& p, const XY& a, const XY& b) {
    Polygon out;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const XY& u = p[i];
        const XY& v = p[(i + 1) % n];
        const double du = cross(a, b, u), dv = cross(a, b, v);
        // A vertex on the line is kept as it is, and the crossing below needs strictly opposite
        // signs, so such a vertex is not added a second time.
        if (du >= 0) out.push_back(u);
        if ((du > 0 && dv < 0) || (du < 0 && dv > 0)) {
            // The share of the way from u to v at which the distance from the line becomes zero:
            // with du = 3 and dv = -1 it is 3/4.
            const double t = du / (du - dv);
            out.push_back({u.x + (v.x - u.x) * t, u.y + (v.y - u.y) * t});
        }
    }
    return out;
}

// A number filling the whole field.
bool number(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses "12x"; strtod accepts "inf"
    // and "nan", so the finite test has to refuse those.
    return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(value);
}

}  // namespace

double twice_area(const Polygon& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const XY& u = p[i];
        const XY& v = p[(i + 1) % p.size()];
        // Sums the cross products of successive vertices, the last one joined to the first. The
        // unit square taken counter-clockwise gives 2, clockwise -2.
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Three half-plane cuts one after another, stopping once fewer than three vertices are left. A
// polygon that only touches the triangle along an edge or at a corner can leave one or two
// vertices, which are cleared so that the caller gets either a real polygon or an empty one. The
// unit square cut by (0,0), (1,0), (0,1) loses only its corner (1,1).
Polygon clip_to_triangle(const Polygon& p, const XY& a, const XY& b, const XY& c) {
    Polygon out = clip_left(p, a, b);
    if (out.size() >= 3) out = clip_left(out, b, c);
    if (out.size() >= 3) out = clip_left(out, c, a);
    if (out.size() < 3) out.clear();
    return out;
}

namespace {

// The boundary as terrain reads it from a command file: DEFINE_BOUNDARY and its legs, every
// other card passed over; none when the file holds no DEFINE_BOUNDARY.
std::optional<Polygon> boundary_cards(const std::string& path) {
    const terraincards::LineSet cards = terraincards::read_lines(path, terraincards::LineCards::boundary_only);
    if (!cards.has_boundary) return std::nullopt;
    Polygon p;
    // The vertices are taken from index 2 up to and including NB.
    for (int i = 2; i <= cards.boundary.NB; ++i) {
        p.push_back({cards.boundary.XB[std::size_t(i)], cards.boundary.YB[std::size_t(i)]});
    }
    return p;
}

// A polygon of "X Y" lines; where[i] is the line of vertex i.
Polygon vertex_lines(const std::string& path, std::vector<std::string>& where) {
    std::istringstream in(toolkit::read_text(path));
    Polygon p;
    std::string text;
    int number_of_line = 0;
    while (std::getline(in, text)) {
        ++number_of_line;
        // The comment is cut off before the fields are split, so a line holding only a comment
        // counts as blank.
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        // Commas, tabs and the carriage return of Windows line ends all become blanks, so one
        // separator is enough below.
        for (char& ch : text) {
            if (ch == ',' || ch == '\t' || ch == '\r') ch = ' ';
        }
        std::vector<std::string> fields;
        std::size_t at = 0;
        while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
            // The last field has no blank after it; the search then gives npos, which the minimum
            // turns into the end of the text.
            const std::size_t end = std::min(text.find(' ', at), text.size());
            fields.push_back(text.substr(at, end - at));
            at = end;
        }
        if (fields.empty()) continue;
        const std::string line = path + ":" + std::to_string(number_of_line) + ": ";
        XY v;
        if (fields.size() != 2) {
            throw toolkit::ToolError(line + "a vertex is two numbers, X and Y, or the file a terrain command file with "
                                            "a DEFINE_BOUNDARY card");
        }
        if (!number(fields[0], v.x) || !number(fields[1], v.y)) throw toolkit::ToolError(line + "not a number");
        // Compared exactly, and only with the vertex before; a repeat would make an edge of no
        // length. The last vertex repeating the first is dealt with in read_boundary.
        if (!p.empty() && v.x == p.back().x && v.y == p.back().y) {
            throw toolkit::ToolError(line + "the vertex repeats the one before it");
        }
        p.push_back(v);
        where.push_back("line " + std::to_string(number_of_line));
    }
    return p;
}

}  // namespace

Polygon read_boundary(const std::string& path) {
    std::vector<std::string> where;  // each vertex, as a message names it
    std::optional<Polygon> cards = boundary_cards(path);
    Polygon p;
    if (cards) {
        p = std::move(*cards);
        for (std::size_t i = 0; i < p.size(); ++i) {
            where.push_back("vertex " + std::to_string(i + 1));
            if (i > 0 && p[i].x == p[i - 1].x && p[i].y == p[i - 1].y) {
                throw toolkit::ToolError(path + ": boundary vertex " + std::to_string(i + 1) + " repeats the one before it");
            }
        }
    } else {
        p = vertex_lines(path, where);
    }
    // The closing edge is implied everywhere by the index modulo n, so a repeated first vertex is
    // dropped, with its name, to keep both lists in step.
    if (p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) {
        p.pop_back();
        where.pop_back();
    }
    if (p.size() < 3) throw toolkit::ToolError(path + ": a boundary needs at least three vertices");
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a vertex and would always count as meeting. Edge n - 1 runs
            // back to vertex 0, which makes it a neighbour of edge 0.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) continue;
            if (segments_meet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) {
                throw toolkit::ToolError(path + ": the boundary crosses itself: the edge from " + where[i] +
                                         " meets the edge from " + where[j]);
            }
        }
    }
    // A triangle has only neighbouring edges, so three vertices in one line pass the crossing test
    // and are caught here.
    if (twice_area(p) == 0) throw toolkit::ToolError(path + ": the boundary encloses no area");
    return p;
}

std::vector<Polygon> triangulate(Polygon p) {
    // The ear test below takes a positive turn for a convex corner, which holds only
    // counter-clockwise.
    if (twice_area(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<Polygon> triangles;
    // Each pass removes one vertex or throws, so the loop ends; n vertices give at most n - 2
    // triangles.
    while (p.size() > 3) {
        const std::size_t n = p.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const XY& a = p[(i + n - 1) % n];
            const XY& b = p[i];
            const XY& c = p[(i + 1) % n];
            const double turn = cross(a, b, c);
            // A reflex corner cannot be an ear.
            if (turn < 0) continue;
            if (turn > 0) {
                bool empty = true;
                for (std::size_t k = 0; k < n && empty; ++k) {
                    if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                    const XY& q = p[k];
                    // A vertex on an edge of the candidate counts as inside, so the ear is refused
                    // and another corner is tried.
                    empty = !(cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0);
                }
                if (!empty) continue;
                triangles.push_back({a, b, c});
            }
            // An ear, or a vertex on a straight edge, which leaves the polygon as it is.
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moves the vertices that a, b and c refer to, so the scan stops here and
            // starts anew on the shorter polygon.
            clipped = true;
        }
        if (!clipped) throw toolkit::ToolError("the boundary cannot be cut into triangles");
    }
    // The last three vertices may lie in one line, and then they add no triangle.
    if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) triangles.push_back(p);
    return triangles;
}

}  // namespace quantities
