// A model as a DXF drawing in absolute coordinates: a 3DFACE for every triangle on layer
// TRIANGLES, the contour lines as 2D polylines at their elevation on CONTOURS and
// INDEX_CONTOURS, their labels on CONTOUR_LABELS.
#include <cmath>
#include <cstdio>

#include "dxf/dxf_writer.hpp"
#include "tin/geometry.hpp"
#include "tinconv/convert.hpp"

namespace tinconv {

std::string model_dxf(const tin::TinModel& m, const PictureOptions& options) {
    dxf::Drawing d;
    d.add_comment("tinconv: model " + m.name);
    d.add_layer("TRIANGLES", 8);
    const auto corner = [&](int n) { return dxf::Point3{m.x(n), m.y(n), m.z(n)}; };
    for (const model::TriangleRecord& t : m.triangles) {
        const auto v = tin::counter_clockwise(m, t);
        d.face("TRIANGLES", corner(v[0]), corner(v[1]), corner(v[2]));
    }
    if (options.interval) {
        d.add_layer("CONTOURS", 34);
        d.add_layer("INDEX_CONTOURS", 30);
        const int decimals = label_decimals(*options.interval);
        for (const tin::ContourLine& c : tin::contour_lines(m, *options.interval)) {
            std::vector<dxf::Point3> points;
            for (const tin::ContourPoint& p : c.points)
                points.push_back({m.header.X0 + p.x, m.header.Y0 + p.y, c.level});
            d.polyline(c.index ? "INDEX_CONTOURS" : "CONTOURS", points, c.closed);
            if (options.labels && c.index && !points.empty()) {
                char text[64];
                std::snprintf(text, sizeof text, "%.*f", decimals, c.level);
                const dxf::Point3& at = points[points.size() / 2];
                d.text("CONTOUR_LABELS", at, *options.interval, text);
            }
        }
    }
    return d.str();
}

}  // namespace tinconv
