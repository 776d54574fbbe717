// A model as a picture, seen from above with north up: the triangles in light grey, the
// contour lines in brown (every fifth heavier, labelled on request), the outer edge in black,
// the points as dots, and a title line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "render/canvas.hpp"
#include "tin/geometry.hpp"
#include "tinconv/convert.hpp"

namespace tinconv {

namespace {

// The page is fitted to the model, not the model to a paper size: only the longer side is fixed
// and the other follows in proportion.
constexpr double LONG_SIDE = 1000;  // points across the model's longer side
constexpr double MARGIN = 36;
constexpr double TITLE = 24;

const render::Pen TRIANGLE_PEN{{0.78, 0.78, 0.78}, 0.3, {}};
const render::Pen CONTOUR_PEN{{0.62, 0.40, 0.18}, 0.6, {}};
const render::Pen INDEX_PEN{{0.45, 0.25, 0.08}, 1.4, {}};
const render::Pen EDGE_PEN{{0, 0, 0}, 1.0, {}};
const render::Pen POINT_PEN{{0.10, 0.15, 0.45}, 0.4, {}};

// Shared by the title and the contour labels, so both show an interval's values with the same
// rounding.
std::string number_text(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

// Raises d until the interval times 10^d is whole within 1e-6, which absorbs binary rounding. An
// interval of 5 gives 0, 0.5 gives 1 (0.5 is not whole, 5 is) and 0.25 gives 2; a third stops at
// the limit of 3.
int label_decimals(double interval) {
    int d = 0;
    while (d < 3 && std::fabs(interval * std::pow(10.0, d) - std::round(interval * std::pow(10.0, d))) > 1e-6) ++d;
    return d;
}

std::string model_picture(const tin::TinModel& m, render::Format format, const PictureOptions& options) {
    std::vector<tin::ContourLine> contours;
    if (options.interval) contours = tin::contour_lines(m, *options.interval);

    const tin::Extent e = tin::extent(m);
    const double span = std::max(e.xmax - e.xmin, e.ymax - e.ymin);
    // A model without any width or height would divide by zero, so it is drawn at scale 1. For a
    // model 500 by 200 the scale is 2, the page 1072 wide and 400 + 72 + 24 = 496 high.
    const double k = span > 0 ? LONG_SIDE / span : 1;
    const double width = (e.xmax - e.xmin) * k + 2 * MARGIN;
    const double height = (e.ymax - e.ymin) * k + 2 * MARGIN + TITLE;
    // One scale for both axes keeps the shape true. The model's lower left corner lands at the
    // margin, and the title strip is left free above the drawing.
    const auto page = [&](double x, double y) {
        return render::Point{MARGIN + (x - e.xmin) * k, MARGIN + (y - e.ymin) * k};
    };
    // Vertex numbers start at 1, the point vector at 0.
    const auto at = [&](int n) {
        const model::PointRecord& p = m.points[static_cast<std::size_t>(n - 1)];
        return page(p.X, p.Y);
    };

    render::Canvas canvas(format, options.dots_per_inch);
    std::string title = m.name + ": " + std::to_string(m.points.size()) + " points, " +
                        std::to_string(m.triangles.size()) + " triangles";
    if (options.interval) {
        const int d = label_decimals(*options.interval);
        title += ", contours every " + number_text(*options.interval, d) + " (heavier every " +
                 number_text(*options.interval * 5, d) + ")";
    }
    // Converted once, after the title is complete, because both the document title and the heading
    // drawn at the end use it.
    title = render::latin1_to_utf8(title);
    canvas.set_title(title);
    canvas.begin_page(width, height);

    // What is drawn later lies on top, so the faint triangles come first, then the contours, the
    // edge and the points. A closed outline needs no particular vertex order.
    for (const model::TriangleRecord& t : m.triangles) {
        canvas.polyline({at(t.V1), at(t.V2), at(t.V3)}, TRIANGLE_PEN, true);
    }
    for (const tin::ContourLine& c : contours) {
        std::vector<render::Point> line;
        for (const tin::ContourPoint& p : c.points) line.push_back(page(p.x, p.y));
        canvas.polyline(line, c.index ? INDEX_PEN : CONTOUR_PEN, c.closed);
    }
    for (const auto& [a, b] : tin::outer_edges(m)) canvas.line(at(a), at(b), EDGE_PEN);
    for (std::size_t n = 1; n <= m.points.size(); ++n) {
        canvas.marker(at(static_cast<int>(n)), render::MarkerShape::dot, 2.5, POINT_PEN);
    }

    // Labels come after all the line work, so that their halo clears the lines beneath them.
    if (options.labels && options.interval) {
        render::TextStyle style;
        style.size = 8;
        style.colour = INDEX_PEN.colour;
        style.halign = render::HAlign::centre;
        style.valign = render::VAlign::middle;
        style.halo = true;
        const int d = label_decimals(*options.interval);
        for (const tin::ContourLine& c : contours) {
            if (!c.index) continue;
            // Halfway along the line, turned along it and kept upright.
            std::vector<render::Point> line;
            for (const tin::ContourPoint& p : c.points) line.push_back(page(p.x, p.y));
            // The closing piece is not in the stored points; adding it lets it count in the length
            // and carry the label.
            if (c.closed) line.push_back(line.front());
            double length = 0;
            for (std::size_t i = 1; i < line.size(); ++i)
                length += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
            const std::string text = number_text(c.level, d);
            // A line shorter than twice the label's width would be mostly covered by it, so it
            // gets none.
            if (length < canvas.measure(text, style).width * 2) continue;
            double walked = 0;
            for (std::size_t i = 1; i < line.size(); ++i) {
                const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
                const double piece = std::hypot(dx, dy);
                // Skips pieces that end before the middle. Pieces without length are skipped too,
                // as the division below needs a positive one.
                if (walked + piece < length / 2 || piece == 0) {
                    walked += piece;
                    continue;
                }
                // The share of this piece up to the middle: with pieces of 10 and 30 the middle is
                // at 20, so the label sits (20 - 10) / 30, a third of the way along the second.
                const double s = (length / 2 - walked) / piece;
                double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
                // Half a turn keeps the text on the line but readable: 135 degrees becomes -45,
                // and -135 becomes 45.
                if (angle > 90) angle -= 180;
                if (angle < -90) angle += 180;
                style.angle = angle;
                canvas.text({line[i - 1].x + s * dx, line[i - 1].y + s * dy}, text, style);
                break;
            }
        }
    }

    render::TextStyle heading;
    heading.size = 10;
    heading.valign = render::VAlign::top;
    canvas.text({MARGIN, height - 10}, title, heading);
    return canvas.finish();
}

}  // namespace tinconv
