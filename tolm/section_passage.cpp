#include "tolm/section_passage.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/mesh_operations.hpp"

namespace tolm {

namespace {

// Which side of the directed line l-r the point lies on: +1 left, -1 right, 0 on it.
int side(P3 l, P3 r, P3 p) { return model::orientation(l.x, l.y, r.x, r.y, p.x, p.y); }

// b lies beyond a along the line from l towards r; both lie on the line, so the axis on which
// the line runs farther orders them exactly.
bool ahead(P3 l, P3 r, P3 a, P3 b) {
    if (std::fabs(r.x - l.x) >= std::fabs(r.y - l.y)) return r.x > l.x ? b.x > a.x : b.x < a.x;
    return r.y > l.y ? b.y > a.y : b.y < a.y;
}

// The neighbour slot of the edge between two vertex slots.
int neighbour_slot(int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b);
    if (lo == 2 && hi == 3) return 5;
    if (lo == 3 && hi == 4) return 6;
    return 7;
}

// The vertex slots of TB counter-clockwise, and the corners; empty order for no area.
struct Corners {
    std::array<int, 3> slot{};
    std::array<P3, 3> at{};
    bool area = false;
};

// From the corners a, b and d of slots 2, 3 and 4.
Corners counter_clockwise(P3 a, P3 b, P3 d) {
    Corners c;
    const int turn = model::orientation(a.x, a.y, b.x, b.y, d.x, d.y);
    c.area = turn != 0;
    if (turn > 0) {
        c.slot = {2, 3, 4};
        c.at = {a, b, d};
    } else {
        c.slot = {2, 4, 3};
        c.at = {a, d, b};
    }
    return c;
}

Corners counter_clockwise(const model::TriangleBuffer& TB) {
    return counter_clockwise(GETCRD(TB(2)), GETCRD(TB(3)), GETCRD(TB(4)));
}

}  // namespace

Passage exit_of(const model::TriangleBuffer& TB, P3 l, P3 r) {
    Passage p;
    const Corners c = counter_clockwise(TB);
    if (!c.area) return p;
    std::array<int, 3> s{};
    for (std::size_t k = 0; k < 3; ++k) s[k] = side(l, r, c.at[k]);
    // Counter-clockwise round the triangle, the line leaves across the edge that runs from its
    // right to its left.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t n = (k + 1) % 3;
        if (s[k] < 0 && s[n] > 0) {
            p.kind = Passage::edge;
            p.from_slot = c.slot[k];
            p.to_slot = c.slot[n];
            p.neighbour_slot = neighbour_slot(c.slot[k], c.slot[n]);
            return p;
        }
    }
    // Through a vertex on the line whose two neighbours lie left after it and right before it:
    // the line crosses the triangle to that vertex.
    for (std::size_t k = 0; k < 3; ++k) {
        if (s[k] == 0 && s[(k + 1) % 3] > 0 && s[(k + 2) % 3] < 0) {
            p.kind = Passage::corner;
            p.vertex = TB(c.slot[k]);
            return p;
        }
    }
    // Along an edge: to its end ahead.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t n = (k + 1) % 3;
        if (s[k] == 0 && s[n] == 0) {
            p.kind = Passage::corner;
            p.vertex = TB(ahead(l, r, c.at[k], c.at[n]) ? c.slot[n] : c.slot[k]);
            return p;
        }
    }
    return p;
}

int enter_beyond(int V, int start, P3 l, P3 r) {
    if (start <= 0) return 0;
    model::TriangleBuffer S;
    S(1) = static_cast<int16_t>(start);
    model::GTRIRC(S);
    const P3 v = GETCRD(V);
    int found = 0;
    model::walk_around(V, S, true, [&](const model::TriangleBuffer& TB, model::RingSide) {
        const Corners c = counter_clockwise(TB);
        if (!c.area) return false;
        std::size_t k = 0;
        while (k < 3 && TB(c.slot[k]) != V) ++k;
        if (k == 3) return false;
        const P3 next = c.at[(k + 1) % 3], previous = c.at[(k + 2) % 3];
        const int sn = side(l, r, next), sp = side(l, r, previous);
        // Beyond V the line runs into the angle at V, or along one of its two edges.
        if ((sn < 0 && sp > 0) || (sn == 0 && ahead(l, r, v, next)) || (sp == 0 && ahead(l, r, v, previous))) {
            found = TB(1);
        }
        return found != 0;
    });
    return found;
}

bool holds_exactly(const model::TriangleBuffer& TB, P3 q) {
    // Outside the triangle's extent, outside the triangle.
    const P3 a = GETCRD(TB(2)), b = GETCRD(TB(3)), d = GETCRD(TB(4));
    if (q.x < std::min({a.x, b.x, d.x}) || q.x > std::max({a.x, b.x, d.x}) || q.y < std::min({a.y, b.y, d.y}) ||
        q.y > std::max({a.y, b.y, d.y})) {
        return false;
    }
    const Corners c = counter_clockwise(a, b, d);
    if (!c.area) return false;
    for (std::size_t k = 0; k < 3; ++k) {
        const P3 from = c.at[k], to = c.at[(k + 1) % 3];
        if (model::orientation(from.x, from.y, to.x, to.y, q.x, q.y) < 0) return false;
    }
    return true;
}

P3 edge_crossing(P3 l, P3 r, P3 x, P3 y) {
    // Each end's distance from the line (times its length), in double: well conditioned even for
    // an edge nearly along the line, where intersecting the two lines in single precision can
    // put the point anywhere along them.
    const auto distance = [&](P3 p) {
        return (double(r.x) - l.x) * (double(p.y) - l.y) - (double(r.y) - l.y) * (double(p.x) - l.x);
    };
    const double dx = distance(x), dy = distance(y);
    const double w = dx == dy ? 0.5 : std::clamp(dx / (dx - dy), 0.0, 1.0);
    return P3{static_cast<float>(x.x + w * (double(y.x) - x.x)), static_cast<float>(x.y + w * (double(y.y) - x.y)),
              static_cast<float>(x.z + w * (double(y.z) - x.z))};
}

P3 checked_crossing(P3 found, P3 exact) {
    return same_place(found, exact) ? found : exact;
}

}  // namespace tolm
