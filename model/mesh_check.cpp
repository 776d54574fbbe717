/*
 * Tests a stored triangle mesh against a fixed list of rules and returns the breaches as readable
 * faults. Checker first settles how many points and triangles can be addressed, then marks which
 * of them are fit for later tests, then builds a table of edge uses sorted by edge. Neighbour
 * links, folds and the outer chain are judged against that table, and turns are decided by the
 * exact orientation test. A record that fails an early test is reported there and left out of
 * tests that would misread it. The mesh itself is only read.
 */
#include "model/mesh_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

#include "model/exact_orientation.hpp"

namespace model {

namespace {

// The order of this table is the order of the fault list. Checker also uses each rule's enum value
// as an index into an array of this size, so the values must run from 0 without gaps; a new rule
// needs its entry here and a larger count.
constexpr std::array<MeshRuleText, 11> rule_texts{{
    {MeshRule::counts, "counts",
     "the header's point and triangle counts equal the records in the point and triangle files"},
    {MeshRule::coordinates, "coordinates", "every point's X, Y and Z are finite numbers"},
    {MeshRule::vertices, "vertices",
     "every triangle has three different vertices, each a point number from 1 to NPNT"},
    {MeshRule::neighbours, "neighbours",
     "every neighbour is 0 or a triangle number from 1 to NTRI other than the triangle's own"},
    {MeshRule::point_links, "point-links",
     "every point's PTRI is a triangle having it as a vertex, its PNEXT 0 or a point number"},
    {MeshRule::edge_use, "edge-use", "no edge belongs to more than two triangles"},
    {MeshRule::mutual, "mutual",
     "the neighbour across an edge is the other triangle with that edge, 0 when there is none"},
    {MeshRule::area, "area", "every triangle has a non-zero area"},
    {MeshRule::fold, "fold",
     "the two triangles across every inner edge lie on opposite sides of it"},
    {MeshRule::outer_chain, "outer-chain",
     "PNEXT from BSTART is one closed chain over exactly the edges without neighbour, "
     "interior on its right"},
    {MeshRule::outer_simple, "outer-simple", "the outer edge neither crosses nor touches itself"},
}};

struct Plan {
    float x = 0, y = 0;
};

bool operator==(Plan a, Plan b) { return a.x == b.x && a.y == b.y; }

// Gives +1 for a left turn at b, -1 for a right turn and 0 on one line. A coordinate that is not
// finite also gives 0, which is why points are screened with point_ok first.
int orient(Plan a, Plan b, Plan c) { return orientation(a.x, a.y, b.x, b.y, c.x, c.y); }

// p, known to lie on the line through a and b, lies on the closed segment a-b.
bool within(Plan a, Plan b, Plan p) {
    // On a common line the bounding box is enough to tell, and comparing both axes covers vertical
    // and horizontal segments alike. The ends count as inside.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The closed segments a-b and c-d have a point in common.
bool segments_meet(Plan a, Plan b, Plan c, Plan d) {
    const int o1 = orient(a, b, c);
    const int o2 = orient(a, b, d);
    const int o3 = orient(c, d, a);
    const int o4 = orient(c, d, b);
    // Opposite signs in both products mean a true crossing: each segment's ends lie strictly on
    // either side of the other.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    // A zero means an end lies on the other's line, so touching and overlapping need the extent as
    // well. With a (0,0), b (2,0), c (1,0), d (1,5) the first test sees 0 * 1 and fails, and
    // within(a, b, c) finds the touch.
    return (o1 == 0 && within(a, b, c)) || (o2 == 0 && within(a, b, d)) ||
           (o3 == 0 && within(c, d, a)) || (o4 == 0 && within(c, d, b));
}

// Consecutive segments a-b and b-c overlap beyond their common point b.
bool segments_fold_back(Plan a, Plan b, Plan c) {
    if (a == b || b == c) return true;
    // On one line, the path folds back when either far end falls within the other segment: from
    // (0,0) to (4,0) and on to (1,0) overlaps, on to (6,0) does not.
    return orient(a, b, c) == 0 && (within(a, b, c) || within(b, c, a));
}

std::string text(int n) { return std::to_string(n); }

std::string edge_text(int a, int b) { return text(a) + "-" + text(b); }

// Runs once over one model, which it refers to and does not copy, so the model must outlive it.
// The steps fill shared tables that later steps read.
class Checker {
public:
    explicit Checker(const MeshModel& m) : m_(m) {}

    // The order matters: counts sets npnt_ and ntri_, which bound the later loops; coordinates and
    // triangle_numbers fill the marks that edges and area consult; and outer_chain needs the edge
    // table that edges builds.
    std::vector<MeshFault> run() {
        counts();
        coordinates();
        triangle_numbers();
        point_links();
        edges();
        outer_chain();
        area();
        std::vector<MeshFault> out;
        for (const MeshRuleText& r : rule_texts) {
            auto& list = faults_[static_cast<std::size_t>(r.rule)];
            // Sorted by triangle, then point, with 0 first; the stable sort keeps faults of the
            // same triangle and point in the order they were found.
            std::stable_sort(list.begin(), list.end(), [](const MeshFault& a, const MeshFault& b) {
                return std::pair(a.triangle, a.point) < std::pair(b.triangle, b.point);
            });
            out.insert(out.end(), list.begin(), list.end());
        }
        return out;
    }

private:
    struct EdgeUse {
        int a, b;          // the edge's points, a < b
        int triangle;      // a triangle with that edge
        int opposite;      // its vertex opposite the edge
        int slot;          // 0, 1, 2: the edge V1-V2, V2-V3 or V3-V1
    };

    const MeshModel& m_;
    int npnt_ = 0;
    int ntri_ = 0;
    std::array<std::vector<MeshFault>, rule_texts.size()> faults_;
    std::vector<char> point_ok_;     // finite coordinates
    std::vector<char> triangle_ok_;  // vertices in range and different
    std::vector<EdgeUse> uses_;      // sorted by edge
    std::vector<int> first_use_;     // uses_ of edges whose lower point is a: first_use_[a] up to first_use_[a + 1]
    // For each triangle and slot, the index into uses_ of the first use of that edge and the
    // number of triangles that have it.
    std::vector<std::array<std::pair<int, int>, 3>> edge_of_;

    void fault(MeshRule rule, int triangle, int point, std::string detail) {
        faults_[static_cast<std::size_t>(rule)].push_back(
            MeshFault{rule, triangle, point, std::move(detail)});
    }

    // No range check here: n must lie in 1 to npnt_, so numbers taken from records are tested
    // before they get this far.
    const PointRecord& point(int n) const { return m_.points[static_cast<std::size_t>(n - 1)]; }
    const TriangleRecord& triangle(int n) const {
        return m_.triangles[static_cast<std::size_t>(n - 1)];
    }
    Plan plan(int n) const { return Plan{point(n).X, point(n).Y}; }
    bool point_ok(int n) const { return point_ok_[static_cast<std::size_t>(n)]; }
    bool triangle_ok(int n) const { return triangle_ok_[static_cast<std::size_t>(n)]; }

    // The position k ties the tables together: edge k runs from vertex k to vertex k + 1, wrapping
    // round, neighbour k lies across it, and vertex k + 2 is opposite.
    static std::array<int, 3> vertices(const TriangleRecord& t) { return {t.V1, t.V2, t.V3}; }
    static std::array<int, 3> neighbours(const TriangleRecord& t) { return {t.N1, t.N2, t.N3}; }

    void counts() {
        const int held_points = static_cast<int>(m_.points.size());
        const int held_triangles = static_cast<int>(m_.triangles.size());
        const int points = std::max(m_.point_records, held_points);
        const int triangles = std::max(m_.triangle_records, held_triangles);
        if (m_.NPNT != points) {
            fault(MeshRule::counts, 0, 0,
                  "the header's NPNT is " + text(m_.NPNT) + ", the point file holds " +
                      text(points) + " records");
        }
        if (m_.NTRI != triangles) {
            fault(MeshRule::counts, 0, 0,
                  "the header's NTRI is " + text(m_.NTRI) + ", the triangle file holds " +
                      text(triangles) + " records");
        }
        // Later steps index the held vectors up to these limits, so a header count of 120 over 100
        // held points gives 100, and a negative count gives 0.
        npnt_ = std::clamp(m_.NPNT, 0, held_points);
        ntri_ = std::clamp(m_.NTRI, 0, held_triangles);
    }

    void coordinates() {
        point_ok_.assign(static_cast<std::size_t>(npnt_) + 1, false);
        for (int p = 1; p <= npnt_; ++p) {
            const PointRecord& r = point(p);
            // Z counts here too, so a point with only a bad Z also drops out of the plan tests
            // that ask point_ok.
            const bool ok = std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Z);
            point_ok_[static_cast<std::size_t>(p)] = ok;
            if (!ok) fault(MeshRule::coordinates, 0, p, "point " + text(p) + " has a coordinate that is not a finite number");
        }
    }

    void triangle_numbers() {
        triangle_ok_.assign(static_cast<std::size_t>(ntri_) + 1, false);
        for (int t = 1; t <= ntri_; ++t) {
            const auto v = vertices(triangle(t));
            const auto n = neighbours(triangle(t));
            // Tracks the vertices only. A wrong neighbour number is reported, but the triangle
            // still takes part in the edge table.
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                if (v[k] < 1 || v[k] > npnt_) {
                    fault(MeshRule::vertices, t, 0,
                          "triangle " + text(t) + " has vertex " + text(v[k]) +
                              ", not a point number from 1 to " + text(npnt_));
                    ok = false;
                }
                if (n[k] < 0 || n[k] > ntri_ || n[k] == t) {
                    fault(MeshRule::neighbours, t, 0,
                          "triangle " + text(t) + " has neighbour " + text(n[k]));
                }
            }
            if (ok && (v[0] == v[1] || v[1] == v[2] || v[2] == v[0])) {
                fault(MeshRule::vertices, t, 0,
                      "triangle " + text(t) + " names a point twice (" + text(v[0]) + " " +
                          text(v[1]) + " " + text(v[2]) + ")");
                ok = false;
            }
            triangle_ok_[static_cast<std::size_t>(t)] = ok;
        }
    }

    void point_links() {
        for (int p = 1; p <= npnt_; ++p) {
            const PointRecord& r = point(p);
            bool holds = false;
            // PTRI must be in range before it may index a triangle. The triangle's own mark does
            // not matter, since its vertex numbers are only compared with p.
            if (r.PTRI >= 1 && r.PTRI <= ntri_) {
                for (int v : vertices(triangle(r.PTRI))) holds = holds || v == p;
            }
            if (!holds) {
                fault(MeshRule::point_links, 0, p,
                      "point " + text(p) + " has PTRI " + text(r.PTRI) +
                          ", not a triangle having it as a vertex");
            }
            if (r.PNEXT < 0 || r.PNEXT > npnt_) {
                fault(MeshRule::point_links, 0, p,
                      "point " + text(p) + " has PNEXT " + text(r.PNEXT) + ", not a point number");
            }
        }
    }

    // The uses of the edge between a and b: a range of uses_, empty when no triangle has it.
    std::pair<int, int> find_edge(int a, int b) const {
        if (a > b) std::swap(a, b);
        if (a < 1 || a > npnt_) return {0, 0};
        const auto begin = uses_.begin() + first_use_[static_cast<std::size_t>(a)];
        const auto end = uses_.begin() + first_use_[static_cast<std::size_t>(a) + 1];
        const auto lo = std::lower_bound(begin, end, b, [](const EdgeUse& u, int key) { return u.b < key; });
        auto hi = lo;
        while (hi != end && hi->b == b) ++hi;
        // The pair is the index of the first use and the number of uses, not a begin and an end.
        return {static_cast<int>(lo - uses_.begin()), static_cast<int>(hi - lo)};
    }

    void edges() {
        edge_of_.assign(static_cast<std::size_t>(ntri_) + 1, {});
        // Sorted by edge (a, b) and triangle: counted out by a, then each point's few edges in
        // order of b; they arrive in triangle order and keep it.
        first_use_.assign(static_cast<std::size_t>(npnt_) + 2, 0);
        // Counts are kept one place up, so that the running sums turn first_use_[a] into the start
        // of a's uses. For four points and triangles 1 2 3 and 2 1 4, the counts 0 0 4 2 0 0
        // become 0 0 4 6 6 6: point 1 owns uses 0 to 3, point 2 uses 4 and 5.
        for (int t = 1; t <= ntri_; ++t) {
            if (!triangle_ok(t)) continue;
            const auto v = vertices(triangle(t));
            for (int k = 0; k < 3; ++k) ++first_use_[static_cast<std::size_t>(std::min(v[k], v[(k + 1) % 3])) + 1];
        }
        for (std::size_t a = 1; a < first_use_.size(); ++a) first_use_[a] += first_use_[a - 1];
        std::vector<int> next(first_use_.begin(), first_use_.end() - 1);
        uses_.resize(static_cast<std::size_t>(first_use_.back()));
        for (int t = 1; t <= ntri_; ++t) {
            if (!triangle_ok(t)) continue;
            const auto v = vertices(triangle(t));
            for (int k = 0; k < 3; ++k) {
                const int a = v[k];
                const int b = v[(k + 1) % 3];
                uses_[static_cast<std::size_t>(next[static_cast<std::size_t>(std::min(a, b))]++)] =
                    EdgeUse{std::min(a, b), std::max(a, b), t, v[(k + 2) % 3], k};
            }
        }
        const auto by_b = [](const EdgeUse& x, const EdgeUse& y) { return x.b < y.b; };
        for (std::size_t a = 1; a + 1 < first_use_.size(); ++a) {
            const auto begin = uses_.begin() + first_use_[a];
            const auto end = uses_.begin() + first_use_[a + 1];
            // Short runs take an insertion sort, longer ones the library's. Both must be stable:
            // equal edges have to stay in triangle order.
            if (end - begin <= 16) {
                for (auto i = begin + (end > begin ? 1 : 0); i < end; ++i) {
                    for (auto j = i; j != begin && by_b(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
                }
            } else {
                std::stable_sort(begin, end, by_b);
            }
        }
        for (std::size_t i = 0; i < uses_.size();) {
            std::size_t j = i;
            while (j < uses_.size() && uses_[j].a == uses_[i].a && uses_[j].b == uses_[i].b) ++j;
            const int count = static_cast<int>(j - i);
            // Each use's own slot points back at the group, which lets mutual look up an edge
            // without a search.
            for (std::size_t k = i; k < j; ++k) {
                edge_of_[static_cast<std::size_t>(uses_[k].triangle)]
                        [static_cast<std::size_t>(uses_[k].slot)] = {static_cast<int>(i), count};
            }
            if (count > 2) {
                std::string list;
                for (std::size_t k = i; k < j; ++k) list += " " + text(uses_[k].triangle);
                fault(MeshRule::edge_use, uses_[i].triangle, 0,
                      "edge " + edge_text(uses_[i].a, uses_[i].b) + " belongs to " + text(count) +
                          " triangles:" + list);
            } else if (count == 2) {
                // The two uses belong to different triangles, because a triangle admitted here has
                // three different vertices and so has each edge once.
                fold(uses_[i], uses_[i + 1]);
            }
            i = j;
        }
        mutual();
    }

    // Derives from the edge table which neighbour each slot ought to name and compares it with the
    // stored one. Triangles with invalid vertices are not in the table, so a link to one does not
    // match either.
    void mutual() {
        for (int t = 1; t <= ntri_; ++t) {
            if (!triangle_ok(t)) continue;
            const auto v = vertices(triangle(t));
            const auto n = neighbours(triangle(t));
            for (int k = 0; k < 3; ++k) {
                const auto [first, count] = edge_of_[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
                // With three or more triangles there is no single right neighbour, and the edge is
                // already reported.
                if (count > 2) continue;  // edge-use
                int other = 0;
                if (count == 2) {
                    const EdgeUse& u = uses_[static_cast<std::size_t>(first)];
                    other = u.triangle == t ? uses_[static_cast<std::size_t>(first) + 1].triangle : u.triangle;
                }
                if (n[k] == other) continue;
                const std::string edge = edge_text(v[k], v[(k + 1) % 3]);
                fault(MeshRule::mutual, t, 0,
                      "triangle " + text(t) + " has neighbour " + text(n[k]) + " across edge " +
                          edge + (other == 0 ? ", which no other triangle has"
                                             : ", which triangle " + text(other) + " has"));
            }
        }
    }

    // Two triangles with a common edge: their third vertices on opposite sides of it.
    void fold(const EdgeUse& u1, const EdgeUse& u2) {
        const std::array<int, 4> p{u1.a, u1.b, u1.opposite, u2.opposite};
        for (int q : p) {
            if (!point_ok(q)) return;
        }
        // Both turns use the same direction a to b, so triangles on opposite sides give opposite
        // signs. For an edge (0,0)-(2,0), third points (1,1) and (1,3) both give +1 and are a
        // fold, while (1,1) and (1,-1) give +1 and -1.
        const int s1 = orient(plan(u1.a), plan(u1.b), plan(u1.opposite));
        const int s2 = orient(plan(u1.a), plan(u1.b), plan(u2.opposite));
        if (s1 == 0 || s2 == 0 || s1 != s2) return;  // zero areas are reported as such
        fault(MeshRule::fold, std::min(u1.triangle, u2.triangle), 0,
              "triangles " + text(std::min(u1.triangle, u2.triangle)) + " and " +
                  text(std::max(u1.triangle, u2.triangle)) + " lie on the same side of edge " +
                  edge_text(u1.a, u1.b));
    }

    void area() {
        for (int t = 1; t <= ntri_; ++t) {
            if (!triangle_ok(t)) continue;
            const auto v = vertices(triangle(t));
            if (!point_ok(v[0]) || !point_ok(v[1]) || !point_ok(v[2])) continue;
            if (orient(plan(v[0]), plan(v[1]), plan(v[2])) == 0) {
                fault(MeshRule::area, t, 0,
                      "triangle " + text(t) + " (" + text(v[0]) + " " + text(v[1]) + " " +
                          text(v[2]) + ") has no area");
            }
        }
    }

    // Walks PNEXT from BSTART, then looks from the other side: edges with one triangle that the
    // walk did not use, and points off the chain that still name a successor. When BSTART is
    // invalid nothing is walked, so all outer edges are reported.
    void outer_chain() {
        std::vector<char> on_chain(static_cast<std::size_t>(npnt_) + 1, false);
        std::vector<char> walked(uses_.size(), false);
        std::vector<int> chain;
        bool closed = false;
        const int start = m_.BSTART;
        if (start < 1 || start > npnt_) {
            fault(MeshRule::outer_chain, 0, 0, "BSTART " + text(start) + " is not a point number");
        } else {
            int p = start;
            for (;;) {
                // Marking points bounds the walk: a broken chain such as 1, 2, 3, 2 stops at the
                // second visit to 2 instead of circling for ever.
                if (on_chain[static_cast<std::size_t>(p)]) {
                    if (p == start) {
                        closed = true;
                    } else {
                        fault(MeshRule::outer_chain, 0, p,
                              "the chain comes back to point " + text(p) + " before BSTART");
                    }
                    break;
                }
                on_chain[static_cast<std::size_t>(p)] = true;
                chain.push_back(p);
                const int q = point(p).PNEXT;
                if (q < 1 || q > npnt_) {
                    fault(MeshRule::outer_chain, 0, p,
                          "the chain breaks off at point " + text(p) + " (PNEXT " + text(q) + ")");
                    break;
                }
                chain_step(p, q, walked);
                p = q;
            }
        }
        for (std::size_t i = 0; i < uses_.size(); ++i) {
            // Equal edges are adjacent in uses_, so a use that differs from the ones before and
            // after it is an edge of one triangle.
            const bool single = (i == 0 || uses_[i - 1].a != uses_[i].a || uses_[i - 1].b != uses_[i].b) &&
                                (i + 1 == uses_.size() || uses_[i + 1].a != uses_[i].a || uses_[i + 1].b != uses_[i].b);
            if (single && !walked[i]) {
                fault(MeshRule::outer_chain, uses_[i].triangle, 0,
                      "edge " + edge_text(uses_[i].a, uses_[i].b) + " of triangle " +
                          text(uses_[i].triangle) + " has no neighbour but is not on the chain");
            }
        }
        for (int p = 1; p <= npnt_; ++p) {
            const int q = point(p).PNEXT;
            if (!on_chain[static_cast<std::size_t>(p)] && q != 0) {
                fault(MeshRule::outer_chain, 0, p,
                      "point " + text(p) + " is not on the chain but has PNEXT " + text(q));
            }
        }
        // The test takes the last point as joined to the first, which only holds for a closed
        // chain.
        if (closed) outer_simple(chain);
    }

    // One step p -> q of the chain: an edge with one triangle, whose interior lies on the right.
    void chain_step(int p, int q, std::vector<char>& walked) {
        const auto [first, count] = find_edge(p, q);
        const std::string step = "the chain step " + edge_text(p, q);
        if (count == 0) {
            fault(MeshRule::outer_chain, 0, p, step + " is not an edge of the mesh");
            return;
        }
        if (count > 1) {
            fault(MeshRule::outer_chain, 0, p, step + " is an inner edge");
            return;
        }
        const EdgeUse& u = uses_[static_cast<std::size_t>(first)];
        // Marked before the side is judged, so an edge walked the wrong way round is not also
        // reported as off the chain.
        walked[static_cast<std::size_t>(first)] = true;
        if (!point_ok(p) || !point_ok(q) || !point_ok(u.opposite)) return;
        // A left turn puts the triangle on the left. From (0,0) to (0,1) the third point (1,0)
        // gives -1 and passes; 0 is left to the area rule.
        if (orient(plan(p), plan(q), plan(u.opposite)) > 0) {
            fault(MeshRule::outer_chain, u.triangle, p,
                  step + " has triangle " + text(u.triangle) + " on its left");
        }
    }

    // Every pair of chain edges that meet other than at the point two consecutive edges share.
    // Edges are sorted into a grid of about as many cells as edges, and only edges that share a
    // cell are compared.
    void outer_simple(const std::vector<int>& chain) {
        const int m = static_cast<int>(chain.size());
        if (m < 3) {
            fault(MeshRule::outer_simple, 0, chain.front(), "the chain has fewer than three points");
            return;
        }
        for (int p : chain) {
            if (!point_ok(p)) return;
        }
        auto at = [&](int i) { return plan(chain[static_cast<std::size_t>(i % m)]); };
        // Two edges can meet only where their boxes do. The edges are taken in order of where
        // their boxes begin along the axis on which the chain reaches farther, and each is paired
        // with those whose boxes begin before its own ends there: every pair of boxes that meet,
        // once, whatever the edges' lengths.
        struct Box {
            float x0, x1, y0, y1;
        };
        std::vector<Box> box(static_cast<std::size_t>(m));
        float minx = at(0).x, maxx = minx, miny = at(0).y, maxy = miny;
        for (int i = 0; i < m; ++i) {
            const Plan a = at(i), b = at(i + 1);
            box[static_cast<std::size_t>(i)] = Box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
            minx = std::min(minx, a.x), maxx = std::max(maxx, a.x), miny = std::min(miny, a.y), maxy = std::max(maxy, a.y);
        }
        // Taken in double, because the difference of two large singles could overflow. The longer
        // axis tends to spread the boxes out and leave fewer pairs to compare.
        const bool along_x = double(maxx) - minx >= double(maxy) - miny;
        const auto lo = [&](int i) { return along_x ? box[static_cast<std::size_t>(i)].x0 : box[static_cast<std::size_t>(i)].y0; };
        const auto hi = [&](int i) { return along_x ? box[static_cast<std::size_t>(i)].x1 : box[static_cast<std::size_t>(i)].y1; };
        const auto across_meet = [&](int i, int j) {
            const Box& a = box[static_cast<std::size_t>(i)];
            const Box& b = box[static_cast<std::size_t>(j)];
            return along_x ? a.y0 <= b.y1 && b.y0 <= a.y1 : a.x0 <= b.x1 && b.x0 <= a.x1;
        };
        std::vector<int> order(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) order[static_cast<std::size_t>(i)] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return lo(a) < lo(b); });
        std::vector<std::pair<int, int>> met;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int e = order[k];
            // The edges are sorted by lo, so the first box that begins past hi(e) ends the search.
            // For an edge from 2 to 5, boxes beginning at 3 and 5 are compared and one at 5.5
            // stops the loop.
            for (std::size_t n = k + 1; n < order.size() && lo(order[n]) <= hi(e); ++n) {
                if (!across_meet(e, order[n])) continue;
                // The sweep meets pairs in either order; with i the earlier edge of the chain,
                // edges that share a point show as j == i + 1 or as the first and last edge.
                const int i = std::min(e, order[n]);
                const int j = std::max(e, order[n]);
                bool meet = false;
                // Consecutive edges share a point by nature, so segments_meet would report them
                // all; only an overlap beyond that point counts.
                if (j == i + 1) {
                    meet = segments_fold_back(at(i), at(j), at(j + 1));
                } else if (i == 0 && j == m - 1) {
                    meet = segments_fold_back(at(j), at(0), at(1));
                } else {
                    meet = segments_meet(at(i), at(i + 1), at(j), at(j + 1));
                }
                if (meet) met.push_back({i, j});
            }
        }
        // Puts the pairs in chain order, as the sweep's order depends on the coordinates.
        std::sort(met.begin(), met.end());
        for (const auto& [i, j] : met) {
            const int p = chain[static_cast<std::size_t>(i)];
            fault(MeshRule::outer_simple, 0, p,
                  "outer edge " + edge_text(p, chain[static_cast<std::size_t>((i + 1) % m)]) +
                      " meets outer edge " +
                      edge_text(chain[static_cast<std::size_t>(j)], chain[static_cast<std::size_t>((j + 1) % m)]));
        }
    }
};

}  // namespace

std::span<const MeshRuleText> mesh_rules() { return rule_texts; }

const char* rule_name(MeshRule rule) {
    for (const MeshRuleText& r : rule_texts) {
        if (r.rule == rule) return r.name;
    }
    return "";
}

std::vector<MeshFault> check_mesh(const MeshModel& model) { return Checker(model).run(); }

// Gives for example: area: triangle 7 (4 5 6) has no area.
std::string describe(const MeshFault& fault) {
    return std::string(rule_name(fault.rule)) + ": " + fault.detail;
}

}  // namespace model
