/*
 * Builds and grows a Delaunay triangulation held as parallel arrays indexed by triangle number. A
 * point set is reduced to its hull, the hull polygon is fanned and flipped until Delaunay, and the
 * other points are then inserted one at a time: locate the triangle, collect the cavity, replace
 * it with a fan. Neighbour links are kept mutual throughout, since the walk, the flips and the
 * cavity search all move through them. Triangle numbers are recycled, with a version count that
 * tells an old holder that the number now means something else.
 */
#include "thinsurvey/delaunay.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace thinsurvey {

namespace {

// Edge i of a triangle runs from v[i] to v[next3(i)], and v[prev3(i)] is the vertex opposite it.
inline int next3(int i) { return i == 2 ? 0 : i + 1; }
inline int prev3(int i) { return i == 0 ? 2 : i - 1; }

}  // namespace

// Sorts by x then y, builds the lower chain left to right and the upper chain back again. Points
// (0,0), (0,1), (1,0) give the lower chain (0,0), (1,0), and the way back adds (0,1), so the
// result is counter-clockwise.
std::vector<int> convex_hull(const std::vector<Plan>& points) {
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Plan& p = points[std::size_t(a)];
        const Plan& q = points[std::size_t(b)];
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    // Andrew's monotone chain; a turn that is not strictly to the left drops the middle point,
    // which also drops repeated positions.
    std::vector<int> hull(2 * order.size() + 1);
    std::size_t k = 0;
    auto at = [&](std::size_t i) { return points[std::size_t(hull[i])]; };
    for (int i : order) {
        while (k >= 2 && orient(at(k - 2), at(k - 1), points[std::size_t(i)]) <= 0) --k;
        hull[k++] = i;
    }
    // The upper chain must not pop the rightmost point, which ends the lower chain, so popping
    // needs at least one point beyond it.
    const std::size_t lower = k + 1;
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        while (k >= lower && orient(at(k - 2), at(k - 1), points[std::size_t(*it)]) <= 0) --k;
        hull[k++] = *it;
    }
    // The upper chain ends on the starting point again, so that repeat is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    // Points on one line leave just the two ends here, which callers see as an empty hull.
    if (hull.size() < 3) hull.clear();
    return hull;
}

Triangulation::Triangulation(const std::vector<Vertex>& polygon) : vertices_(polygon) {
    const int k = int(polygon.size());
    if (k < 3) return;
    // A fan from vertex 0, then edge flips until every edge is locally Delaunay.
    for (int i = 1; i + 1 < k; ++i) {
        const int t = new_triangle();
        Triangle& T = triangles_[std::size_t(t)];
        T.v = {0, i, i + 1};
        // Edge 0 borders the previous fan triangle, edge 1 is a polygon side, and edge 2 borders
        // the next one. For four vertices the triangles are {0,1,2} with neighbours {-1,-1,1} and
        // {0,2,3} with {0,-1,-1}. The link t + 1 is valid because numbers are handed out in
        // sequence on an empty mesh.
        T.n = {i == 1 ? -1 : t - 1, -1, i + 2 == k ? -1 : t + 1};
    }
    make_delaunay();
}

Triangulation Triangulation::of_points(const std::vector<Vertex>& points, std::vector<int>* vertex_of) {
    std::vector<Plan> plans(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) plans[i] = points[i].plan;
    const std::vector<int> hull = convex_hull(plans);
    if (vertex_of) vertex_of->assign(points.size(), -1);
    if (hull.empty()) return Triangulation();
    std::vector<Vertex> polygon;
    for (int h : hull) polygon.push_back(points[std::size_t(h)]);
    Triangulation tri(polygon);
    if (vertex_of) {
        // Polygon vertices are numbered in hull order, so vertex numbers do not follow the input
        // order; interior points get the next numbers as they are inserted.
        for (std::size_t i = 0; i < hull.size(); ++i) (*vertex_of)[std::size_t(hull[i])] = int(i);
    }
    std::vector<char> on_hull(points.size(), 0);
    for (int h : hull) on_hull[std::size_t(h)] = 1;
    Cavity cavity;
    std::vector<int> created;
    int hint = tri.any_triangle();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (on_hull[i]) continue;
        const Location at = tri.locate(points[i].plan, hint);
        // A repeated position maps to the vertex already there and adds none. This also covers
        // copies of a hull point, since just one of them is marked as on the hull.
        if (at.kind == Location::on_vertex) {
            if (vertex_of) (*vertex_of)[i] = at.vertex;
            continue;
        }
        if (at.kind != Location::inside) continue;  // cannot happen: the hull holds every point
        tri.find_cavity(points[i].plan, at.triangle, cavity);
        const int v = tri.add_vertex(points[i]);
        tri.insert(v, cavity, created);
        if (vertex_of) (*vertex_of)[i] = v;
        // Starting the next walk at the last insertion keeps it short when successive points are
        // close together.
        hint = created.front();
    }
    return tri;
}

// Hands out a freed number before growing the arrays. Growing may move triangles_, so take
// references to triangles after this call, not before.
int Triangulation::new_triangle() {
    int t;
    if (!free_.empty()) {
        t = free_.back();
        free_.pop_back();
    } else {
        t = int(triangles_.size());
        triangles_.emplace_back();
        live_.push_back(0);
        versions_.push_back(0);
        marks_.push_back(0);
    }
    live_[std::size_t(t)] = 1;
    // Anyone who stored a number with its version can compare them later to see whether the
    // triangle has been replaced.
    ++versions_[std::size_t(t)];
    return t;
}

int Triangulation::any_triangle() const {
    for (std::size_t t = 0; t < live_.size(); ++t) {
        if (live_[t]) return int(t);
    }
    return -1;
}

std::vector<int> Triangulation::live_triangles() const {
    std::vector<int> out;
    for (std::size_t t = 0; t < live_.size(); ++t) {
        if (live_[t]) out.push_back(int(t));
    }
    return out;
}

int Triangulation::add_vertex(const Vertex& vertex) {
    vertices_.push_back(vertex);
    return int(vertices_.size()) - 1;
}

// Turns edge `edge` of t, between t = (a, b, c) and its neighbour u = (b, a, d), into c-d.
void Triangulation::flip(int t, int edge) {
    Triangle& T = triangles_[std::size_t(t)];
    // The edge must have a neighbour; make_delaunay skips outer edges before calling this.
    const int u = T.n[std::size_t(edge)];
    Triangle& U = triangles_[std::size_t(u)];
    const int a = T.v[std::size_t(edge)];
    const int b = T.v[std::size_t(next3(edge))];
    const int c = T.v[std::size_t(prev3(edge))];
    // The neighbour holds the shared edge reversed, as b to a, so finding b gives the edge's index
    // j in U, and the vertex before b is d.
    int j = 0;
    while (U.v[std::size_t(j)] != b) ++j;
    const int d = U.v[std::size_t(prev3(j))];
    // All outer links are read before either triangle is overwritten, because the new links mix
    // values from both.
    const int across_ca = T.n[std::size_t(prev3(edge))];
    const int across_bc = T.n[std::size_t(next3(edge))];
    const int across_ad = U.n[std::size_t(next3(j))];
    const int across_db = U.n[std::size_t(prev3(j))];
    T.v = {c, a, d};
    T.n = {across_ca, across_ad, u};
    U.v = {d, b, c};
    U.n = {across_db, across_bc, t};
    auto repoint = [&](int w, int from, int to) {
        if (w < 0) return;
        for (auto& n : triangles_[std::size_t(w)].n) {
            if (n == from) n = to;
        }
    };
    // Only the triangles across a-d and b-c change owner. Those across c-a and d-b still border t
    // and u, so their links stay right.
    repoint(across_ad, u, t);
    repoint(across_bc, t, u);
    ++versions_[std::size_t(t)];
    ++versions_[std::size_t(u)];
}

// Sweeps all edges until a whole pass makes no flip, because one flip can spoil edges already
// passed.
void Triangulation::make_delaunay() {
    for (bool changed = true; changed;) {
        changed = false;
        for (int t = 0; t < int(triangles_.size()); ++t) {
            if (!live_[std::size_t(t)]) continue;
            for (int e = 0; e < 3; ++e) {
                const Triangle& T = triangles_[std::size_t(t)];
                const int u = T.n[std::size_t(e)];
                if (u < 0) continue;
                const Triangle& U = triangles_[std::size_t(u)];
                int j = 0;
                while (U.v[std::size_t(j)] != T.v[std::size_t(next3(e))]) ++j;
                const int d = U.v[std::size_t(prev3(j))];
                // The test is strict: four points on one circle, such as the corners of a square,
                // give 0 and keep their diagonal. Flipping on 0 would swap the two diagonals for
                // ever.
                if (incircle(vertex(T.v[0]).plan, vertex(T.v[1]).plan, vertex(T.v[2]).plan, vertex(d).plan) > 0) {
                    flip(t, e);
                    changed = true;
                }
            }
        }
    }
}

Triangulation::Location Triangulation::locate(Plan p, int start) const {
    Location loc;
    int t = start;
    // The start is only a hint; a dead or out-of-range number falls back to the first live
    // triangle, and an empty mesh returns the default outside result.
    if (t < 0 || t >= int(triangles_.size()) || !live_[std::size_t(t)]) t = any_triangle();
    if (t < 0) return loc;
    // A visibility walk: cross any edge that has p strictly on its far side. On a Delaunay
    // triangulation the walk always ends; the step limit only guards against a broken mesh.
    const long limit = 4L * long(triangles_.size()) + 16;
    for (long steps = 0; steps <= limit; ++steps) {
        const Triangle& T = triangles_[std::size_t(t)];
        // -2 means no edge has p beyond it. It must differ from -1, which is the neighbour value
        // of an outer edge and means p lies outside the mesh.
        int across = -2;
        for (int e = 0; e < 3; ++e) {
            // Being strict, this treats a point exactly on an edge as inside the current triangle.
            if (orient(vertex(T.v[std::size_t(e)]).plan, vertex(T.v[std::size_t(next3(e))]).plan, p) < 0) {
                across = T.n[std::size_t(e)];
                break;
            }
        }
        if (across == -2) {
            loc.triangle = t;
            loc.kind = Location::inside;
            for (int v : T.v) {
                if (vertex(v).plan == p) {
                    loc.kind = Location::on_vertex;
                    loc.vertex = v;
                }
            }
            return loc;
        }
        if (across < 0) {
            loc.triangle = t;
            return loc;
        }
        t = across;
    }
    // Not reached on a sound mesh: look at every triangle.
    for (int u = 0; u < int(triangles_.size()); ++u) {
        if (!live_[std::size_t(u)]) continue;
        const Triangle& T = triangles_[std::size_t(u)];
        bool in = true;
        for (int e = 0; e < 3 && in; ++e) {
            in = orient(vertex(T.v[std::size_t(e)]).plan, vertex(T.v[std::size_t(next3(e))]).plan, p) >= 0;
        }
        // The new walk starts in a triangle that holds p, so it ends on its first step.
        if (in) return locate(p, u);
    }
    return loc;
}

// Floods outward from the starting triangle through neighbours whose circumcircle strictly holds
// p, and records each edge where the flood stops.
void Triangulation::find_cavity(Plan p, int triangle, Cavity& cavity) const {
    cavity.triangles.clear();
    cavity.edges.clear();
    // Each call takes two fresh values, 2 and 3 first, then 4 and 5, so marks from earlier calls
    // match neither and need no clearing.
    mark_ += 2;
    const uint32_t in = mark_, out = mark_ + 1;
    std::vector<int> stack{triangle};
    marks_[std::size_t(triangle)] = in;
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        cavity.triangles.push_back(t);
        const Triangle& T = triangles_[std::size_t(t)];
        for (int e = 0; e < 3; ++e) {
            const int a = T.v[std::size_t(e)];
            const int b = T.v[std::size_t(next3(e))];
            const int u = T.n[std::size_t(e)];
            if (u >= 0 && marks_[std::size_t(u)] == in) continue;
            if (u >= 0 && marks_[std::size_t(u)] != out) {
                const Triangle& U = triangles_[std::size_t(u)];
                // When p lies on an edge shared by two triangles, it is strictly within the
                // neighbour's circle too, so both join the cavity and that edge vanishes.
                if (incircle(vertex(U.v[0]).plan, vertex(U.v[1]).plan, vertex(U.v[2]).plan, p) > 0) {
                    marks_[std::size_t(u)] = in;
                    stack.push_back(u);
                    continue;
                }
                marks_[std::size_t(u)] = out;
            }
            // Stores which edge of u faces the cavity, so insert can relink u without searching.
            // The edge starts at b there, as u holds it reversed.
            int j = -1;
            if (u >= 0) {
                const Triangle& U = triangles_[std::size_t(u)];
                j = 0;
                while (U.v[std::size_t(j)] != b) ++j;
            }
            cavity.edges.push_back({a, b, u, j});
        }
    }
    // Leave marks that can never match once the counter wraps.
    if (mark_ > 0xFFFFFFF0u) {
        std::fill(marks_.begin(), marks_.end(), 0);
        mark_ = 0;
    }
}

void Triangulation::insert(int v, const Cavity& cavity, std::vector<int>& created) {
    created.clear();
    const Plan p = vertex(v).plan;
    std::size_t reused = 0;
    for (const CavityEdge& e : cavity.edges) {
        // Only an outer edge can pass through p: that edge is split, and no triangle is made.
        if (orient(vertex(e.a).plan, vertex(e.b).plan, p) == 0) continue;
        int t;
        // A cavity of k triangles has k + 2 edges, or k + 1 to use when p splits an outer edge, so
        // the old numbers run out and one or two more are taken.
        if (reused < cavity.triangles.size()) {
            t = cavity.triangles[reused++];
            ++versions_[std::size_t(t)];
        } else {
            t = new_triangle();
        }
        Triangle& T = triangles_[std::size_t(t)];
        T.v = {v, e.a, e.b};
        // Edges 0 and 2 touch v and are linked after the whole fan exists; they stay -1 where v
        // splits an outer edge.
        T.n = {-1, e.outside, -1};
        if (e.outside >= 0) triangles_[std::size_t(e.outside)].n[std::size_t(e.outside_edge)] = t;
        created.push_back(t);
    }
    for (; reused < cavity.triangles.size(); ++reused) {
        const int t = cavity.triangles[reused];
        live_[std::size_t(t)] = 0;
        free_.push_back(t);
    }
    // Join the fan: the triangle that starts at a vertex lies across the edge from v to it
    // of the triangle that ends there.
    std::vector<std::pair<int, int>> starts;
    starts.reserve(created.size());
    for (int t : created) starts.emplace_back(triangles_[std::size_t(t)].v[1], t);
    std::sort(starts.begin(), starts.end());
    for (int t : created) {
        Triangle& T = triangles_[std::size_t(t)];
        // Triangle numbers are never negative, so the pair with -1 sorts just before the entry
        // starting at T.v[2]. No match means the fan is open there.
        const auto found = std::lower_bound(starts.begin(), starts.end(), std::pair(T.v[2], -1));
        if (found != starts.end() && found->first == T.v[2]) {
            T.n[2] = found->second;
            triangles_[std::size_t(found->second)].n[0] = t;
        }
    }
}

// Vertex v must already have been added. On false the triangles are untouched, but v stays in the
// vertex list without a triangle.
bool Triangulation::insert_vertex(int v, int start_triangle) {
    const Location at = locate(vertex(v).plan, start_triangle);
    if (at.kind != Location::inside) return false;
    Cavity cavity;
    std::vector<int> created;
    find_cavity(vertex(v).plan, at.triangle, cavity);
    insert(v, cavity, created);
    return true;
}

double plane_z(const Triangulation& tri, int t, Plan p) {
    const Triangle& T = tri.triangle(t);
    const Vertex& a = tri.vertex(T.v[0]);
    const Vertex& b = tri.vertex(T.v[1]);
    const Vertex& c = tri.vertex(T.v[2]);
    // Barycentric weights from exact integer areas.
    const double whole = double(orient(a.plan, b.plan, c.plan));
    // Each weight is the area facing its vertex, and dividing by the whole cancels the scale of
    // orient. With a = (0,0) at 10, b = (4,0) at 14, c = (0,4) at 18 and p = (1,2), the areas are
    // 16, 4 and 8, giving 10 + (16 + 64) / 16 = 15. Outside the triangle a weight can be negative,
    // and the plane is extrapolated.
    const double wb = double(orient(a.plan, p, c.plan));
    const double wc = double(orient(a.plan, b.plan, p));
    return a.z + ((b.z - a.z) * wb + (c.z - a.z) * wc) / whole;
}

}  // namespace thinsurvey
