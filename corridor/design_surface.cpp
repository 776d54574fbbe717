#include "corridor/design_surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "corridor/text_input.hpp"
#include "model/boundary.hpp"
#include "model/boundary_inside.hpp"
#include "model/model_files.hpp"
#include "ptconv/command_lines.hpp"

namespace corridor {

namespace {

// The coordinates of the cards, to a millimetre.
constexpr int decimals = 3;
constexpr int triples_per_card = 2;
// TERRAIN drops a point within one unit of the centre or of its neighbour in sorted order.
constexpr double terrain_drop = 1.0;
// Coordinates carry three decimals: points this much farther apart than a limit may be on it.
constexpr double rounding = 1e-3;
// A polygon of the boundary commands holds at most 50 vertices: 25 a side.
constexpr std::size_t boundary_side = 25;
// The apron's fall per unit of its width, like a side slope of 1 in 2.
constexpr double apron_fall = 0.5;

// Kept points in cells of the snap distance, for the search of a near one.
class PointIndex {
public:
    explicit PointIndex(double snap) : snap_(snap) {}
    // The number of a kept point closer than the snap distance, or -1.
    int near(const XYZ& p) const {
        const long long cx = cell(p.x), cy = cell(p.y);
        for (long long i = cx - 1; i <= cx + 1; ++i) {
            for (long long j = cy - 1; j <= cy + 1; ++j) {
                const auto found = cells_.find(key(i, j));
                if (found == cells_.end()) continue;
                for (int n : found->second) {
                    const double d = std::hypot(points_[std::size_t(n)].x - p.x, points_[std::size_t(n)].y - p.y);
                    if (d < snap_ - rounding || d <= terrain_drop + rounding) return n;
                }
            }
        }
        return -1;
    }
    int add(const XYZ& p) {
        points_.push_back(p);
        const int n = int(points_.size()) - 1;
        cells_[key(cell(p.x), cell(p.y))].push_back(n);
        return n;
    }
    const XYZ& at(int n) const { return points_[std::size_t(n)]; }

private:
    long long cell(double v) const { return static_cast<long long>(std::floor(v / snap_)); }
    static long long key(long long i, long long j) { return i * 1000003LL + j; }
    double snap_;
    std::vector<XYZ> points_;
    std::unordered_map<long long, std::vector<int>> cells_;
};

XYZ absolute(const AlignmentRun& run, tolm::P2 p, double z) {
    return XYZ{run.origin_x + double(p.x), run.origin_y + double(p.y), z};
}

// A design point TERRAIN would refuse (an alignment far out, a grade or a fall beyond reason)
// ends the work where it is made.
const XYZ& within_terrain(const XYZ& p, double station) {
    for (double v : {p.x, p.y, p.z}) {
        if (!model::takes_coordinate(v)) {
            throw InputError("station " + station_text(station) + ": a design point (" + decimal(p.x) + " " +
                             decimal(p.y) + " " + decimal(p.z) + ") lies beyond 1E15, more than terrain takes");
        }
    }
    return p;
}

// The section at a station with an apron `apron` wide beyond each outermost point, so that
// sections reaching the template's edges stay off the model's outer edge. The apron falls
// away steeply: TERRAIN shifts the vertices of a triangle whose other two lie within 0.05 of
// its first by up to 0.1, and an apron on the road's own gentle crossfall, near a level
// grade, has such triangles, with the template's outer points among their vertices.
Section with_apron(const Template& tpl, double station, double apron) {
    Section s = section_at(tpl, station);
    for (auto* side : {&s.left, &s.right}) {
        const double direction = side == &s.left ? -1 : 1;
        SectionPoint last;
        if (!side->empty()) last = side->back();
        side->push_back(SectionPoint{last.offset + direction * apron, last.rise - apron_fall * apron});
    }
    return s;
}

// The element that holds `station` (the first or the last beyond the ends).
const tolm::Element& element_at(const AlignmentRun& run, double station) {
    for (const tolm::Element& e : run.elements) {
        if (station <= e.station1) return e;
    }
    return run.elements.back();
}

// A polygon round the outermost points of `rows`, `margin` outside them, or nothing when it
// would not hold every kept point inside as TERRAIN tests it. Its vertices lie between the
// stations of the rows, so that no point is level with one of them by chance.
std::vector<std::pair<double, double>> make_boundary(const AlignmentRun& run, const std::vector<Row>& rows,
                                                    const Template& tpl, const std::vector<XYZ>& kept,
                                                    double apron, double margin) {
    const double from = rows.front().station - margin, to = rows.back().station + margin;
    const double step = (to - from) / double(boundary_side - 1);
    const double phases[] = {0.5, 0.3, 0.7, 0.5, 0.3, 0.7, 0.5, 0.3};
    for (double phase : phases) {
        std::vector<std::pair<double, double>> left, right;
        for (std::size_t k = 0; k < boundary_side; ++k) {
            double station = from + step * (double(k) - 0.5 + phase);
            if (k == 0) station = from;
            if (k + 1 == boundary_side) station = to;
            const tolm::Frame f = tolm::station_frame(element_at(run, station), static_cast<float>(station));
            const Section s = with_apron(tpl, station, apron);
            const double lo = s.left.empty() ? 0 : std::min(0.0, s.left.back().offset);
            const double hi = s.right.empty() ? 0 : std::max(0.0, s.right.back().offset);
            const XYZ l = absolute(run, tolm::across(f, float(lo - margin)), 0);
            const XYZ r = absolute(run, tolm::across(f, float(hi + margin)), 0);
            left.emplace_back(l.x, l.y);
            right.emplace_back(r.x, r.y);
        }
        std::vector<std::pair<double, double>> polygon = left;
        polygon.insert(polygon.end(), right.rbegin(), right.rend());

        // TERRAIN's own test, on its single-precision boundary about the model centre.
        model::BoundaryArray XB{}, YB{};
        int NB = 1;
        for (const auto& [x, y] : polygon) {
            ++NB;
            XB[std::size_t(NB)] = static_cast<float>(x);
            YB[std::size_t(NB)] = static_cast<float>(y);
        }
        model::model_header().X0 = run.origin_x;
        model::model_header().Y0 = run.origin_y;
        const model::BoundaryEdges edges = model::ORGBND(XB, YB, NB);
        const bool holds = std::all_of(kept.begin(), kept.end(), [&](const XYZ& p) {
            return model::INSIDE(static_cast<float>(p.x - run.origin_x), static_cast<float>(p.y - run.origin_y),
                                 XB, YB, edges, NB);
        });
        if (holds) return polygon;
        margin *= 1.5;
    }
    return {};
}

// A note as comment cards: TERRAIN cuts a card longer than 80 columns with a warning.
std::string comment_lines(const std::string& note) {
    std::string out;
    for (const std::string& card : ptconv::comment_cards(note)) out += card + "\n";
    return out;
}

std::string card(const std::string& keyword, const std::vector<double>& values) {
    return ptconv::command_card(keyword, values, decimals) + "\n";
}

void triples(std::string& out, const std::string& keyword, const std::vector<XYZ>& points) {
    for (std::size_t i = 0; i < points.size(); i += triples_per_card) {
        std::vector<double> values;
        for (std::size_t k = i; k < std::min(points.size(), i + triples_per_card); ++k) {
            values.insert(values.end(), {points[k].x, points[k].y, points[k].z});
        }
        out += card(i == 0 ? keyword : "*", values);
    }
}

}  // namespace

std::string decimal(double value) { return ptconv::card_value(value, decimals); }

namespace {

std::size_t centre_row(const AlignmentRun& run, const GradeLine& grade) {
    const double middle = (double(run.first) + double(run.last)) / 2;
    const auto on_a_curve = [&](std::size_t i) {
        const double from = run.rows[i == 0 ? 0 : i - 1].station;
        const double to = run.rows[std::min(i + 1, run.rows.size() - 1)].station;
        for (const VIP& v : grade.vips) {
            if (v.length > 0 && from < v.station + v.length / 2 && to > v.station - v.length / 2) return true;
        }
        return false;
    };
    // On a horizontal curve the centreline's points are not in line with the centre.
    const auto on_an_arc = [&](std::size_t i) {
        const std::size_t from = i == 0 ? 0 : i - 1, to = std::min(i + 1, run.rows.size() - 1);
        for (std::size_t k = from; k <= to; ++k) {
            if (!run.rows[k].element.curve || run.rows[k].element.station0 != run.rows[i].element.station0) return false;
        }
        return true;
    };
    // A straight grade first; then a horizontal curve, as far from its ends as may be, since
    // the straights beyond them run on in line with points near them; then the middle.
    const auto rank = [&](std::size_t i) {
        const Row& row = run.rows[i];
        const bool arc = on_an_arc(i);
        const double depth = std::min(row.station - row.element.station0, row.element.station1 - row.station);
        return std::tuple{!on_a_curve(i), arc, arc ? depth : -std::fabs(row.station - middle)};
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < run.rows.size(); ++i) {
        if (rank(i) > rank(best)) best = i;
    }
    return best;
}

}  // namespace

XYZ centre_point(const AlignmentRun& run, const GradeLine& grade) {
    const Row& row = run.rows[centre_row(run, grade)];
    return absolute(run, tolm::P2{row.frame.ax, row.frame.ay}, grade_elevation(grade, row.station));
}

Design build_design(const AlignmentRun& run, const GradeLine& grade, const Template& tpl, double snap) {
    Design d;
    d.stations = int(run.rows.size());
    // An apron row before the first station and after the last, and an apron beyond the
    // template's edges, keep the sections off the model's outer edge, where TERRAIN may leave
    // thin triangles; the grade runs on at its end grades there.
    const double apron = 2 * snap;
    std::vector<Row> rows;
    const Row& first = run.rows.front();
    const Row& last = run.rows.back();
    const float before = static_cast<float>(first.station - apron);
    const float after = static_cast<float>(last.station + apron);
    rows.push_back(Row{before, tolm::station_frame(first.element, before), first.element});
    rows.insert(rows.end(), run.rows.begin(), run.rows.end());
    rows.push_back(Row{after, tolm::station_frame(last.element, after), last.element});

    // Line keys in the order they are written: the centreline, the left points outward, the right.
    std::vector<std::string> names{"CL"};
    for (const TemplatePoint& p : tpl.left) names.push_back(p.name == "-" ? "" : "LEFT " + p.name);
    for (const TemplatePoint& p : tpl.right) names.push_back(p.name == "-" ? "" : "RIGHT " + p.name);
    names.insert(names.begin() + 1 + std::ptrdiff_t(tpl.left.size()), "LEFT apron");
    names.push_back("RIGHT apron");
    std::vector<std::vector<int>> lines(names.size());

    PointIndex index(snap);
    d.centre = within_terrain(centre_point(run, grade), run.rows[centre_row(run, grade)].station);
    const int centre = index.add(d.centre);

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const double z = grade_elevation(grade, row.station);
        const Section s = with_apron(tpl, row.station, apron);
        std::vector<std::pair<double, double>> across{{0.0, 0.0}};
        for (const auto& p : s.left) across.emplace_back(p.offset, p.rise);
        for (const auto& p : s.right) across.emplace_back(p.offset, p.rise);
        for (std::size_t k = 0; k < across.size(); ++k) {
            const XYZ p = within_terrain(
                absolute(run, tolm::across(row.frame, float(across[k].first)), z + across[k].second), row.station);
            int n = index.near(p);
            // The centre row's own centreline point is the centre itself.
            const bool is_centre = n == centre && std::hypot(p.x - d.centre.x, p.y - d.centre.y) < rounding;
            if (n >= 0 && !is_centre) ++d.merged;
            if (n < 0) n = index.add(p);
            if (lines[k].empty() || lines[k].back() != n) lines[k].push_back(n);
        }
    }

    // Each kept point is written once: as the centre, or on the first line that has it. A line
    // whose point belongs to another one is broken there rather than drawn past it.
    std::vector<XYZ> kept{d.centre};
    std::map<int, bool> taken{{centre, true}};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<XYZ> piece;
        const auto finish_piece = [&] {
            if (names[k].empty() || piece.size() < 2) d.loose.insert(d.loose.end(), piece.begin(), piece.end());
            else d.paths.push_back(Design::Line{names[k], piece});
            piece.clear();
        };
        for (int n : lines[k]) {
            if (taken[n]) {
                // The centre lies on the centreline: that line runs on through it.
                if (n != centre || k != 0) finish_piece();
                continue;
            }
            taken[n] = true;
            piece.push_back(index.at(n));
            kept.push_back(index.at(n));
        }
        finish_piece();
    }
    d.points = int(kept.size());
    d.boundary = make_boundary(run, rows, tpl, kept, apron, snap);
    return d;
}

std::string command_text(const Design& design, const std::vector<std::string>& notes, double snap) {
    std::string out;
    for (const std::string& n : notes) out += comment_lines(n);
    out += card("SET_SNAP_DISTANCE", {snap});
    out += card("CENTER", {design.centre.x, design.centre.y, design.centre.z});
    for (const Design::Line& line : design.paths) {
        out += comment_lines(line.name);
        triples(out, "PATH", line.points);
    }
    if (!design.loose.empty()) {
        out += "! points on no break line\n";
        triples(out, "POINTS", design.loose);
    }
    if (!design.boundary.empty()) {
        out += "! the design area\n";
        out += card("DEFINE_BOUNDARY", {design.boundary[0].first, design.boundary[0].second});
        for (std::size_t i = 1; i < design.boundary.size(); ++i) {
            out += card("INVERSE", {design.boundary[i].first, design.boundary[i].second});
        }
        out += "CLOSE\n";
    }
    out += "BUILD_MODEL\n";
    return out;
}

}  // namespace corridor
