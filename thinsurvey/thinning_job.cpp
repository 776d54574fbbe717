/*
 * Turns survey points and break lines into one model that stays within a point limit. run_job
 * moves all positions into whole quanta from a common origin, has thin choose samples in order,
 * and then judges prefixes of that order with model_of, which finds a centre and counts crossings.
 * If the full choice is too big, shorter prefixes are searched for one that fits. The errors,
 * centre and kept points are taken from the model that remains, and are converted back to absolute
 * coordinates last.
 */
#include "thinsurvey/thinning_job.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string>

#include "thinsurvey/command_output.hpp"
#include "thinsurvey/input_error.hpp"

namespace thinsurvey {

namespace {

// Terrain may add a point wherever a break line crosses a triangle edge. Its mesh is not
// the tool's, so twice the crossings counted in the tool's triangulation are kept free.
constexpr int64_t crossing_room = 2;

int64_t quantum(double v) { return std::llround(v * quanta_per_unit); }

struct Frame {
    int64_t x0 = 0, y0 = 0;  // the origin, in quanta
    // The narrowing to 32 bits relies on the span check in run_job, which must come before any
    // call. Rounding before subtracting matches how the origin was found, so no coordinate of the
    // survey becomes negative.
    Plan plan(double x, double y) const { return {int32_t(quantum(x) - x0), int32_t(quantum(y) - y0)}; }
    SurveyPoint absolute(Plan p, double z) const {
        return {double(x0 + p.x) / quanta_per_unit, double(y0 + p.y) / quanta_per_unit, z};
    }
};

// Works in doubles because the middle may fall on half a quantum; the fraction of the square is
// dropped.
int64_t squared_from(Plan p, double cx, double cy) {
    const double dx = p.x - cx, dy = p.y - cy;
    return int64_t(dx * dx + dy * dy);
}

// Whether p lies on an edge of triangle t that has no neighbour.
bool on_outer_edge(const Triangulation& tri, int t, Plan p) {
    const Triangle& T = tri.triangle(t);
    for (int e = 0; e < 3; ++e) {
        // A zero sign only says that p is on the line through the edge. It means the edge itself
        // because the caller passes a p that lies in t.
        if (T.n[std::size_t(e)] < 0 &&
            orient(tri.vertex(T.v[std::size_t(e)]).plan, tri.vertex(T.v[std::size_t((e + 1) % 3)]).plan, p) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

JobResult run_job(const std::vector<SurveyPoint>& points, const std::vector<BreakLine>& lines, const JobSettings& settings) {
    JobResult result;
    result.limit = settings.max_points;
    if (points.size() < 3) throw NoSurface("fewer than three data points: they make no surface");

    // The limits start inside out so that the first position sets all four. Break lines widen them
    // too, since their vertices share the frame.
    int64_t xmin = std::numeric_limits<int64_t>::max(), ymin = xmin;
    int64_t xmax = std::numeric_limits<int64_t>::min(), ymax = xmax;
    auto widen = [&](double x, double y) {
        const int64_t qx = quantum(x), qy = quantum(y);
        xmin = std::min(xmin, qx), xmax = std::max(xmax, qx);
        ymin = std::min(ymin, qy), ymax = std::max(ymax, qy);
    };
    for (const SurveyPoint& p : points) widen(p.x, p.y);
    for (const BreakLine& l : lines) {
        for (const LineVertex& v : l.vertices) widen(v.x, v.y);
    }
    if (xmax - xmin >= coordinate_limit || ymax - ymin >= coordinate_limit) {
        throw InputError("the survey is more than " + std::to_string(coordinate_limit / int64_t(quanta_per_unit)) +
                         " units across: cut it into tiles with --tile");
    }
    const Frame frame{xmin, ymin};

    std::vector<Sample> samples(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) samples[i] = {frame.plan(points[i].x, points[i].y), points[i].z};
    std::vector<Vertex> fixed;
    std::vector<std::vector<Plan>> line_plans;
    std::vector<bool> closed;
    std::map<std::pair<int32_t, int32_t>, bool> seen;
    for (const BreakLine& l : lines) {
        line_plans.emplace_back();
        closed.push_back(l.closed);
        for (const LineVertex& v : l.vertices) {
            const Plan p = frame.plan(v.x, v.y);
            line_plans.back().push_back(p);
            // A position met again, in this line or another, is fixed once with the elevation seen
            // first. line_plans still keeps the repeat, so each line's sequence stays whole for
            // counting crossings.
            if (seen.emplace(std::pair(p.x, p.y), true).second) fixed.push_back({p, v.z});
        }
    }

    ThinningRule rule;
    rule.tolerance = settings.tolerance;
    rule.max_vertices = settings.max_points;
    const double separation = separation_units * quanta_per_unit;
    // Dropping the fraction does not loosen the spacing test below: a whole squared distance
    // greater than the truncated value is also greater than the exact one.
    rule.separation_sq = int64_t(separation * separation);
    Thinning th = thin(samples, fixed, rule, written_elevation);
    result.stop = th.stop;
    result.largest_left = th.largest_left;
    result.line_vertices = th.fixed;

    // The middle of the bounding rectangle, relative to the frame's origin like the plans it is
    // compared with.
    const double cx = 0.5 * double(xmax - xmin), cy = 0.5 * double(ymax - ymin);
    std::vector<int> by_distance;  // samples nearest the middle first, made when needed

    // The model of the first m chosen points: its triangulation, its centre, and how many
    // points it will hold in terrain.
    struct Model {
        Triangulation tri;
        int m = 0;
        int centre = -1;  // the sample that becomes the model centre
        bool centre_added = false;
        int64_t crossings = 0;
        int64_t total = 0;
    };
    auto model_of = [&](int m, Triangulation&& from_greedy) {
        Model md;
        md.m = m;
        // Only the full choice can reuse the triangulation from thin, which is moved away here.
        // The search below asks for fewer points each time, so it never needs it again and passes
        // an empty one.
        if (m == int(th.chosen.size())) {
            md.tri = std::move(from_greedy);
        } else {
            std::vector<Vertex> vertices;
            for (int i = 0; i < m; ++i) {
                const Sample& s = samples[std::size_t(th.chosen[std::size_t(i)])];
                vertices.push_back({s.plan, written_elevation(s.z)});
            }
            vertices.insert(vertices.end(), fixed.begin(), fixed.end());
            md.tri = Triangulation::of_points(vertices);
        }
        Triangulation& tri = md.tri;
        // The model centre must have points all round it: the kept point inside the outer
        // edge nearest the middle, or, when every kept point is on the outer edge, a point
        // added for it.
        const std::vector<bool> outer = outer_vertices(tri);
        int64_t best = std::numeric_limits<int64_t>::max();
        int hint = tri.any_triangle();
        for (int i = 0; i < m; ++i) {
            const int s = th.chosen[std::size_t(i)];
            const Triangulation::Location at = tri.locate(samples[std::size_t(s)].plan, hint);
            hint = at.triangle;
            // Break-line vertices are not candidates, as the loop runs over chosen samples only.
            // Of two equally near the middle, the one chosen earlier wins.
            if (at.kind != Triangulation::Location::on_vertex || outer[std::size_t(at.vertex)]) continue;
            const int64_t d = squared_from(samples[std::size_t(s)].plan, cx, cy);
            if (d < best) best = d, md.centre = s;
        }
        if (md.centre < 0) {
            // The order does not depend on m, so it is sorted once and kept for later rounds. The
            // stable sort leaves equal distances in input order.
            if (by_distance.empty()) {
                by_distance.resize(samples.size());
                std::iota(by_distance.begin(), by_distance.end(), 0);
                std::stable_sort(by_distance.begin(), by_distance.end(), [&](int a, int b) {
                    return squared_from(samples[std::size_t(a)].plan, cx, cy) < squared_from(samples[std::size_t(b)].plan, cx, cy);
                });
            }
            Triangulation::Cavity cavity;
            for (int s : by_distance) {
                const Plan p = samples[std::size_t(s)].plan;
                const Triangulation::Location at = tri.locate(p, hint);
                if (at.kind != Triangulation::Location::inside || on_outer_edge(tri, at.triangle, p)) continue;
                tri.find_cavity(p, at.triangle, cavity);
                bool clear = true;
                // The new point would be joined to the vertices round the cavity, and in a
                // Delaunay triangulation its nearest vertex is among those, so no others need
                // checking.
                for (const auto& e : cavity.edges) clear = clear && squared_distance(p, tri.vertex(e.a).plan) > rule.separation_sq;
                if (!clear) continue;
                std::vector<int> created;
                tri.insert(tri.add_vertex({p, written_elevation(samples[std::size_t(s)].z)}), cavity, created);
                md.centre = s;
                md.centre_added = true;
                break;
            }
        }
        // Counted after the centre went in, because inserting it changes edges.
        md.crossings = lines.empty() ? 0 : count_crossings(tri, line_plans, closed);
        // A centre taken from the chosen points is already in m. With m = 100, an added centre, 20
        // fixed vertices and 15 crossings the total is 100 + 1 + 20 + 30 = 151.
        md.total = m + (md.centre_added ? 1 : 0) + th.fixed + crossing_room * md.crossings;
        return md;
    };

    // The most chosen points that fit with the centre and the room for crossings: fewer
    // points make longer triangles that the lines may cross more or less often, so the
    // count is searched for.
    const int limit = settings.max_points;
    Model fit = model_of(int(th.chosen.size()), std::move(th.tri));
    if (fit.total > limit) {
        int failing = fit.m;
        // The first guess drops as many points as the total is over. With a limit of 1000, 980
        // chosen, 10 fixed and 40 crossings, the total is 1070 and the guess is 910. If that fits,
        // the next try is (910 + 980) / 2 = 945.
        int m = fit.m - int(fit.total - limit);
        std::optional<Model> best;
        for (int round = 0; round < 40; ++round) {
            if (m < th.outer) break;
            Model md = model_of(m, Triangulation());
            if (md.total <= limit) {
                best = std::move(md);
                if (failing - best->m <= 1) break;
                m = (best->m + failing) / 2;
            } else {
                failing = m;
                // Until something fits, m falls by the new excess; afterwards the gap between the
                // best fit and the last failure is halved. Each later try lies above best, so a
                // new fit always keeps more points.
                m = best ? (best->m + failing) / 2 : m - int(md.total - limit);
                if (best && m <= best->m) break;
            }
        }
        if (!best) {
            if (fit.crossings > 0) {
                throw InputError("the break lines cross so many triangle edges that terrain would pass the limit of " +
                                 std::to_string(limit) + " points");
            }
            throw InputError("a limit of " + std::to_string(limit) + " points is too few: the outer edge and the break lines need " +
                             std::to_string(th.outer + th.fixed) + " and the model centre one more inside it");
        }
        fit = std::move(*best);
        result.stop = StopReason::limit;
    }
    // terrain builds no model without a centre that points surround.
    if (fit.centre < 0) throw NoSurface("every data point lies on the outer edge: terrain needs one inside it");
    const Triangulation& tri = fit.tri;
    const int m = fit.m;
    const int centre = fit.centre;
    result.centre_added = fit.centre_added;
    result.crossings = fit.crossings;
    result.reserve = crossing_room * fit.crossings;

    std::vector<double> largest_in;
    result.errors = measure_errors(tri, samples, settings.keep_triangles ? &largest_in : nullptr);
    if (settings.keep_triangles) {
        for (int t : tri.live_triangles()) {
            ErrorTriangle e;
            for (std::size_t i = 0; i < 3; ++i) {
                const Vertex& v = tri.vertex(tri.triangle(t).v[i]);
                e.corners[i] = frame.absolute(v.plan, v.z);
            }
            // Both sides use the triangle's slot number, so a triangle without samples carries its
            // -1 over.
            e.largest = largest_in[std::size_t(t)];
            result.triangles.push_back(e);
        }
    }
    if (result.errors.largest_at >= 0) {
        const Sample& s = samples[std::size_t(result.errors.largest_at)];
        result.largest_at = frame.absolute(s.plan, s.z);
    }
    if (centre >= 0) {
        result.has_centre = true;
        result.centre = frame.absolute(samples[std::size_t(centre)].plan, samples[std::size_t(centre)].z);
    }
    for (int i = 0; i < m; ++i) {
        const int s = th.chosen[std::size_t(i)];
        // The centre is returned separately and must not appear twice. An added centre is not
        // among the first m, so nothing is skipped then and kept() gives m + 1 instead of m.
        if (s == centre) continue;
        result.points.push_back(frame.absolute(samples[std::size_t(s)].plan, samples[std::size_t(s)].z));
    }
    return result;
}

}  // namespace thinsurvey
