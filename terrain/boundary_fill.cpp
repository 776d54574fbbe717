// Boundary flagging, filling of the outer edge's notches, and the final point file.
#include <algorithm>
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

// The points of the outer edge in a grid of cells, for the exact build's test that a fill
// covers no other point of the outer edge. The outer edge stays a simple polygon while no fill
// covers one, and then no fill can overlap the mesh.
class OuterPoints {
public:
    void build() {
        const model::TMHEAD& head = model::model_header();
        const int start = chain_step(0, head.BSTART);
        int p = start;
        do {
            const model::WorkPoint w = model::REDPNT(p);
            points_.push_back(Entry{p, w.X, w.Y});
            p = chain_step(p, w.PNEXT);
        } while (p != start && static_cast<int>(points_.size()) <= head.NPNT);
        float x0 = points_[0].x, x1 = x0, y0 = points_[0].y, y1 = y0;
        for (const Entry& e : points_) {
            x0 = std::min(x0, e.x);
            x1 = std::max(x1, e.x);
            y0 = std::min(y0, e.y);
            y1 = std::max(y1, e.y);
        }
        x0_ = x0;
        y0_ = y0;
        const double side = std::max(static_cast<double>(x1) - x0, static_cast<double>(y1) - y0);
        n_ = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(points_.size()))));
        cell_ = side > 0 ? side / n_ : 1.0;
        cells_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), {});
        for (const Entry& e : points_) cells_[cell(column(e.x), column_y(e.y))].push_back(e);
    }

    void remove(int number, const model::WorkPoint& w) {
        auto& list = cells_[cell(column(w.X), column_y(w.Y))];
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
        const int c0 = column(*std::min_element(xs, xs + 3)), c1 = column(*std::max_element(xs, xs + 3));
        const int r0 = column_y(*std::min_element(ys, ys + 3)), r1 = column_y(*std::max_element(ys, ys + 3));
        for (int r = r0; r <= r1; ++r) {
            for (int k = c0; k <= c1; ++k) {
                for (const Entry& e : cells_[cell(k, r)]) {
                    if (e.number == a.number || e.number == b.number || e.number == c.number) continue;
                    if (model::orientation(a.record.X, a.record.Y, b.record.X, b.record.Y, e.x, e.y) >= 0 &&
                        model::orientation(b.record.X, b.record.Y, c.record.X, c.record.Y, e.x, e.y) >= 0 &&
                        model::orientation(c.record.X, c.record.Y, a.record.X, a.record.Y, e.x, e.y) >= 0) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    struct Entry {
        int number;
        float x, y;
    };
    std::vector<Entry> points_;
    std::vector<std::vector<Entry>> cells_;
    float x0_ = 0, y0_ = 0;
    double cell_ = 1;
    int n_ = 1;

    int index(float v, float origin) const {
        return std::clamp(static_cast<int>((v - static_cast<double>(origin)) / cell_), 0, n_ - 1);
    }
    int column(float x) const { return index(x, x0_); }
    int column_y(float y) const { return index(y, y0_); }
    std::size_t cell(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(col);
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
