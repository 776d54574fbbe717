#include "tolm/section_cut.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/boundary_inside.hpp"
#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "suite/messages.hpp"
#include "tolm/section_passage.hpp"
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

// Position along the line from l (0) to r (1).
double along(P3 l, P3 r, P3 p) {
    const double dx = double(r.x) - l.x, dy = double(r.y) - l.y;
    const double length = dx * dx + dy * dy;
    return length > 0 ? ((double(p.x) - l.x) * dx + (double(p.y) - l.y) * dy) / length : 0.0;
}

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

// The plan extents of all triangles and the grid of them (XSBOX), so that a search for the
// triangles that can hold a point reads only those whose extent holds it.
const XSBOX& box_grid() {
    XSBOX& g = triangle_boxes();
    const int count = model::model_header().NTRI;
    if (static_cast<int>(g.boxes.size()) == count && !g.first.empty()) return g;
    g = XSBOX{};
    bool finite = true;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int t = 1; t <= count; ++t) {
        const Corners k = corners(load(t));
        const std::array<float, 4> b{std::min({k.a.x, k.b.x, k.c.x}), std::max({k.a.x, k.b.x, k.c.x}),
                                     std::min({k.a.y, k.b.y, k.c.y}), std::max({k.a.y, k.b.y, k.c.y})};
        g.boxes.push_back(b);
        for (const float v : b) finite = finite && std::isfinite(v);
        if (!finite) continue;
        const float lo_x = b[0] - box_tolerance, hi_x = b[1] + box_tolerance;
        const float lo_y = b[2] - box_tolerance, hi_y = b[3] + box_tolerance;
        if (t == 1) {
            x0 = lo_x, x1 = hi_x, y0 = lo_y, y1 = hi_y;
        } else {
            x0 = std::min(x0, lo_x), x1 = std::max(x1, hi_x), y0 = std::min(y0, lo_y), y1 = std::max(y1, hi_y);
        }
    }
    // Without finite extents (a damaged model) every triangle is searched, in one cell.
    const double side = std::max(double(x1) - x0, double(y1) - y0);
    const int n = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(std::max(count, 1)))));
    g.x0 = x0;
    g.y0 = y0;
    g.cell = finite && side > 0 ? side / n : 1.0;
    g.columns = finite ? std::clamp(static_cast<int>((double(x1) - x0) / g.cell) + 1, 1, n + 1) : 1;
    g.rows = finite ? std::clamp(static_cast<int>((double(y1) - y0) / g.cell) + 1, 1, n + 1) : 1;
    const auto column = [&g](float v) { return std::clamp(static_cast<int>((double(v) - g.x0) / g.cell), 0, g.columns - 1); };
    const auto row = [&g](float v) { return std::clamp(static_cast<int>((double(v) - g.y0) / g.cell), 0, g.rows - 1); };
    const auto cells = [&](int t, auto&& f) {
        const auto& b = g.boxes[static_cast<std::size_t>(t - 1)];
        const int c0 = finite ? column(b[0] - box_tolerance) : 0, c1 = finite ? column(b[1] + box_tolerance) : 0;
        const int r0 = finite ? row(b[2] - box_tolerance) : 0, r1 = finite ? row(b[3] + box_tolerance) : 0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) f(r * g.columns + c);
        }
    };
    g.first.assign(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows) + 1, 0);
    for (int t = 1; t <= count; ++t) cells(t, [&g](int c) { ++g.first[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 1; c < g.first.size(); ++c) g.first[c] += g.first[c - 1];
    std::vector<int> fill(g.first.begin(), g.first.end() - 1);
    g.members.resize(static_cast<std::size_t>(g.first.back()));
    for (int t = 1; t <= count; ++t) {
        cells(t, [&](int c) { g.members[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = static_cast<int16_t>(t); });
    }
    if (!finite) g.x0 = g.y0 = -std::numeric_limits<double>::infinity();
    return g;
}

// The triangles whose extent, widened by the slack of the point-in-triangle test, holds q, in
// increasing number: every triangle that can hold q by either test. f(t, TB) is called for each
// and returns true to stop.
template <typename Visit>
void triangles_near(P3 q, float slack, Visit&& f) {
    const XSBOX& g = box_grid();
    const auto near = [&](int t) {
        const auto& e = g.boxes[static_cast<std::size_t>(t - 1)];
        return !(q.x < e[0] - slack || q.x > e[1] + slack || q.y < e[2] - slack || q.y > e[3] + slack);
    };
    if (!std::isfinite(g.x0) || !std::isfinite(q.x) || !std::isfinite(q.y)) {
        // Extents or a point that are not numbers: every triangle is looked at.
        for (int t = 1; t <= static_cast<int>(g.boxes.size()); ++t) {
            if (near(t) && f(t, load(t))) return;
        }
        return;
    }
    const double cx = (double(q.x) - g.x0) / g.cell, cy = (double(q.y) - g.y0) / g.cell;
    // Outside the grid no widened extent holds q.
    if (!(cx >= 0 && cy >= 0 && cx < g.columns && cy < g.rows)) return;
    const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(g.columns) + static_cast<std::size_t>(cx);
    for (int i = g.first[cell]; i < g.first[cell + 1]; ++i) {
        const int t = g.members[static_cast<std::size_t>(i)];
        if (near(t) && f(t, load(t))) return;
    }
}

// The triangles near q in turn: the point location of last resort.
bool search_all(P3 q) {
    bool found = false;
    triangles_near(q, box_tolerance, [&](int, const model::TriangleBuffer& TB) {
        const Corners k = corners(TB);
        // In a needle-thin triangle the single-precision test can miss a point that lies in it.
        if (LINTST(q, k.a, k.b, k.c) || holds_exactly(TB, q)) {
            current_triangle() = TB;
            PUTXPT(on_plane(k, q));
            found = true;
        }
        return found;
    });
    return found;
}

// The first triangle that holds q by the exact test, 0 when none does.
int exact_holder(P3 q) {
    int holder = 0;
    triangles_near(q, 0.0f, [&](int t, const model::TriangleBuffer& TB) {
        if (holds_exactly(TB, q)) holder = t;
        return holder != 0;
    });
    return holder;
}

// Where the point location must end, found from the triangles near q: nowhere, when no triangle
// can hold q by either test; in one triangle, when exactly one holds it by the single-precision
// test and no other by the exact one, for then every way the walk from the centre and the
// search of last resort can take ends there; otherwise unsure, and the walk must be made.
enum class Location { none, one, unsure };

Location locate(P3 q, int& holder) {
    int inside = 0;
    bool other = false;
    triangles_near(q, box_tolerance, [&](int t, const model::TriangleBuffer& TB) {
        const Corners k = corners(TB);
        const bool in = LINTST(q, k.a, k.b, k.c);
        if (in) {
            ++inside;
            holder = t;
        } else if (holds_exactly(TB, q)) {
            other = true;
        }
        return inside > 1 || other;
    });
    if (inside == 0 && !other) return Location::none;
    return inside == 1 && !other ? Location::one : Location::unsure;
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
        const P3 a{record.X, record.Y, record.Z};
        const P3 b = GETCRD(next);
        const Hit3 h = CROSS(l, r, a, b);
        if (h.hit) {
            // An outer edge nearly along the line: the single-precision crossing may lie anywhere
            // along it.
            const P3 at = checked_crossing(h.p, edge_crossing(l, r, a, b));
            const float d = distance(at, l);
            if (d < best) {
                best = d;
                result = BoundaryCrossing{true, at, p, next};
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

bool PUTXPT_END(P3 r) {
    XSPNTS& s = section_points();
    // A last crossing this close to the right end would stand for it, and the section would end
    // short of its extent: the end takes its place.
    if (s.count > 1 && LEQ3(r, last_point())) {
        --s.count;
        s.last_x = s.last_y = s.last_z = 9.9E20f;  // no point to coincide with
    }
    return PUTXPT(r);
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

namespace {

// The walk along the straight line from the model centre to q; false when it does not reach q.
bool walk_from_centre(P3 q) {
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

}  // namespace

bool LOCTRI(P3 q) {
    // Where the triangles near q settle it, the walk is not needed to find its end.
    int holder = 0;
    switch (locate(q, holder)) {
        case Location::none:
            return false;
        case Location::one: {
            const model::TriangleBuffer TB = load(holder);
            current_triangle() = TB;
            PUTXPT(on_plane(corners(TB), q));
            return true;
        }
        case Location::unsure:
            break;
    }
    // The walk can miss a point that lies in the model: its straight line may leave a model
    // whose outer edge turns inwards, or pass a vertex on the wrong side by less than the
    // crossing tolerance. Only a point no triangle holds is outside.
    return walk_from_centre(q) || search_all(q);
}

bool LOCBND(P3 l, P3 r) {
    const BoundaryCrossing crossing = BNDCRS(l, r);
    if (!crossing.hit) return false;
    // Where the line runs along the outer edge the crossing may fall a hair before the left
    // end, where its offset would take the sign of the right side: it is taken at the left end.
    P3 entry = crossing.p;
    if (along(l, r, entry) < 0.0) {
        entry.x = l.x;
        entry.y = l.y;
    }
    PUTXPT(entry);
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
        if (!LEQ3(h.p, last)) return Exit{true, h.p, neighbour, false, edge.neighbour_slot};
        if (!fallback.ok) fallback = Exit{true, h.p, neighbour, false, edge.neighbour_slot};
    }
    if (fallback.ok) return fallback;
    const Corners k = corners(TB);
    if (LINTST(r, k.a, k.b, k.c)) return Exit{true, on_plane(k, r), 0, true};
    return Exit{};
}

namespace {

// A step of the walk as the exact decisions give it: the point where the line leaves the
// triangle `from`, and the triangle beyond (0: the line leaves the model there).
struct ExactStep {
    bool ok = false;
    bool end = false;  // r lies in `from`: the point is r
    P3 p;
    int next = 0;
    int from = 0;
    bool across_edge = false;  // the line leaves `from` across the inside of an edge
};

P3 exit_point(P3 l, P3 r, const Passage& x, const model::TriangleBuffer& T) {
    if (x.kind == Passage::corner) return GETCRD(x.vertex);
    return edge_crossing(l, r, GETCRD(T(x.from_slot)), GETCRD(T(x.to_slot)));
}

ExactStep leave(P3 l, P3 r, const model::TriangleBuffer& T, const Passage& x) {
    ExactStep step;
    step.ok = true;
    step.p = exit_point(l, r, x, T);
    step.from = T(1);
    step.next = x.kind == Passage::edge ? T(x.neighbour_slot) : enter_beyond(x.vertex, T(1), l, r);
    step.across_edge = x.kind == Passage::edge;
    return step;
}

// The walk past vertex v, which the last point is taken to be at: from the triangle round v
// that the line runs through just beyond the last point, across the triangles round v the line
// runs through, to where it leaves them (or reaches r).
ExactStep past_vertex(P3 l, P3 r, const model::TriangleBuffer& current, int v) {
    const double here = along(l, r, last_point());
    model::TriangleBuffer T = current;
    Passage x = exit_of(T, l, r);
    // The walk entered the triangle it stands in where the line runs into it, so the line leaves
    // it ahead, though rounding may put the exit a hair behind the last point.
    constexpr double hair = 1e-6;  // of the section's length
    if (x.kind == Passage::none || along(l, r, exit_point(l, r, x, T)) < here - hair) {
        // Not through the triangle the walk stands in: the triangle round v whose exit is the
        // nearest ahead.
        double nearest = 2.0;
        x = Passage{};
        model::walk_around(v, current, true, [&](const model::TriangleBuffer& around, model::RingSide) {
            const Passage e = exit_of(around, l, r);
            if (e.kind == Passage::none) return false;
            const double t = along(l, r, exit_point(l, r, e, around));
            if (t > here && t < nearest) {
                nearest = t;
                T = around;
                x = e;
            }
            return false;
        });
        if (x.kind == Passage::none) return ExactStep{};
    }
    for (int steps = 0; steps <= walk_limit(); ++steps) {
        if (holds_exactly(T, r)) return ExactStep{true, true, on_plane(corners(T), r), 0, T(1)};
        const bool spoke = x.kind == Passage::edge && (T(x.from_slot) == v || T(x.to_slot) == v);
        const bool through_v = x.kind == Passage::corner && x.vertex == v;
        if (!spoke && !through_v) return leave(l, r, T, x);
        const int next = spoke ? T(x.neighbour_slot) : enter_beyond(v, T(1), l, r);
        if (next == 0) return leave(l, r, T, x);
        T = load(next);
        x = exit_of(T, l, r);
        if (x.kind == Passage::none) return ExactStep{};
    }
    return ExactStep{};
}

// Where the walk finds no way on from the last point, the line may run along the outer edge
// (a section through the outermost points of a model, rounded a hair outside it): within the
// tolerance of points that coincide, it reaches the right end, or goes on along the outer edge
// to its next point ahead that lies on the line.
struct Hug {
    enum Kind { none, end, along } kind = none;
    P3 p;
    int triangle = 0;  // the triangle with the outer edge followed
};

Hug along_outer_edge(P3 l, P3 r, const model::TriangleBuffer& TB) {
    const P3 last = last_point();
    Hug hug;
    if (same_place(last, r)) {
        // The end, at the elevation the walk has there: r itself may lie a hair outside.
        hug.kind = Hug::end;
        hug.p = P3{r.x, r.y, last.z};
        return hug;
    }
    const double dx = double(r.x) - l.x, dy = double(r.y) - l.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double here = along(l, r, last);
    double nearest = 2.0;
    // Follows outer edge V-W of triangle T to W when W lies ahead, on the line.
    const auto consider = [&](const model::TriangleBuffer& T, int V, int W) {
        if (T(model::SPNTS(V, W, T).J1) != 0) return;
        const P3 w = GETCRD(W);
        // A point at the last one's place is stood on already: its own outer edges go on.
        if (same_place(w, last)) return;
        const double t = along(l, r, w);
        const double off = std::fabs(dx * (double(w.y) - l.y) - dy * (double(w.x) - l.x)) / length;
        if (t > here && t < nearest && off <= same_point) {
            nearest = t;
            hug.kind = Hug::along;
            hug.p = w;
            hug.triangle = T(1);
        }
    };
    for (int i = 2; i <= 4; ++i) {
        for (int j = 2; j <= 4; ++j) {
            if (i != j) consider(TB, TB(i), TB(j));
        }
    }
    // And the outer edges at a point of TB that the last point lies at.
    for (int slot = 2; slot <= 4; ++slot) {
        const int V = TB(slot);
        const P3 v = GETCRD(V);
        if (!same_place(v, last)) continue;
        model::PointRecord record;
        model::GETPNT(V, record);
        if (record.PNEXT == 0 || record.PTRI == 0) continue;
        const model::OuterTriangles outer = model::BNDTRS(V, record.PTRI);
        for (const model::TriangleBuffer* T : {&outer.TB1, &outer.TB2}) {
            for (int k = 2; k <= 4; ++k) {
                if ((*T)(k) != V) consider(*T, V, (*T)(k));
            }
        }
    }
    return hug;
}

}  // namespace

void CUTHRU(P3 l, P3 r) {
    const float at = station();
    int previous = 0;
    int current = current_triangle()(1);
    // The point location's tests allow a little slack: the walk starts from the triangle that
    // holds the first point, where one does.
    if (!holds_exactly(load(current), last_point())) {
        const int holder = exact_holder(last_point());
        if (holder != 0) {
            current = holder;
            // And its elevation from the plane of that triangle, not from one it lies outside.
            XSPNTS& s = section_points();
            if (s.count == 1) {
                s.last_z = on_plane(corners(load(holder)), last_point()).z;
                s.elevations[0] = static_cast<float>(static_cast<double>(s.last_z) + model::model_header().Z0);
            }
        }
    }
    start_walk();
    enter(current);
    for (int steps = 0;; ++steps) {
        trace(previous, current);
        const model::TriangleBuffer TB = load(current);
        current_triangle() = TB;
        const Corners k = corners(TB);
        if (LINTST(r, k.a, k.b, k.c) || holds_exactly(TB, r)) {
            PUTXPT_END(on_plane(k, r));
            return;
        }
        const P3 last = last_point();
        int vertex = 0;
        for (int slot = 2; slot <= 4 && vertex == 0; ++slot) {
            if (LEQ3(last, GETCRD(TB(slot)))) vertex = TB(slot);
        }
        // The step the single-precision tests give, taken when the exact decisions agree with it: it leaves the
        // triangle where the line leaves it. Otherwise (near a vertex or along an edge, where the
        // tolerances of those tests can send the walk back, or find no way on and end the
        // section inside the model) the exact step is taken.
        P3 p;
        int next = 0;
        int left_triangle = current;
        bool end = false;
        bool stuck = false;
        if (vertex != 0) {
            const ExactStep x = past_vertex(l, r, TB, vertex);
            float best = distance(last, r);
            const Around a = AROUND(vertex, l, r, current, best);
            if (a.end || (x.ok && a.found && a.from == x.from && x.across_edge && !x.end)) {
                // Where the single-precision crossing went astray, the exact one.
                p = a.end ? a.p : checked_crossing(a.p, x.p);
                next = a.next;
                end = a.end;
                // The walk leaves the triangle whose edge it crossed, not the one it stood in.
                if (a.from != 0) left_triangle = a.from;
            } else if (x.ok) {
                p = x.p;
                next = x.next;
                end = x.end;
                left_triangle = x.from;
            } else {
                stuck = true;
            }
        } else {
            const Exit e = TRIXRS(l, r, TB, previous);
            const Passage x = exit_of(TB, l, r);
            if (e.ok && (e.end || (x.kind == Passage::edge && x.neighbour_slot == e.slot))) {
                p = e.end ? e.p : checked_crossing(e.p, edge_crossing(l, r, GETCRD(TB(x.from_slot)), GETCRD(TB(x.to_slot))));
                next = e.next;
                end = e.end;
            } else if (x.kind != Passage::none) {
                const ExactStep step = leave(l, r, TB, x);
                p = step.p;
                next = step.next;
            } else {
                stuck = true;
            }
        }
        bool hugged = false;
        if (stuck) {
            const Hug hug = along_outer_edge(l, r, TB);
            if (hug.kind == Hug::none) {
                suite::ERROR(64, "CUTHRU", " ", at, 0);
                return;
            }
            p = hug.p;
            end = hug.kind == Hug::end;
            next = hug.triangle;
            hugged = true;
        }
        // Crossings a hair apart (needle-thin triangles meeting at a point) can come out of the
        // rounding in the wrong order: such a point is kept at the last one's place, so that the
        // section never runs back. So is one at the left end's place, which would otherwise take
        // the sign of the right side when it lies a hair beyond that end.
        const bool at_left_end = section_points().count == 1 && same_place(p, last);
        if (!end && (at_left_end || along(l, r, p) < along(l, r, last))) {
            p.x = last.x;
            p.y = last.y;
        }
        if (end ? PUTXPT_END(p) : PUTXPT(p)) {
            suite::ERROR(50, "CUTHRU", " ", at, 0);
            return;
        }
        if (end) return;
        if (next == 0) {
            // Out across the outer edge: unless the line runs along it.
            const Hug hug = along_outer_edge(l, r, load(left_triangle));
            if (hug.kind == Hug::none) {
                suite::ERROR(51, "CUTHRU", " ", at, 0);
                return;
            }
            if (hug.kind == Hug::end ? PUTXPT_END(hug.p) : PUTXPT(hug.p)) {
                suite::ERROR(50, "CUTHRU", " ", at, 0);
                return;
            }
            if (hug.kind == Hug::end) return;
            next = hug.triangle;
            hugged = true;
        }
        previous = left_triangle;
        current = next;
        // Along the outer edge the walk may stand in a triangle again, farther along the line.
        if ((!enter(current) && !hugged) || steps >= walk_limit()) {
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

bool XSCHK() {
    const XSPNTS& s = section_points();
    for (int i = 1; i < s.count; ++i) {
        if (s.offsets[static_cast<std::size_t>(i)] < s.offsets[static_cast<std::size_t>(i - 1)]) {
            suite::ERROR(315, "XSCHK", " ", station(), 0);
            return false;
        }
    }
    return true;
}

void CUTXRS() {
    rewind_scratch();
    while (!REDXRS()) {
        if (!SECCUT() && XSCHK()) WRTSEC();
    }
}

}  // namespace tolm
