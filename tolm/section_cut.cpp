#include "tolm/section_cut.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/boundary_inside.hpp"
#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/messages.hpp"
#include "tolm/section_writer.hpp"
#include "tolm/stations.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr float no_crossing = 9.9E20f;
constexpr float no_entry = 9.9E9f;

std::vector<std::pair<int, int>>* walk_trace = nullptr;

// Triangles entered by the walk under way, so that a walk that comes back on itself ends.
std::vector<uint32_t> entered;
uint32_t walk_number = 0;

void start_walk() {
    const std::size_t size = static_cast<std::size_t>(model::model_header().NTRI) + 1;
    if (entered.size() < size) entered.resize(size, 0);
    if (++walk_number == 0) {
        std::fill(entered.begin(), entered.end(), 0);
        walk_number = 1;
    }
}

// Marks the triangle entered; false when the walk had already been there.
bool enter(int triangle) {
    if (triangle < 1 || static_cast<std::size_t>(triangle) >= entered.size()) return false;
    auto& mark = entered[static_cast<std::size_t>(triangle)];
    if (mark == walk_number) return false;
    mark = walk_number;
    return true;
}

void trace(int previous, int current) {
    if (walk_trace) walk_trace->push_back({previous, current});
}

model::TriangleBuffer load(int triangle) {
    model::TriangleBuffer TB;
    TB(1) = static_cast<int16_t>(triangle);
    model::GTRIRC(TB);
    return TB;
}

struct Corners {
    P3 a, b, c;
};

Corners corners(const model::TriangleBuffer& TB) {
    return Corners{GETCRD(TB(2)), GETCRD(TB(3)), GETCRD(TB(4))};
}

P3 on_plane(const Corners& k, P3 q) { return P3{q.x, q.y, PLANEL(k.a, k.b, k.c, q)}; }

P3 last_point() {
    const XSPNTS& s = section_points();
    return P3{s.last_x, s.last_y, s.last_z};
}

float station() { return section_line().station; }

float distance(P3 a, P3 b) { return DIST2(a.x, a.y, b.x, b.y); }

// The edges of a triangle in the order they are tried, each with its neighbour slot.
struct Edge {
    int from_slot, to_slot, neighbour_slot;
};
constexpr std::array<Edge, 3> edge_order{{{4, 2, 7}, {2, 3, 5}, {3, 4, 6}}};

int walk_limit() { return model::model_header().NTRI; }

// One step of the point location: leaves the current triangle towards q.
struct Step {
    enum Kind { found, moved, failed } kind = failed;
    int next = 0;
    int previous = 0;
    P3 p;
};

Step FINDNX(P3 q, int current, int previous) {
    const P3 centre{0, 0, 0};
    const model::TriangleBuffer TB = load(current);
    const Corners k = corners(TB);
    Step step;
    if (LINTST(q, k.a, k.b, k.c)) {
        step.kind = Step::found;
        step.p = on_plane(k, q);
        return step;
    }
    float best = no_crossing;
    int chosen = -1;
    P3 crossing;
    for (int e = 0; e < 3; ++e) {
        const Edge& edge = edge_order[static_cast<std::size_t>(e)];
        const int neighbour = TB(edge.neighbour_slot);
        if (previous != 0 && neighbour == previous) continue;
        const Hit3 h = CROSS(centre, q, GETCRD(TB(edge.from_slot)), GETCRD(TB(edge.to_slot)));
        if (!h.hit) continue;
        const float d = distance(h.p, q);
        if (d < best) {
            best = d;
            chosen = e;
            crossing = h.p;
        }
    }
    if (chosen < 0) {
        // Message 54 of the catalogue means a wrong value count on a card; this situation has a
        // number of its own so that its text fits.
        suite::ERROR(243, "FINDNX", " ", 0.0f, static_cast<int16_t>(current));
        return step;
    }
    const Edge& edge = edge_order[static_cast<std::size_t>(chosen)];
    int vertex = 0;
    if (LEQ3(crossing, GETCRD(TB(edge.from_slot)))) {
        vertex = TB(edge.from_slot);
    } else if (LEQ3(crossing, GETCRD(TB(edge.to_slot)))) {
        vertex = TB(edge.to_slot);
    }
    if (vertex == 0) {
        step.kind = TB(edge.neighbour_slot) == 0 ? Step::failed : Step::moved;
        step.next = TB(edge.neighbour_slot);
        step.previous = current;
        return step;
    }
    float around_best = distance(crossing, q);
    const Around a = AROUND(vertex, centre, q, current, around_best);
    if (a.end) {
        step.kind = Step::found;
        step.p = a.p;
        step.next = a.from;
        return step;
    }
    if (a.next == 0) return step;
    step.kind = Step::moved;
    step.next = a.next;
    step.previous = a.from;
    return step;
}

// The plan extents of all triangles, so that the full search reads only the triangles whose
// extent holds the point.
const std::vector<std::array<float, 4>>& boxes() {
    auto& b = triangle_boxes().boxes;
    const int count = model::model_header().NTRI;
    if (static_cast<int>(b.size()) == count) return b;
    b.clear();
    for (int t = 1; t <= count; ++t) {
        const Corners k = corners(load(t));
        b.push_back({std::min({k.a.x, k.b.x, k.c.x}), std::max({k.a.x, k.b.x, k.c.x}),
                     std::min({k.a.y, k.b.y, k.c.y}), std::max({k.a.y, k.b.y, k.c.y})});
    }
    return b;
}

// Every triangle in turn: the point location of last resort.
bool search_all(P3 q) {
    const auto& extent = boxes();
    const int count = static_cast<int>(extent.size());
    for (int t = 1; t <= count; ++t) {
        // The point-in-triangle test's own extent test, made without reading the triangle.
        const auto& e = extent[static_cast<std::size_t>(t - 1)];
        if (q.x < e[0] - box_tolerance || q.x > e[1] + box_tolerance || q.y < e[2] - box_tolerance ||
            q.y > e[3] + box_tolerance) {
            continue;
        }
        const model::TriangleBuffer TB = load(t);
        const Corners k = corners(TB);
        if (LINTST(q, k.a, k.b, k.c)) {
            current_triangle() = TB;
            PUTXPT(on_plane(k, q));
            return true;
        }
    }
    return false;
}

// Walks the outer edge once around for the crossing of l-r nearest l.
struct BoundaryCrossing {
    bool hit = false;
    P3 p;
    int first = 0, second = 0;  // the outer edge crossed
};

BoundaryCrossing BNDCRS(P3 l, P3 r) {
    BoundaryCrossing result;
    const auto& header = model::model_header();
    float best = no_entry;
    int p = header.BSTART;
    for (int steps = 0; p != 0 && steps < header.NPNT; ++steps) {
        model::PointRecord record;
        model::GETPNT(p, record);
        const int next = record.PNEXT;
        if (next == 0) break;
        const Hit3 h = CROSS(l, r, P3{record.X, record.Y, record.Z}, GETCRD(next));
        if (h.hit) {
            const float d = distance(h.p, l);
            if (d < best) {
                best = d;
                result = BoundaryCrossing{true, h.p, p, next};
            }
        }
        p = next;
        if (p == header.BSTART) break;
    }
    return result;
}

// The triangle that owns the outer edge first-second.
int FBTRNG(int first, int second) {
    model::PointRecord record;
    model::GETPNT(first, record);
    if (record.PTRI == 0) return 0;
    const model::OuterTriangles outer = model::BNDTRS(first, record.PTRI);
    for (const model::TriangleBuffer* TB : {&outer.TB1, &outer.TB2}) {
        for (int slot = 2; slot <= 4; ++slot) {
            if ((*TB)(slot) == second) return (*TB)(1);
        }
    }
    return 0;
}

}  // namespace

void set_walk_trace(std::vector<std::pair<int, int>>* trace) { walk_trace = trace; }

bool PUTXPT(P3 p) {
    XSPNTS& s = section_points();
    const XSLINE& line = section_line();
    if (s.count >= section_limit) {
        suite::ERROR(50, "PUTXPT", " ", line.station, 0);
        return true;
    }
    if (s.count > 0 && LEQ3(p, last_point())) return false;
    s.last_x = p.x;
    s.last_y = p.y;
    s.last_z = p.z;
    const P2 centre{line.cx, line.cy};
    const P2 left{line.lx, line.ly};
    const P2 right{line.rx, line.ry};
    float offset = DIST2(p.x, p.y, centre.x, centre.y);
    // Once clipping has moved the left end past the centre, no point lies on the left. A right
    // end at the centre (a section to the left only) has no extent to lie between: the left end
    // is then beyond the centre only when it is at the centre too.
    const bool right_at_centre = right.x == centre.x && right.y == centre.y;
    const bool left_beyond_centre = right_at_centre
                                        ? left.x == centre.x && left.y == centre.y
                                        : LWSID(right, centre, left);
    if (!left_beyond_centre && LWSID(left, centre, P2{p.x, p.y}) && offset > 0) offset = -offset;
    const auto i = static_cast<std::size_t>(s.count);
    s.offsets[i] = offset;
    s.elevations[i] = static_cast<float>(static_cast<double>(p.z) + model::model_header().Z0);
    ++s.count;
    return false;
}

Around AROUND(int v, P3 l, P3 r, int start, float& best) {
    Around result;
    result.p = last_point();
    // Examines one triangle; true when r lies in it and the search is over.
    auto examine = [&](const model::TriangleBuffer& TB) {
        const Hit3 h = LOPCRS(v, TB, l, r);
        if (h.hit) {
            const float d = distance(h.p, r);
            if (d < best) {
                best = d;
                result.found = true;
                result.p = h.p;
                result.next = model::OPPSIT(v, TB);
                result.from = TB(1);
            }
            return false;
        }
        if (LPINTR(r, TB)) {
            result.found = true;
            result.p = on_plane(corners(TB), r);
            result.end = true;
            result.next = 0;
            result.from = TB(1);
            return true;
        }
        return false;
    };

    int first = start;
    if (first == 0) {
        model::PointRecord record;
        model::GETPNT(v, record);
        first = record.PTRI;
    }
    if (first == 0) return result;
    // One way round from the start triangle, then, if the outer edge stopped it, the other.
    model::walk_around(v, load(first), start == 0,
                       [&](const model::TriangleBuffer& TB, model::RingSide) { return examine(TB); });
    return result;
}

bool LOCTRI(P3 q) {
    const P3 centre{0, 0, 0};
    float best = distance(q, centre);
    const Around a = AROUND(1, centre, q, 0, best);
    if (a.end) {
        current_triangle() = load(a.from);
        PUTXPT(a.p);
        return true;
    }
    if (a.next == 0) return false;
    start_walk();
    int current = a.next;
    int previous = 0;
    enter(current);
    for (int steps = 0; steps <= walk_limit(); ++steps) {
        trace(previous, current);
        const Step step = FINDNX(q, current, previous);
        if (step.kind == Step::found) {
            current_triangle() = load(step.next != 0 ? step.next : current);
            PUTXPT(step.p);
            return true;
        }
        if (step.kind == Step::failed) return false;
        previous = step.previous;
        current = step.next;
        if (!enter(current)) return false;
    }
    return false;
}

bool LOCBND(P3 l, P3 r) {
    const BoundaryCrossing crossing = BNDCRS(l, r);
    if (!crossing.hit) return false;
    PUTXPT(crossing.p);
    const int triangle = FBTRNG(crossing.first, crossing.second);
    if (triangle == 0) return false;
    current_triangle() = load(triangle);
    return true;
}

bool CBGTRI() {
    const XSLINE& line = section_line();
    const P3 left{line.lx, line.ly, 0};
    const P3 right{line.rx, line.ry, 0};
    if (LOCTRI(left)) return false;
    // The walk from the centre can miss a point that lies in the model (along mesh edges and
    // through vertices); only a point no triangle holds is outside.
    if (search_all(left)) return false;
    if (LOCBND(left, right)) {
        suite::ERROR(48, "CBGTRI", " ", line.station, 0);
        return false;
    }
    suite::ERROR(49, "CBGTRI", " ", line.station, 0);
    return true;
}

Exit TRIXRS(P3 l, P3 r, const model::TriangleBuffer& TB, int previous) {
    const P3 last = last_point();
    Exit fallback;
    for (const Edge& edge : edge_order) {
        const int neighbour = TB(edge.neighbour_slot);
        if (previous != 0 && neighbour == previous) continue;
        const Hit3 h = CROSS(l, r, GETCRD(TB(edge.from_slot)), GETCRD(TB(edge.to_slot)));
        if (!h.hit) continue;
        // A crossing at the point just accepted is the edge the walk stands on: the last
        // resort only.
        if (!LEQ3(h.p, last)) return Exit{true, h.p, neighbour, false};
        if (!fallback.ok) fallback = Exit{true, h.p, neighbour, false};
    }
    if (fallback.ok) return fallback;
    const Corners k = corners(TB);
    if (LINTST(r, k.a, k.b, k.c)) return Exit{true, on_plane(k, r), 0, true};
    return Exit{};
}

void CUTHRU(P3 l, P3 r) {
    const float at = station();
    int previous = 0;
    int current = current_triangle()(1);
    start_walk();
    enter(current);
    for (int steps = 0;; ++steps) {
        trace(previous, current);
        const model::TriangleBuffer TB = load(current);
        current_triangle() = TB;
        const Corners k = corners(TB);
        if (LINTST(r, k.a, k.b, k.c)) {
            PUTXPT(on_plane(k, r));
            return;
        }
        const P3 last = last_point();
        int vertex = 0;
        for (int slot = 2; slot <= 4 && vertex == 0; ++slot) {
            if (LEQ3(last, GETCRD(TB(slot)))) vertex = TB(slot);
        }
        P3 p;
        int next = 0;
        int left_triangle = current;
        bool end = false;
        if (vertex != 0) {
            float best = distance(last, r);
            const Around a = AROUND(vertex, l, r, current, best);
            p = a.p;
            next = a.next;
            end = a.end;
            // The walk leaves the triangle whose edge it crossed, not the one it stood in.
            if (a.from != 0) left_triangle = a.from;
        } else {
            const Exit e = TRIXRS(l, r, TB, previous);
            if (!e.ok) {
                suite::ERROR(64, "CUTHRU", " ", at, 0);
                return;
            }
            p = e.p;
            next = e.next;
            end = e.end;
        }
        if (PUTXPT(p)) {
            suite::ERROR(50, "CUTHRU", " ", at, 0);
            return;
        }
        if (end) return;
        if (next == 0) {
            suite::ERROR(51, "CUTHRU", " ", at, 0);
            return;
        }
        previous = left_triangle;
        current = next;
        if (!enter(current) || steps >= walk_limit()) {
            suite::ERROR(64, "CUTHRU", " ", at, 0);
            return;
        }
    }
}

bool SECCUT() {
    section_points().count = 0;
    if (CBGTRI()) return true;
    const XSLINE& line = section_line();
    CUTHRU(P3{line.lx, line.ly, 0}, P3{line.rx, line.ry, 0});
    return false;
}

void CUTXRS() {
    rewind_scratch();
    while (!REDXRS()) {
        if (!SECCUT()) WRTSEC();
    }
}

}  // namespace tolm
