/*
 * Builds the thinned surface by repeatedly making the worst-fitting sample a vertex. Each sample
 * still in play sits in the linked list of the triangle that holds it, and each triangle remembers
 * its worst sample, which a heap ranks against the others. An insertion empties the lists of the
 * triangles it replaces, deals their samples out to the new ones and queues only those. Heap
 * entries are not updated in place: outdated ones are recognised and dropped when they reach the
 * top. Samples too near a vertex leave the lists for good.
 */
#include "thinsurvey/greedy_insertion.hpp"

#include <cmath>
#include <queue>
#include <set>
#include <string>

#include "thinsurvey/input_error.hpp"

namespace thinsurvey {

namespace {

// A snapshot of a triangle's state when it was queued. The version tells later whether the
// triangle is still the one the error was measured on.
struct Entry {
    double error;
    int triangle;
    uint32_t version;
    // The largest error first; among equal errors the lower triangle number, so that a run
    // is the same on every machine.
    bool operator<(const Entry& o) const { return error < o.error || (error == o.error && triangle > o.triangle); }
};

class Greedy {
public:
    // Keeps references only, so samples, rule and vertex_z must outlive the object.
    Greedy(const std::vector<Sample>& samples, const ThinningRule& rule, const std::function<double(double)>& vertex_z)
        : samples_(samples), rule_(rule), vertex_z_(vertex_z), next_(samples.size(), -1) {}

    Thinning run(const std::vector<Vertex>& fixed);

private:
    // Must run after the triangulation gains slots and before the lists are used. New errors start
    // at -1, so that even a sample with error 0 counts as farther than none.
    void grow() {
        const std::size_t slots = std::size_t(result_.tri.triangle_slots());
        if (head_.size() < slots) {
            head_.resize(slots, -1);
            best_.resize(slots, -1);
            best_error_.resize(slots, -1);
        }
    }
    bool near_vertex(int s, const Triangle& T) const {
        for (int v : T.v) {
            // The comparison includes equality, so with a separation of 0 a point exactly on a
            // corner is still refused.
            if (squared_distance(samples_[std::size_t(s)].plan, result_.tri.vertex(v).plan) <= rule_.separation_sq) return true;
        }
        return false;
    }
    // Puts the sample at the head of the list. An error of -1 links it without making it the best,
    // which leaves the measuring to scan.
    void add_to(int t, int s, double error) {
        next_[std::size_t(s)] = head_[std::size_t(t)];
        head_[std::size_t(t)] = s;
        if (error > best_error_[std::size_t(t)]) {
            best_error_[std::size_t(t)] = error;
            best_[std::size_t(t)] = s;
        }
    }
    // Measures the whole list afresh, for use when the stored best is not yet known or has just
    // been removed.
    void scan(int t) {
        best_[std::size_t(t)] = -1;
        best_error_[std::size_t(t)] = -1;
        for (int s = head_[std::size_t(t)]; s >= 0; s = next_[std::size_t(s)]) {
            const Sample& p = samples_[std::size_t(s)];
            const double e = std::fabs(p.z - plane_z(result_.tri, t, p.plan));
            if (e > best_error_[std::size_t(t)]) {
                best_error_[std::size_t(t)] = e;
                best_[std::size_t(t)] = s;
            }
        }
    }
    // A triangle without samples is not queued, which is what lets the heap run empty.
    void queue(int t) {
        if (best_[std::size_t(t)] >= 0) heap_.push({best_error_[std::size_t(t)], t, result_.tri.version(t)});
    }
    // Follows the links themselves rather than the samples, so removing the first one needs no
    // special case; a sample that is not in the list changes nothing.
    void remove(int t, int s) {
        int* link = &head_[std::size_t(t)];
        while (*link >= 0 && *link != s) link = &next_[std::size_t(*link)];
        if (*link == s) *link = next_[std::size_t(s)];
    }
    void insert(int t, int q);

    const std::vector<Sample>& samples_;
    const ThinningRule& rule_;
    const std::function<double(double)>& vertex_z_;
    Thinning result_;
    std::vector<int> next_;        // the next sample in the same triangle's list
    std::vector<int> head_;        // per triangle: its first sample, -1 for none
    std::vector<int> best_;        // per triangle: its farthest sample
    std::vector<double> best_error_;
    std::priority_queue<Entry> heap_;
    Triangulation::Cavity cavity_;
    std::vector<int> created_, gathered_;
};

// Can be called once per object, since it moves the result out at the end.
Thinning Greedy::run(const std::vector<Vertex>& fixed) {
    Triangulation& tri = result_.tri;
    // The outer edge of data and fixed vertices together. A data point at a fixed vertex's
    // position is that vertex: the break line's own point stands there.
    std::set<std::pair<int32_t, int32_t>> fixed_at;
    for (const Vertex& f : fixed) fixed_at.insert({f.plan.x, f.plan.y});
    std::vector<Plan> plans;
    std::vector<int> origin;  // per position: a sample, or -1 - the fixed vertex
    plans.reserve(samples_.size() + fixed.size());
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        plans.push_back(fixed[i].plan);
        // Fixed vertices are coded as negative numbers to share one array with the samples: number
        // 2 is stored as -3, and -1 - (-3) gives 2 back.
        origin.push_back(-1 - int(i));
    }
    for (std::size_t s = 0; s < samples_.size(); ++s) {
        if (!fixed.empty() && fixed_at.count({samples_[s].plan.x, samples_[s].plan.y})) continue;
        plans.push_back(samples_[s].plan);
        origin.push_back(int(s));
    }
    const std::vector<int> hull = convex_hull(plans);
    if (hull.empty()) throw NoSurface("the points all lie on one line: they make no surface");
    std::vector<Vertex> polygon;
    std::vector<char> sample_on_hull(samples_.size(), 0), fixed_on_hull(fixed.size(), 0);
    for (int h : hull) {
        const int o = origin[std::size_t(h)];
        if (o >= 0) {
            polygon.push_back({samples_[std::size_t(o)].plan, vertex_z_(samples_[std::size_t(o)].z)});
            result_.chosen.push_back(o);
            sample_on_hull[std::size_t(o)] = 1;
        } else {
            polygon.push_back(fixed[std::size_t(-1 - o)]);
            fixed_on_hull[std::size_t(-1 - o)] = 1;
            ++result_.fixed;
        }
    }
    // Taken before any other sample is chosen, so it counts just those on the outer edge.
    result_.outer = int(result_.chosen.size());
    tri = Triangulation(polygon);
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        if (fixed_on_hull[i]) continue;
        const Triangulation::Location at = tri.locate(fixed[i].plan, tri.any_triangle());
        if (at.kind != Triangulation::Location::inside) continue;  // a repeated position
        tri.insert_vertex(tri.add_vertex(fixed[i]), at.triangle);
        ++result_.fixed;
    }
    // Exactly at the limit is allowed here; the main loop then stops with StopReason::limit if the
    // error is still above the tolerance.
    if (result_.vertices() > rule_.max_vertices) {
        throw InputError("the outer edge of the data and the break lines alone need " + std::to_string(result_.vertices()) +
                         " points, more than the limit of " + std::to_string(rule_.max_vertices));
    }

    grow();
    int hint = tri.any_triangle();
    for (std::size_t s = 0; s < samples_.size(); ++s) {
        if (sample_on_hull[s]) continue;
        const Triangulation::Location at = tri.locate(samples_[s].plan, hint);
        if (at.kind != Triangulation::Location::inside) continue;  // at a vertex: never chosen
        // Samples that follow each other often lie close together, so the next search starts where
        // this one ended.
        hint = at.triangle;
        // A sample skipped here enters no list: it can't be chosen, and largest_left doesn't count
        // it.
        if (near_vertex(int(s), tri.triangle(at.triangle))) continue;
        add_to(at.triangle, int(s), -1);
    }
    for (int t : tri.live_triangles()) {
        scan(t);
        queue(t);
    }

    result_.stop = StopReason::exhausted;
    while (!heap_.empty()) {
        const Entry top = heap_.top();
        const int t = top.triangle;
        // An entry holds only while its triangle is alive, has the version it was queued with and
        // still has that best error. Dropping it loses nothing, as changed triangles were queued
        // anew.
        if (!tri.alive(t) || tri.version(t) != top.version || best_[std::size_t(t)] < 0 ||
            best_error_[std::size_t(t)] != top.error) {
            heap_.pop();
            continue;
        }
        // Set before the stop tests, so that at either stop it is the error of the sample not
        // inserted.
        result_.largest_left = top.error;
        if (top.error <= rule_.tolerance) {
            result_.stop = StopReason::tolerance;
            break;
        }
        if (result_.vertices() >= rule_.max_vertices) {
            result_.stop = StopReason::limit;
            break;
        }
        // Popped before the insertion, which pushes entries of its own and could put another one
        // on top.
        heap_.pop();
        insert(t, best_[std::size_t(t)]);
    }
    // Without this, a run that used up all its candidates would report the error of the last one
    // inserted.
    if (heap_.empty()) result_.largest_left = 0;
    return std::move(result_);
}

// Either makes sample q a vertex or, if it is too near an existing one, strikes it from the list.
// In both cases the affected triangles are queued again, so run can simply go on.
void Greedy::insert(int t, int q) {
    Triangulation& tri = result_.tri;
    const Plan p = samples_[std::size_t(q)].plan;
    tri.find_cavity(p, t, cavity_);
    // The cavity's edge holds every vertex the new one will be joined to, and so its nearest.
    for (const auto& e : cavity_.edges) {
        if (squared_distance(p, tri.vertex(e.a).plan) <= rule_.separation_sq) {
            remove(t, q);
            scan(t);
            queue(t);
            return;
        }
    }
    // Collected before anything is relinked, because add_to overwrites the next_ links this loop
    // follows.
    gathered_.clear();
    for (int c : cavity_.triangles) {
        for (int s = head_[std::size_t(c)]; s >= 0; s = next_[std::size_t(s)]) {
            if (s != q) gathered_.push_back(s);
        }
        head_[std::size_t(c)] = -1;
        best_[std::size_t(c)] = -1;
    }
    const int v = tri.add_vertex({p, vertex_z_(samples_[std::size_t(q)].z)});
    tri.insert(v, cavity_, created_);
    result_.chosen.push_back(q);
    grow();
    // New triangles may take over the numbers of old ones, so whatever those slots held is cleared
    // first.
    for (int c : created_) {
        head_[std::size_t(c)] = -1;
        best_[std::size_t(c)] = -1;
        best_error_[std::size_t(c)] = -1;
    }
    // Each point goes to the new triangle that holds it; the three areas that place it are
    // its barycentric weights, so its error comes with them.
    for (int s : gathered_) {
        const Sample& sample = samples_[std::size_t(s)];
        // Another sample at the new vertex's position could never be inserted, so it is dropped.
        if (sample.plan == p) continue;
        for (int c : created_) {
            const Triangle& T = tri.triangle(c);
            const Vertex& a = tri.vertex(T.v[0]);
            const Vertex& b = tri.vertex(T.v[1]);
            const Vertex& d = tri.vertex(T.v[2]);
            // Each weight belongs to the corner opposite the edge it is measured from, and a
            // negative one means the point is outside. Zero is accepted, so a point on a shared
            // edge goes to the first triangle tried and to no other.
            const int64_t wa = orient(b.plan, d.plan, sample.plan);
            if (wa < 0) continue;
            const int64_t wb = orient(a.plan, sample.plan, d.plan);
            if (wb < 0) continue;
            const int64_t wd = orient(a.plan, b.plan, sample.plan);
            if (wd < 0) continue;
            if (near_vertex(s, T)) break;
            const double whole = double(wa + wb + wd);
            // With heights 10, 20 and 40 and weights 2, 1 and 1, z = 10 + (10 * 1 + 30 * 1) / 4 =
            // 20.
            const double z = a.z + ((b.z - a.z) * double(wb) + (d.z - a.z) * double(wd)) / whole;
            add_to(c, s, std::fabs(sample.z - z));
            break;
        }
    }
    for (int c : created_) queue(c);
}

}  // namespace

Thinning thin(const std::vector<Sample>& samples, const std::vector<Vertex>& fixed, const ThinningRule& rule,
              const std::function<double(double)>& vertex_z) {
    Greedy greedy(samples, rule, vertex_z);
    return greedy.run(fixed);
}

}  // namespace thinsurvey
