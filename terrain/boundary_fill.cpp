// Boundary flagging, filling of the outer edge's notches, and the final point file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/boundary.hpp"
#include "model/boundary_inside.hpp"
#include "model/exact_orientation.hpp"
#include "model/mesh_operations.hpp"
#include "model/model_files.hpp"
#include "model/triangle_buffer.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/mesh_routines.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

void INBND() {
    model::TMBND& bnd = model::boundary();
    // A polygon of fewer than three vertices bounds nothing (it is never marked defined).
    if (!bnd.defined || bnd.NB - 1 < 3 || bnd.NB > model::boundary_last_vertex) return;
    const model::BoundaryEdges edges = model::ORGBND(bnd.XB, bnd.YB, bnd.NB);
    const int NPNT = model::model_header().NPNT;
    for (int N = 1; N <= NPNT; ++N) {
        model::WorkPoint point = model::REDPNT(N);
        point.INFLAG = model::INSIDE(point.X, point.Y, bnd.XB, bnd.YB, edges, bnd.NB);
        model::WRTPNT(N, point);
    }
}

bool LCNCV(float X1, float Y1, float X2, float Y2, float X3, float Y3) {
    // Twice the signed area of the triangle P1, P2, P3.
    const float S = (X2 - X3) * (Y2 + Y3) - (X1 - X3) * (Y1 + Y3) - (X2 - X1) * (Y1 + Y2);
    return S > 0.0f;
}

NewNeighbours LNKTRS(int P1, int P2, int P3, model::TriangleBuffer& TB1,
                     model::TriangleBuffer& TB2, int NT) {
    NewNeighbours result;
    for (model::TriangleBuffer* TB : {&TB1, &TB2}) {
        bool has_p1 = false;
        int slots = 0;
        for (int k = 2; k <= 4; ++k) {
            const int v = (*TB)(k);
            if (v == P1) has_p1 = true;
            if (v == P1 || v == P2 || v == P3) slots += k;
        }
        if (has_p1) {
            result.NA = (*TB)(1);
        } else {
            result.NB = (*TB)(1);
        }
        // The two vertex slots of the shared edge name its neighbour slot.
        if (slots == 5) (*TB)(5) = static_cast<int16_t>(NT);
        if (slots == 7) (*TB)(6) = static_cast<int16_t>(NT);
        if (slots == 6) (*TB)(7) = static_cast<int16_t>(NT);
    }
    return result;
}

namespace {

struct OuterPoint {
    int number = 0;
    model::WorkPoint record;
};

// The point after `from` on the outer edge. A link to no point means the chain is broken and
// the walk could never end: the run ends instead, and the broken model goes with it.
int chain_step(int from, int to) {
    if (to < 1 || to > model::model_header().NPNT) {
        abandon_model(223, "BNDFIL", "", static_cast<int16_t>(from));
    }
    return to;
}

}  // namespace

// Filling needs a fan that surrounds the centre: every fan triangle turns counter-clockwise
// about it. Where two neighbouring directions are half a turn or more apart (all points to one
// side of the centre, or on two rays only), the triangle across that gap lies back over the
// others: the mesh folds, and filling and the later swaps would make it worse. The run ends
// then, with no model. In the first build, directions a hair apart may make a sliver turning either
// way; those are left for the later stages. In the exact build directions are in exact order,
// so any turn that is not counter-clockwise is such a gap.
void FANCHK() {
    constexpr double quarter_turn = 1.5707963267948966;
    constexpr double full_turn = 6.283185307179586;
    const model::TMHEAD& head = model::model_header();
    const bool exact = build_mode().exact;
    const int start = chain_step(0, head.BSTART);
    model::WorkPoint from = model::REDPNT(start);
    int point = start;
    for (int steps = 0;; ++steps) {
        if (steps >= head.NPNT) abandon_model(223, "BNDFIL", "", static_cast<int16_t>(point));
        const int next = chain_step(point, from.PNEXT);
        const model::WorkPoint to = model::REDPNT(next);
        // Along PNEXT the walk runs clockwise: `to` comes before `from` in the sweep, except
        // where the chain wraps from the first direction to the last. Their fan triangle is
        // (1, to, from).
        if (!on_one_ray(to, from)) {
            double gap = static_cast<double>(from.ANGLE) - to.ANGLE;
            if (gap < 0.0) gap += full_turn;
            // Two products of singles: the sign of their difference is exact.
            const double turn = static_cast<double>(to.X) * from.Y - static_cast<double>(from.X) * to.Y;
            if ((exact || gap > quarter_turn) && turn <= 0.0) abandon_model(224, "BNDFIL", "", 0);
        }
        point = next;
        from = to;
        if (point == start) break;
    }
}

namespace {

OuterPoint outer_point(int number) { return OuterPoint{number, model::REDPNT(number)}; }

bool joined(const OuterPoint& a, const OuterPoint& b) {
    model::TriangleBuffer TB;
    TB(1) = a.record.PTRI;
    model::GTRIRC(TB);
    return model::joined_by_edge(a.number, b.number, TB);
}

// The points of the outer edge by their direction from the centre, for the exact build's test
// that a fill covers no other point of the outer edge. The outer edge stays a simple polygon
// while no fill covers one, and then no fill can overlap the mesh. A fill closes a notch
// between neighbours on the outer edge, which lies as seen from the centre within a narrow
// range of directions holding few other points of the outer edge, however long the fill is.
class OuterPoints {
public:
    void build() {
        const model::TMHEAD& head = model::model_header();
        const int start = chain_step(0, head.BSTART);
        std::vector<Entry> points;
        int p = start;
        do {
            const model::WorkPoint w = model::REDPNT(p);
            points.push_back(Entry{p, w.X, w.Y});
            p = chain_step(p, w.PNEXT);
        } while (p != start && static_cast<int>(points.size()) <= head.NPNT);
        sectors_.assign(std::max<std::size_t>(points.size(), 1), {});
        // Each point's direction is worked out once: the fills only ever ask for those of
        // points on the outer edge, whose coordinates do not change.
        angle_.assign(static_cast<std::size_t>(std::max<int>(head.NPNT, 0)) + 1, unknown);
        for (const Entry& e : points) {
            const double angle = direction(e.x, e.y);
            if (static_cast<std::size_t>(e.number) < angle_.size()) angle_[static_cast<std::size_t>(e.number)] = angle;
            sectors_[sector(angle)].push_back(e);
        }
    }

    void remove(int number, const model::WorkPoint& w) {
        auto& list = sectors_[sector(direction_of(number, w.X, w.Y))];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].number == number) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
        }
    }

    // Some outer point other than the three lies in the closed triangle a b c (counter-clockwise).
    bool any_in(const OuterPoint& a, const OuterPoint& b, const OuterPoint& c) const {
        const float xs[3] = {a.record.X, b.record.X, c.record.X};
        const float ys[3] = {a.record.Y, b.record.Y, c.record.Y};
        const float xmin = *std::min_element(xs, xs + 3), xmax = *std::max_element(xs, xs + 3);
        const float ymin = *std::min_element(ys, ys + 3), ymax = *std::max_element(ys, ys + 3);
        // Each edge's side test as a linear function of the point, in double: a point is left
        // out at once only where that function is below zero by far more than its rounding
        // error, and every other point is decided exactly.
        const double reach = std::max({std::fabs(double(xmin)), std::fabs(double(xmax)), std::fabs(double(ymin)),
                                       std::fabs(double(ymax))});
        struct Side {
            double A, B, C, slack;
        };
        std::array<Side, 3> sides{};
        for (int k = 0; k < 3; ++k) {
            const double px = xs[k], py = ys[k], qx = xs[(k + 1) % 3], qy = ys[(k + 1) % 3];
            const double B = py - qy;
            const double C = qx - px;
            const double size = std::fabs(px * qy) + std::fabs(py * qx) + (std::fabs(B) + std::fabs(C)) * reach;
            sides[static_cast<std::size_t>(k)] = Side{px * qy - py * qx, B, C, 1e-12 * size};
        }
        const auto covers = [&](const Entry& e) {
            if (e.x < xmin || e.x > xmax || e.y < ymin || e.y > ymax) return false;
            for (const Side& s : sides) {
                if (s.A + s.B * e.x + s.C * e.y < -s.slack) return false;
            }
            if (e.number == a.number || e.number == b.number || e.number == c.number) return false;
            return model::orientation(a.record.X, a.record.Y, b.record.X, b.record.Y, e.x, e.y) >= 0 &&
                   model::orientation(b.record.X, b.record.Y, c.record.X, c.record.Y, e.x, e.y) >= 0 &&
                   model::orientation(c.record.X, c.record.Y, a.record.X, a.record.Y, e.x, e.y) >= 0;
        };
        const auto any_in_sector = [&](std::size_t k) {
            for (const Entry& e : sectors_[k]) {
                if (covers(e)) return true;
            }
            return false;
        };
        const int numbers[3] = {a.number, b.number, c.number};
        const auto [first, last] = directions(xs, ys, numbers);
        const std::size_t n = sectors_.size();
        if (last - first >= n) {
            for (std::size_t k = 0; k < n; ++k) {
                if (any_in_sector(k)) return true;
            }
            return false;
        }
        for (std::size_t k = first; k <= last; ++k) {
            if (any_in_sector(k % n)) return true;
        }
        return false;
    }

private:
    struct Entry {
        int number;
        float x, y;
    };
    std::vector<std::vector<Entry>> sectors_;  // by direction from the centre, equal angles each

    std::vector<double> angle_;  // by point number: the direction of an outer point, else unknown
    static constexpr double unknown = 10.0;

    static double direction(float x, float y) { return std::atan2(static_cast<double>(y), static_cast<double>(x)); }
    double direction_of(int number, float x, float y) const {
        if (number >= 0 && static_cast<std::size_t>(number) < angle_.size() && angle_[static_cast<std::size_t>(number)] != unknown) {
            return angle_[static_cast<std::size_t>(number)];
        }
        return direction(x, y);
    }

    std::size_t sector(double angle) const {
        constexpr double turn = 6.283185307179586;
        const double share = (angle + turn / 2) / turn;
        const auto n = static_cast<long>(sectors_.size());
        return static_cast<std::size_t>(std::clamp(static_cast<long>(share * static_cast<double>(n)), 0L, n - 1));
    }

    // The sectors first..last (counted on past the last sector, to be taken modulo their
    // number) that hold every direction from the centre to a point of the closed triangle, one
    // more on each side against rounding; all of them (last - first at least their number) when
    // the triangle surrounds or touches the centre or is seen across half a turn or more.
    std::pair<std::size_t, std::size_t> directions(const float* xs, const float* ys, const int* numbers) const {
        const std::size_t n = sectors_.size();
        const std::pair<std::size_t, std::size_t> all{0, n};
        for (int k = 0; k < 3; ++k) {
            // The centre strictly on the outer side of one edge of the counter-clockwise triangle.
            const int next = (k + 1) % 3;
            if (model::orientation(xs[k], ys[k], xs[next], ys[next], 0.0f, 0.0f) < 0) {
                std::array<double, 3> angle{direction_of(numbers[0], xs[0], ys[0]), direction_of(numbers[1], xs[1], ys[1]),
                                            direction_of(numbers[2], xs[2], ys[2])};
                std::sort(angle.begin(), angle.end());
                constexpr double turn = 6.283185307179586;
                // The triangle is seen within the arc that leaves out the widest gap between
                // its corners' directions.
                const std::array<double, 3> gap{angle[1] - angle[0], angle[2] - angle[1], angle[0] + turn - angle[2]};
                const std::size_t widest = static_cast<std::size_t>(std::max_element(gap.begin(), gap.end()) - gap.begin());
                if (gap[widest] <= turn / 2 + 1e-9) return all;
                const double from = angle[(widest + 1) % 3];
                const std::size_t first = sector(from) + n - 1;  // one sector before, kept positive
                std::size_t span = 0;
                for (std::size_t j = (widest + 1) % 3, steps = 0; steps < 2; ++steps, j = (j + 1) % 3) {
                    const std::size_t to = sector(angle[(j + 1) % 3]);
                    const std::size_t at = sector(angle[j]);
                    span += (to + n - at) % n;
                }
                return {first, first + span + 2};
            }
        }
        return all;
    }
};

// In the first build, the turn in single precision; in the exact build, an exact left turn over a
// triangle that covers no other point of the outer edge.
bool turns_left(const OuterPoint& a, const OuterPoint& b, const OuterPoint& c, const OuterPoints* outer) {
    if (!outer) return LCNCV(a.record.X, a.record.Y, b.record.X, b.record.Y, c.record.X, c.record.Y);
    return model::orientation(a.record.X, a.record.Y, b.record.X, b.record.Y, c.record.X, c.record.Y) > 0 &&
           !outer->any_in(a, b, c);
}

// One walk along the outer edge, closing every notch met; returns the number filled.
int fill_pass(OuterPoints* outer) {
    model::TMHEAD& head = model::model_header();
    int fills = 0;
    OuterPoint P1 = outer_point(chain_step(0, head.BSTART));
    OuterPoint P2 = outer_point(chain_step(P1.number, P1.record.PNEXT));
    OuterPoint P3 = outer_point(chain_step(P2.number, P2.record.PNEXT));
    int LAST = P1.number + 1;
    // Numbers fall along the chain except where it wraps from its lowest point to its highest:
    // the pass ends right after that step.
    while (LAST >= P1.number) {
        P3.record = model::REDPNT(P3.number);
        const int P4 = chain_step(P3.number, P3.record.PNEXT);
        const bool any_inside = P3.record.INFLAG || P2.record.INFLAG || P1.record.INFLAG;
        if (any_inside && turns_left(P1, P2, P3, outer)) {
            model::OuterTriangles around = model::BNDTRS(P2.number, P2.record.PTRI);
            // Where single precision misjudges the turn, P1 and P3 may be joined already; a
            // fill would then give that edge three triangles.
            if (around.TB1(1) != around.TB2(1) && !joined(P1, P3)) {
                const int NT = next_triangle_number(head.NTRI, "BNDFIL");
                const NewNeighbours links =
                    LNKTRS(P1.number, P2.number, P3.number, around.TB1, around.TB2, NT);
                model::PTRIRC(around.TB1);
                model::PTRIRC(around.TB2);
                // Edge P3-P1 is the new outer edge.
                model::PUTTRI(NT, model::TriangleRecord{
                                      static_cast<int16_t>(P1.number), static_cast<int16_t>(P2.number),
                                      static_cast<int16_t>(P3.number), static_cast<int16_t>(links.NA),
                                      static_cast<int16_t>(links.NB), 0});
                // P2 is interior now; its PTRI stays valid.
                P2.record.PNEXT = 0;
                model::WRTPNT(P2.number, P2.record);
                if (outer) outer->remove(P2.number, P2.record);
                if (P2.number == head.BSTART) head.BSTART = static_cast<int16_t>(P3.number);
                P2 = P3;
                P3 = OuterPoint{P4, {}};
                ++fills;
                // The new triple is tested at once, with the same P1.
                continue;
            }
        }
        // Advance, linking out the points removed since P1.
        P1.record.PNEXT = static_cast<int16_t>(P2.number);
        model::WRTPNT(P1.number, P1.record);
        LAST = P1.number;
        P1 = P2;
        P2 = P3;
        P3 = OuterPoint{P4, {}};
    }
    return fills;
}

}  // namespace

void BNDFIL() {
    FANCHK();
    OuterPoints exact;
    if (build_mode().exact) exact.build();
    OuterPoints* outer = build_mode().exact ? &exact : nullptr;
    while (fill_pass(outer) > 0) {
    }
}

void RWPNTF(int final_point_unit) {
    model::TMHEAD& head = model::model_header();
    const std::string& name = model::model_file_names().PNTNAM;
    if (suite::DAOPEN(final_point_unit, name, model::point_record_length, true)) {
        abandon_model(12, "RWPNTF", name, 0);
    }
    suite::keep_only_when_closed(final_point_unit);
    const int work_unit = head.PNTHDL;
    const int NPNT = head.NPNT;
    for (int N = 1; N <= NPNT; ++N) {
        head.PNTHDL = work_unit;
        const model::WorkPoint work = model::REDPNT(N);
        head.PNTHDL = final_point_unit;
        model::PUTPNT(N, model::PointRecord{work.X, work.Y, work.Z, work.PTRI, work.PNEXT});
    }
    suite::FLCLOS(work_unit, "TMPPTF", true);
    head.PNTHDL = final_point_unit;
}

}  // namespace terrain
