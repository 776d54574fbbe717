/*
 * Measures how well a triangulation fits the samples and how often lines cross its edges.
 * Positions are looked up with locate, which gets the triangle found last as its hint.
 * count_crossings first turns positions into vertex numbers, then lets CrossingWalk step from
 * triangle to triangle along each segment. The code relies on one layout: corners run
 * counter-clockwise, and n[e] is the neighbour across the edge from v[e] to the next corner,
 * negative on the outer edge.
 */
#include "thinsurvey/surface_checks.hpp"

#include <algorithm>
#include <cmath>

namespace thinsurvey {

namespace {

inline int next3(int i) { return i == 2 ? 0 : i + 1; }
inline int prev3(int i) { return i == 0 ? 2 : i - 1; }

int index_of(const Triangle& T, int v) {
    for (int i = 0; i < 3; ++i) {
        if (T.v[std::size_t(i)] == v) return i;
    }
    return -1;
}

// Follows a segment between two vertices by orientation signs. The start table is filled once and
// the triangulation is held by reference, so it must outlive the walk and stay unchanged
// meanwhile.
class CrossingWalk {
public:
    explicit CrossingWalk(const Triangulation& tri) : tri_(tri), at_(tri.vertices().size(), -1) {
        for (int t : tri.live_triangles()) {
            // Whichever triangle is stored last will do, because corner_towards turns round the
            // vertex from there; a vertex in no live triangle keeps -1.
            for (int v : tri.triangle(t).v) at_[std::size_t(v)] = t;
        }
    }

    // Edges crossed from vertex a to vertex b.
    int64_t count(int a, int b) const {
        int64_t crossings = 0;
        // This caps both loops, so a walk that makes no progress still ends, with the count so
        // far.
        const long limit = long(tri_.triangle_slots()) + 8;
        for (long guard = 0; a != b && guard < limit; ++guard) {
            const Plan pa = plan(a), pb = plan(b);
            // The triangle at a whose corner holds the direction to b.
            int t = corner_towards(a, pb);
            if (t < 0) return crossings;
            const Triangle& T = tri_.triangle(t);
            const int i = index_of(T, a);
            int right = T.v[std::size_t(next3(i))], left = T.v[std::size_t(prev3(i))];
            if (right == b || left == b) return crossings;
            // The direction to b lies within this corner, so a zero sign means the vertex is ahead
            // of a, not behind it. Running along an edge crosses nothing and adds no count.
            if (orient(pa, pb, plan(right)) == 0) {  // along an edge, through its far vertex
                a = right;
                continue;
            }
            if (orient(pa, pb, plan(left)) == 0) {
                a = left;
                continue;
            }
            // Cross edges until b, or a vertex on the segment, is reached.
            int u = T.n[std::size_t(next3(i))];
            int next_start = -1;
            for (long steps = 0; u >= 0 && steps < limit; ++steps) {
                // Entering U crosses the edge left-right, so it counts before w is looked at: if w
                // is already b, the walk returns 1.
                ++crossings;
                const Triangle& U = tri_.triangle(u);
                const int j = index_of(U, right);
                // U runs right, w, left counter-clockwise (it holds the edge left-right).
                const int w = U.v[std::size_t(next3(j))];
                if (w == b) return crossings;
                const int64_t side = orient(pa, pb, plan(w));
                if (side == 0) {
                    next_start = w;
                    break;
                }
                // A positive side puts w left of the line, so the line leaves between right and w.
                // Replacing left keeps the ends of the next edge on opposite sides.
                if (side > 0) {
                    left = w;
                    u = U.n[std::size_t(j)];  // across right-w
                } else {
                    right = w;
                    u = U.n[std::size_t(next3(j))];  // across w-left
                }
            }
            if (next_start < 0) return crossings;
            a = next_start;
        }
        return crossings;
    }

private:
    Plan plan(int v) const { return tri_.vertex(v).plan; }

    int corner_towards(int a, Plan pb) const {
        const int start = at_[std::size_t(a)];
        if (start < 0) return -1;
        const Plan pa = plan(a);
        auto holds = [&](int t) {
            const Triangle& T = tri_.triangle(t);
            const int i = index_of(T, a);
            const Plan r = plan(T.v[std::size_t(next3(i))]), l = plan(T.v[std::size_t(prev3(i))]);
            // Both tests include zero, so a direction along an edge is held too; of two triangles
            // sharing that edge, the first one met is taken.
            return orient(pa, r, pb) >= 0 && orient(pa, l, pb) <= 0;
        };
        // Counter-clockwise round a, then clockwise from the start when the outer edge stops it.
        int t = start;
        for (long steps = 0; t >= 0 && steps <= tri_.triangle_slots(); ++steps) {
            if (holds(t)) return t;
            const Triangle& T = tri_.triangle(t);
            // This edge joins the left corner to a, so crossing it turns counter-clockwise.
            t = T.n[std::size_t(prev3(index_of(T, a)))];
            if (t == start) return -1;
        }
        t = start;
        for (long steps = 0; t >= 0 && steps <= tri_.triangle_slots(); ++steps) {
            if (holds(t)) return t;
            const Triangle& T = tri_.triangle(t);
            t = T.n[std::size_t(index_of(T, a))];
        }
        return -1;
    }

    const Triangulation& tri_;
    std::vector<int> at_;  // a triangle at each vertex
};

}  // namespace

ErrorSummary measure_errors(const Triangulation& tri, const std::vector<Sample>& samples,
                            std::vector<double>* largest_in) {
    ErrorSummary s;
    // -1 marks a slot without samples, as distinct from 0, where the samples fit exactly.
    if (largest_in) largest_in->assign(std::size_t(tri.triangle_slots()), -1.0);
    double sum = 0;
    int hint = tri.any_triangle();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Triangulation::Location at = tri.locate(samples[i].plan, hint);
        double e = 0;
        if (at.kind == Triangulation::Location::on_vertex) {
            e = std::fabs(samples[i].z - tri.vertex(at.vertex).z);
        } else if (at.kind == Triangulation::Location::inside) {
            e = std::fabs(samples[i].z - plane_z(tri, at.triangle, samples[i].plan));
        }
        if (at.triangle >= 0) {
            hint = at.triangle;
            if (largest_in) (*largest_in)[std::size_t(at.triangle)] = std::max((*largest_in)[std::size_t(at.triangle)], e);
        }
        ++s.points;
        sum += e * e;
        // The second test records the first sample even when its error is 0; on a tie the earlier
        // sample stays.
        if (e > s.largest || s.largest_at < 0) {
            s.largest = e;
            s.largest_at = int(i);
        }
    }
    s.rms = s.points > 0 ? std::sqrt(sum / double(s.points)) : 0;
    return s;
}

std::vector<bool> outer_vertices(const Triangulation& tri) {
    std::vector<bool> outer(tri.vertices().size(), false);
    for (int t : tri.live_triangles()) {
        const Triangle& T = tri.triangle(t);
        for (int e = 0; e < 3; ++e) {
            if (T.n[std::size_t(e)] < 0) {
                outer[std::size_t(T.v[std::size_t(e)])] = true;
                outer[std::size_t(T.v[std::size_t(next3(e))])] = true;
            }
        }
    }
    return outer;
}

int64_t count_crossings(const Triangulation& tri, const std::vector<std::vector<Plan>>& lines, const std::vector<bool>& closed) {
    if (tri.empty()) return 0;
    const CrossingWalk walk(tri);
    int64_t total = 0;
    int hint = tri.any_triangle();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<int> ids;
        for (const Plan& p : lines[l]) {
            const Triangulation::Location at = tri.locate(p, hint);
            if (at.triangle >= 0) hint = at.triangle;
            // A position that is not on a vertex is passed over, and its neighbours then become
            // consecutive.
            if (at.kind == Triangulation::Location::on_vertex) ids.push_back(at.vertex);
        }
        if (ids.size() < 2) continue;
        if (closed[l]) ids.push_back(ids.front());
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
            if (ids[i] != ids[i + 1]) total += walk.count(ids[i], ids[i + 1]);
        }
    }
    return total;
}

}  // namespace thinsurvey
