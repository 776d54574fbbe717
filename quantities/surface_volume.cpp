/*
 * Every triangle of both models becomes a facet, a plan triangle with its plane, and each ground
 * facet is cut first by the boundary's triangles, when there is a boundary, and then by the design
 * facets near it. Each common piece goes to add_piece, which adds its area, cut and fill to the
 * one result being built. Grids of bounding boxes offer candidates, and a plain box test weeds
 * them before a clip is tried. Plan coordinates are measured from the existing model's origin
 * throughout, so facets and boundary must be shifted alike before they are compared.
 */
#include "quantities/surface_volume.hpp"

#include <algorithm>
#include <cmath>

#include "tin/geometry.hpp"

namespace quantities {

namespace {

// A triangle of a model in the overlay's plan coordinates (about the existing model's centre),
// counter-clockwise, with its plane: z = z0 + gx (x - x0) + gy (y - y0).
struct Facet {
    XY p[3];
    double z0 = 0, gx = 0, gy = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double z(const XY& q) const { return z0 + gx * (q.x - p[0].x) + gy * (q.y - p[0].y); }
};

// The vertices are taken counter-clockwise so that cross gives a positive doubled area. Pieces
// clipped from these triangles are integrated on that understanding.
std::vector<Facet> facets(const tin::TinModel& m, double origin_x, double origin_y) {
    const double dx = m.header.X0 - origin_x, dy = m.header.Y0 - origin_y;
    std::vector<Facet> out;
    out.reserve(m.triangles.size());
    for (const model::TriangleRecord& t : m.triangles) {
        const std::array<int, 3> v = tin::counter_clockwise(m, t);
        Facet f;
        double z[3];
        for (int k = 0; k < 3; ++k) {
            // Point numbers in a triangle record count from 1, the vector from 0.
            const model::PointRecord& p = m.points[static_cast<std::size_t>(v[k] - 1)];
            // dx and dy carry the distance between the two model origins; for the existing model
            // itself they are zero.
            f.p[k] = {dx + static_cast<double>(p.X), dy + static_cast<double>(p.Y)};
            z[k] = m.header.Z0 + static_cast<double>(p.Z);
        }
        const double ax = f.p[1].x - f.p[0].x, ay = f.p[1].y - f.p[0].y;
        const double bx = f.p[2].x - f.p[0].x, by = f.p[2].y - f.p[0].y;
        const double det = cross(f.p[0], f.p[1], f.p[2]);
        // Written as a negation so that a NaN is dropped as well; what passes can be divided by
        // below.
        if (!(det > 0)) continue;  // no area in plan: nothing to integrate
        const double az = z[1] - z[0], bz = z[2] - z[0];
        f.z0 = z[0];
        // Cramer's rule on the two edges from the first vertex. With (0,0,10), (4,0,12) and
        // (0,2,9), det is 8, gx = (2*2 - (-1)*0) / 8 = 0.5 and gy = (4*(-1) - 0*2) / 8 = -0.5.
        f.gx = (az * by - bz * ay) / det;
        f.gy = (ax * bz - bx * az) / det;
        f.xmin = std::min({f.p[0].x, f.p[1].x, f.p[2].x});
        f.xmax = std::max({f.p[0].x, f.p[1].x, f.p[2].x});
        f.ymin = std::min({f.p[0].y, f.p[1].y, f.p[2].y});
        f.ymax = std::max({f.p[0].y, f.p[1].y, f.p[2].y});
        out.push_back(f);
    }
    return out;
}

struct Box {
    double xmin, xmax, ymin, ymax;
};

// Boxes that merely touch count as meeting, so a shared edge is passed on to the finer tests.
bool meet(const Box& a, const Box& b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

Box box_of(const Facet& f) { return {f.xmin, f.xmax, f.ymin, f.ymax}; }

Box box_of(const Polygon& p) {
    // The polygon needs at least one vertex; callers drop empty clip results before they get here.
    Box b{p[0].x, p[0].x, p[0].y, p[0].y};
    for (const XY& q : p) b = {std::min(b.xmin, q.x), std::max(b.xmax, q.x), std::min(b.ymin, q.y), std::max(b.ymax, q.y)};
    return b;
}

// Whether q lies in the counter-clockwise triangle t (on its edges included).
bool in_triangle(const XY& q, const Polygon& t) {
    for (int k = 0; k < 3; ++k) {
        const XY& a = t[static_cast<std::size_t>(k)];
        const XY& b = t[static_cast<std::size_t>((k + 1) % 3)];
        if (cross(a, b, q) < 0) return false;
    }
    return true;
}

// Triangles by the cells of a uniform grid over their extent, about two to a cell.
class Grid {
public:
    // Each box is listed in every cell it covers. Without boxes the lists stay empty and visit
    // returns at once, which is how the fence grids behave when there is no boundary.
    explicit Grid(const std::vector<Box>& boxes) : stamp_(boxes.size(), 0) {
        if (boxes.empty()) return;
        Box all = boxes.front();
        for (const Box& b : boxes) {
            all = {std::min(all.xmin, b.xmin), std::max(all.xmax, b.xmax), std::min(all.ymin, b.ymin),
                   std::max(all.ymax, b.ymax)};
        }
        extent_ = all;
        // The floor keeps the cell sides above zero when the boxes all lie on one vertical or
        // horizontal line, as a single boundary edge can.
        const double w = std::max(all.xmax - all.xmin, 1e-9), h = std::max(all.ymax - all.ymin, 1e-9);
        const double cells = std::max(1.0, static_cast<double>(boxes.size()) / 2);
        // For 200 boxes over 100 by 50, cells is 100 and side is the root of 50, about 7.07, which
        // gives 15 columns and 8 rows.
        const double side = std::sqrt(w * h / cells);
        // At most 4096 cells a side, whatever the extent.
        auto count = [](double n) { return n >= 0 && n < 4095 ? static_cast<int>(n) + 1 : n >= 0 ? 4096 : 1; };
        columns_ = count(w / side);
        rows_ = count(h / side);
        cell_w_ = w / columns_;
        cell_h_ = h / rows_;
        start_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        // Two passes: count, then place.
        for (int pass = 0; pass < 2; ++pass) {
            // In the second pass this copy of the cell starts serves as the write position of each
            // cell, so start_ itself stays intact for visit.
            std::vector<int> next(start_.begin(), start_.end() - 1);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const auto [c0, c1, r0, r1] = cells_of(boxes[i]);
                for (int r = r0; r <= r1; ++r) {
                    for (int c = c0; c <= c1; ++c) {
                        const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
                        // Counting one slot ahead lets the running sum below turn counts into
                        // starts: counts 2, 0, 3 become 0, 2, 2, 5.
                        if (pass == 0) ++start_[cell + 1];
                        else items_[static_cast<std::size_t>(next[cell]++)] = static_cast<int>(i);
                    }
                }
            }
            if (pass == 0) {
                for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
                items_.resize(static_cast<std::size_t>(start_.back()));
            }
        }
    }

    // Calls `f` once for each triangle whose box may meet `b`.
    template <class F>
    void visit(const Box& b, F&& f) {
        // The extent test matters because cells_of pulls everything into the grid: a box far
        // outside would otherwise be given the cells at the border.
        if (items_.empty() || !meet(b, extent_)) return;
        // A new round number makes all older stamps stale without clearing them. `f` must not
        // visit the same grid again, since that would change the round under this loop.
        ++round_;
        const auto [c0, c1, r0, r1] = cells_of(b);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
                for (int k = start_[cell]; k < start_[cell + 1]; ++k) {
                    const int i = items_[static_cast<std::size_t>(k)];
                    // A box that covers several cells turns up in each of them; the stamp lets it
                    // through once, so no piece is added twice.
                    if (stamp_[static_cast<std::size_t>(i)] == round_) continue;
                    stamp_[static_cast<std::size_t>(i)] = round_;
                    f(i);
                }
            }
        }
    }

private:
    struct CellRange {
        int c0, c1, r0, r1;
    };
    CellRange cells_of(const Box& b) const {
        // The range is tested before the cast, as converting a double too large for int is
        // undefined. A value on the far edge gives t equal to the cell count and belongs to the
        // last cell.
        auto cell = [](double t, int cells) {
            return t >= 0 && t < cells ? static_cast<int>(t) : t >= cells ? cells - 1 : 0;
        };
        auto column = [&](double x) { return cell((x - extent_.xmin) / cell_w_, columns_); };
        auto row = [&](double y) { return cell((y - extent_.ymin) / cell_h_, rows_); };
        return {column(std::max(b.xmin, extent_.xmin)), column(std::min(b.xmax, extent_.xmax)),
                row(std::max(b.ymin, extent_.ymin)), row(std::min(b.ymax, extent_.ymax))};
    }
    Box extent_{0, 0, 0, 0};
    int columns_ = 1, rows_ = 1;
    double cell_w_ = 1, cell_h_ = 1;
    // The boxes of cell k are items_[start_[k]] up to, but not including, items_[start_[k + 1]];
    // cells run row by row.
    std::vector<int> start_, items_;
    std::vector<unsigned> stamp_;
    unsigned round_ = 0;
};

// The integral of a linear function, given by its values at the vertices, over a convex
// polygon, and the polygon's area.
void integrate(const Polygon& p, const std::vector<double>& d, double& area, double& integral) {
    // The polygon is fanned from its first vertex, and each triangle contributes its area times
    // the mean of its three corner values. An area of 3 with values 0, 0 and 6 gives 6. Fewer than
    // three vertices give zero for both results.
    area = 0;
    integral = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const double a = cross(p[0], p[i], p[i + 1]) / 2;
        area += a;
        integral += a * (d[0] + d[i] + d[i + 1]) / 3;
    }
}

// Adds a piece on which both surfaces are planes: the difference split where it changes sign.
void add_piece(const Polygon& piece, const Facet& ground, const Facet& design, SurfaceVolumes& v) {
    const std::size_t n = piece.size();
    std::vector<double> d(n);
    bool above = false, below = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Both surfaces are planes over the piece, so the differences at its vertices settle the
        // difference everywhere on it.
        d[i] = design.z(piece[i]) - ground.z(piece[i]);
        above = above || d[i] > 0;
        below = below || d[i] < 0;
    }
    double area = 0, integral = 0;
    integrate(piece, d, area, integral);
    // Added before any return, so ground where the two surfaces coincide still counts as common
    // area, though neither as cut nor as fill.
    v.area += area;
    if (!above && !below) return;
    if (!(above && below)) {
        (above ? v.fill : v.cut) += std::fabs(integral);
        (above ? v.fill_area : v.cut_area) += area;
        return;
    }
    Polygon fill_part, cut_part;
    std::vector<double> fill_d, cut_d;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // A vertex where the difference is exactly zero goes into both parts, being on the line
        // that divides them.
        if (d[i] >= 0) {
            fill_part.push_back(piece[i]);
            fill_d.push_back(d[i]);
        }
        if (d[i] <= 0) {
            cut_part.push_back(piece[i]);
            cut_d.push_back(d[i]);
        }
        // Strict signs on both ends: a zero vertex is already in both parts and must not be added
        // again as a crossing.
        if ((d[i] > 0 && d[j] < 0) || (d[i] < 0 && d[j] > 0)) {
            // The share of the edge before the difference reaches zero: from 2 to -6 it is 2 / 8,
            // a quarter of the way.
            const double t = d[i] / (d[i] - d[j]);
            const XY x{piece[i].x + (piece[j].x - piece[i].x) * t, piece[i].y + (piece[j].y - piece[i].y) * t};
            fill_part.push_back(x);
            fill_d.push_back(0);
            cut_part.push_back(x);
            cut_d.push_back(0);
        }
    }
    integrate(fill_part, fill_d, area, integral);
    v.fill += integral;
    v.fill_area += area;
    integrate(cut_part, cut_d, area, integral);
    // The differences in this part are zero or negative, so subtracting the integral makes the cut
    // grow.
    v.cut -= integral;
    v.cut_area += area;
}

}  // namespace

SurfaceVolumes surface_volumes(const tin::TinModel& existing, const tin::TinModel& design,
                               const std::optional<Polygon>& boundary) {
    const double ox = existing.header.X0, oy = existing.header.Y0;
    const std::vector<Facet> ground = facets(existing, ox, oy);
    const std::vector<Facet> roads = facets(design, ox, oy);
    std::vector<Box> boxes;
    boxes.reserve(roads.size());
    for (const Facet& f : roads) boxes.push_back(box_of(f));
    // Numbers handed out by this grid are indices into roads, so both must keep the same order.
    Grid grid(boxes);

    // The boundary's triangles and its edges, about the same origin.
    std::vector<Polygon> fence;
    std::vector<Box> fence_boxes, edge_boxes;
    if (boundary) {
        Polygon shifted;
        for (const XY& p : *boundary) shifted.push_back({p.x - ox, p.y - oy});
        fence = triangulate(shifted);
        for (const Polygon& t : fence) fence_boxes.push_back(box_of(t));
        // The remainder closes the ring: the last edge runs from the last vertex back to the
        // first.
        for (std::size_t i = 0; i < shifted.size(); ++i) {
            edge_boxes.push_back(box_of(Polygon{shifted[i], shifted[(i + 1) % shifted.size()]}));
        }
    }
    Grid fence_grid(fence_boxes), edge_grid(edge_boxes);

    SurfaceVolumes v;
    std::vector<Polygon> pieces;  // of the ground triangle inside the boundary
    for (const Facet& g : ground) {
        const Box gb = box_of(g);
        pieces.assign(1, Polygon{g.p[0], g.p[1], g.p[2]});
        if (boundary) {
            bool near_edge = false;
            // The grid promises only a shared cell, so the boxes themselves are compared too.
            edge_grid.visit(gb, [&](int k) { near_edge = near_edge || meet(gb, edge_boxes[static_cast<std::size_t>(k)]); });
            if (!near_edge) {
                // Wholly inside or wholly outside: as its middle is.
                const XY m{(g.p[0].x + g.p[1].x + g.p[2].x) / 3, (g.p[0].y + g.p[1].y + g.p[2].y) / 3};
                bool inside = false;
                fence_grid.visit({m.x, m.x, m.y, m.y}, [&](int k) {
                    inside = inside || in_triangle(m, fence[static_cast<std::size_t>(k)]);
                });
                if (!inside) continue;
            } else {
                // The whole triangle is replaced by its parts in the boundary's triangles, which
                // may be several or none.
                pieces.clear();
                fence_grid.visit(gb, [&](int k) {
                    const Polygon& t = fence[static_cast<std::size_t>(k)];
                    if (!meet(gb, fence_boxes[static_cast<std::size_t>(k)])) return;
                    Polygon inside = clip_to_triangle(Polygon{g.p[0], g.p[1], g.p[2]}, t[0], t[1], t[2]);
                    if (!inside.empty()) pieces.push_back(std::move(inside));
                });
            }
        }
        for (const Polygon& piece : pieces) {
            const Box pb = box_of(piece);
            grid.visit(pb, [&](int i) {
                const Facet& r = roads[static_cast<std::size_t>(i)];
                if (!meet(pb, box_of(r))) return;
                // The result lies under one ground plane and one design plane, which is what
                // add_piece requires.
                const Polygon common = clip_to_triangle(piece, r.p[0], r.p[1], r.p[2]);
                if (!common.empty()) add_piece(common, g, r, v);
            });
        }
    }
    return v;
}

}  // namespace quantities
