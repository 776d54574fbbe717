/*
 * Draws the picture of one section result: the mass-haul diagram in the upper half of a single
 * page and the cut and fill areas in the lower half. The points come from the computed quantities,
 * the balance stations and the optional free haul, each packed by a small helper into a chart
 * series. Both charts get the same station range, so a station stands at the same place in each.
 * The finished canvas is returned as bytes, and writing them is left to the caller.
 */
#include "quantities/charts.hpp"

#include <cmath>
#include <limits>

#include "render/chart.hpp"

namespace quantities {

namespace {

constexpr double page_width = 720, page_height = 720;

// The defaults give a line without markers; the balance stations turn the lines off and set a
// marker instead.
render::Series series(const std::string& name, std::vector<render::Point> points, bool lines = true,
                      std::optional<render::MarkerShape> marker = std::nullopt) {
    render::Series s;
    s.name = name;
    s.points = std::move(points);
    s.lines = lines;
    s.marker = marker;
    return s;
}

}  // namespace

// The rows must not be empty, since the first and last of them set the station range.
std::string quantities_chart(const SectionResult& s, render::Format format) {
    const Quantities& q = s.quantities;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    render::Chart mass;
    mass.title = "Mass haul";
    mass.x.title = "Station";
    mass.y.title = s.fill_factor != 1 ? "Cut less fill x factor" : "Cut less fill";
    std::vector<render::Point> diagram;
    for (const MassPoint& p : mass_diagram(q)) diagram.push_back({p.station, p.mass});
    mass.series.push_back(series("mass ordinate", diagram));
    std::vector<render::Point> balance;
    // A balance station is a zero of the mass ordinate, so its marker is placed at height 0.
    for (double b : s.balance) balance.push_back({b, 0});
    mass.series.push_back(series("balance station", balance, false, render::MarkerShape::filled_circle));
    if (s.free_haul) {
        const FreeHaul& f = *s.free_haul;
        // Both ends take the same level, which makes the chord horizontal; with no free haul found
        // or asked for, the series is left out.
        mass.series.push_back(series("free haul chord", {{f.from, f.level}, {f.to, f.level}}, true, render::MarkerShape::plus));
    }

    render::Chart areas;
    areas.title = "Cut and fill areas";
    areas.x.title = "Station";
    areas.y.title = "Area";
    std::vector<render::Point> cut, fill;
    for (const Row& r : q.rows) {
        // A station left out breaks the lines.
        cut.push_back({r.station, r.left_out.empty() ? r.areas.cut : nan});
        fill.push_back({r.station, r.left_out.empty() ? r.areas.fill : nan});
    }
    areas.series.push_back(series("cut", cut));
    areas.series.push_back(series("fill", fill));
    // Both charts over the same stations.
    mass.x.min = areas.x.min = q.rows.front().station;
    mass.x.max = areas.x.max = q.rows.back().station;
    // A single station would give a range of no width, so it is widened by 1: a lone station 500
    // is drawn on an axis from 500 to 501.
    if (!(q.rows.back().station > q.rows.front().station)) {
        mass.x.max = areas.x.max = q.rows.front().station + 1;
    }

    render::Canvas canvas(format);
    canvas.set_title("Earthwork quantities: " + s.source);
    canvas.begin_page(page_width, page_height);
    render::draw_chart(canvas, mass, {0, page_height / 2, page_width, page_height / 2});
    render::draw_chart(canvas, areas, {0, 0, page_width, page_height / 2});
    return canvas.finish();
}

}  // namespace quantities
