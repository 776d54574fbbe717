/*
 * Works out the page before drawing on it: the view is measured from the data, the scale, the
 * legend's length and the page size follow from it, and only then is the canvas opened. From there
 * one mapping from survey to page coordinates places everything on the plan. Later drawing covers
 * earlier drawing, so the filled triangles go first, then the lines, the points and the frame. The
 * error classes come from the largest error alone and serve both the triangles and the legend,
 * which keeps the two in step.
 */
#include "thinsurvey/error_picture.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/chart.hpp"

namespace thinsurvey {

namespace {

constexpr double PLAN = 720;    // points across the longer side of the plan
constexpr double LEFT = 40;     // room for the northings, turned along the frame
constexpr double BOTTOM = 34;   // room for the eastings
constexpr double TOP = 50;      // the heading and the caption
constexpr double GAP = 24;      // between the plan and the legend
constexpr double LEGEND = 190;  // the legend's column
constexpr double RIGHT = 16;
constexpr double ROW = 15;      // legend rows

const render::Pen FRAME_PEN{{0, 0, 0}, 0.75, {}};
const render::Pen EXTENT_PEN{{0.45, 0.45, 0.45}, 0.8, {4, 2}};
const render::Pen LINE_PEN{{0.00, 0.35, 0.85}, 1.3, {}};
const render::Pen BOUNDARY_PEN{{0, 0, 0}, 1.3, {7, 3}};
const render::Pen LARGEST_PEN{{0.00, 0.75, 0.95}, 1.6, {}};
const render::Pen SWATCH_PEN{{0.45, 0.45, 0.45}, 0.5, {}};

// Light yellow through orange and red to crimson: small errors pale, large ones dark.
const render::Colour SCALE[] = {
    {1.00, 0.97, 0.74}, {0.99, 0.80, 0.40}, {0.97, 0.55, 0.24}, {0.89, 0.26, 0.15}, {0.66, 0.00, 0.15},
};
constexpr int SCALE_STOPS = sizeof SCALE / sizeof SCALE[0];

// Starts inside out, minima at plus infinity and maxima at minus infinity, so that the first point
// added sets all four sides. ymin and ymax copy xmin and xmax, which must therefore stay declared
// before them.
struct Box {
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
    double xmax = -std::numeric_limits<double>::infinity(), ymax = xmax;
    void add(double x, double y) {
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
};

// Names from the command line may be any bytes; cairo takes UTF-8 only.
std::string as_utf8(const std::string& s) {
    // Goes from lead byte to lead byte, and one bad sequence makes the whole string count as
    // Latin-1. A name ending in the byte E9 (e acute in Latin-1) is such a case: E9 announces
    // three bytes, but the string ends there.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The sequence length by the lead byte's high bits; 0 marks a byte that cannot begin a
        // character.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return render::latin1_to_utf8(s);
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return render::latin1_to_utf8(s);
        }
        i += n;
    }
    return s;
}

}  // namespace

// The clamp puts an error on the scale's upper edge into the last class: with 4 classes of 0.5, an
// error of 2.0 gives floor 4 and becomes class 3.
int ErrorClasses::of(double error) const {
    return std::clamp(int(std::floor(error / step)), 0, count - 1);
}

ErrorClasses error_classes(double largest) {
    ErrorClasses c;
    // Written as a negated comparison so that NaN, too, falls back to the single default class.
    if (!(largest >= least_error) || !std::isfinite(largest)) return c;
    c.step = std::max(render::nice_ticks(0, largest, 8).step, 0.001);
    // The small subtraction absorbs rounding in the division: a quotient of 3.0000000001 makes 3
    // classes, not a fourth that nothing would fall into. The outer max keeps at least one class.
    c.count = std::max(1, int(std::ceil(largest / c.step - 1e-9)));
    return c;
}

// Spreads the classes evenly over the colour stops and blends between neighbours. With 8 classes,
// index 3 gives t = 3/7 and at = 1.71, so the colour lies 71% of the way from stop 1 to stop 2. A
// single class gets the palest colour, since t is then 0.
render::Colour class_colour(int index, int count) {
    const double t = count > 1 ? double(index) / (count - 1) : 0;
    const double at = t * (SCALE_STOPS - 1);
    // Held one below the last stop because SCALE[i + 1] is read next; the last class gets i = 3
    // and f = 1, which is exactly the final colour.
    const int i = std::min(int(at), SCALE_STOPS - 2);
    const double f = at - i;
    const render::Colour &a = SCALE[i], &b = SCALE[i + 1];
    return {a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b)};
}

std::string error_picture(render::Format format, const ErrorPicture& picture) {
    // The view: the data, what was kept and the lines, with the boundary (a tile: its window).
    Box view;
    view.add(picture.data.xmin, picture.data.ymin);
    view.add(picture.data.xmax, picture.data.ymax);
    for (const SurveyPoint& p : picture.kept) view.add(p.x, p.y);
    for (const BreakLine& l : picture.lines) {
        for (const LineVertex& v : l.vertices) view.add(v.x, v.y);
    }
    // A tile leaves the boundary out of the view, as the boundary may reach far past the tile.
    if (picture.boundary && !picture.window) {
        for (const LineVertex& v : picture.boundary->vertices) view.add(v.x, v.y);
    }
    // The window can only shrink the view: where the data end inside the window, the view ends
    // with them.
    if (picture.window) {
        view.xmin = std::max(view.xmin, picture.window->xmin), view.xmax = std::min(view.xmax, picture.window->xmax);
        view.ymin = std::max(view.ymin, picture.window->ymin), view.ymax = std::min(view.ymax, picture.window->ymax);
    }
    // A little room inside the frame, so that lines along the data's edge stay apart from it.
    const double pad = 0.015 * std::max(view.xmax - view.xmin, view.ymax - view.ymin);
    view.xmin -= pad, view.ymin -= pad, view.xmax += pad, view.ymax += pad;
    const double span = std::max(view.xmax - view.xmin, view.ymax - view.ymin);
    // One scale for both axes, so shapes keep their proportions. Data of 2000 by 1000 get a pad of
    // 30, hence a span of 2060 and a plan of 720 by about 370 points. A view without any size
    // takes scale 1 instead of dividing by zero.
    const double k = span > 0 ? PLAN / span : 1;
    const double plan_w = (view.xmax - view.xmin) * k, plan_h = (view.ymax - view.ymin) * k;
    const ErrorClasses classes = error_classes(picture.largest);
    const bool with_lines = !picture.lines.empty(), with_boundary = picture.boundary.has_value();
    // The 9 covers the legend's two heading lines, the no-data row with its extra half row, the
    // rows for kept points, largest error and extent, and some slack. A new legend row has to be
    // added here too, or a long legend may run off a low page.
    const double legend_h = ROW * (classes.count + 9 + with_lines + with_boundary);
    const double width = LEFT + plan_w + GAP + LEGEND + RIGHT;
    const double height = BOTTOM + std::max(plan_h, legend_h) + TOP;
    // The plan and the legend hang from below the heading.
    const double plan_top = height - TOP, base = plan_top - plan_h;
    // Page y grows upward like the northings, so no flip is needed; base is the plan's lower edge.
    const auto page = [&](double x, double y) {
        return render::Point{LEFT + (x - view.xmin) * k, base + (y - view.ymin) * k};
    };
    const Extent shown{view.xmin, view.ymin, view.xmax, view.ymax};
    const auto draw_lines = [&](render::Canvas& canvas, const std::vector<BreakLine>& lines, const render::Pen& pen) {
        // Clipped to the padded view, since lines and boundary can reach beyond a tile's window.
        for (const BreakLine& l : clip_lines(lines, shown)) {
            std::vector<render::Point> points;
            for (const LineVertex& v : l.vertices) points.push_back(page(v.x, v.y));
            canvas.polyline(points, pen, l.closed);
        }
    };

    render::Canvas canvas(format);
    const std::string heading = as_utf8(picture.heading), caption = as_utf8(picture.caption);
    canvas.set_title(heading + ": " + caption);
    canvas.add_note("Each triangle of the kept points' triangulation has the colour of the largest vertical error "
                    "of the data points inside it; grey: no data point inside.");
    canvas.begin_page(width, height);

    for (const ErrorTriangle& t : picture.triangles) {
        std::vector<render::Point> corners;
        for (const SurveyPoint& c : t.corners) corners.push_back(page(c.x, c.y));
        // A negative largest error marks a triangle without data points, which must not be taken
        // for one with error 0.
        canvas.fill_polygon(corners, t.largest < 0 ? no_data_colour : class_colour(classes.of(t.largest), classes.count));
    }
    const render::Point d0 = page(picture.data.xmin, picture.data.ymin), d1 = page(picture.data.xmax, picture.data.ymax);
    canvas.polyline({d0, {d1.x, d0.y}, d1, {d0.x, d1.y}}, EXTENT_PEN, true);
    if (picture.boundary) draw_lines(canvas, {*picture.boundary}, BOUNDARY_PEN);
    draw_lines(canvas, picture.lines, LINE_PEN);
    // Dots that stay apart where points are dense.
    const double spacing = picture.kept.empty() ? 4 : std::sqrt(std::max(plan_w * plan_h, 1.0) / double(picture.kept.size()));
    const double dot = std::clamp(0.25 * spacing, 1.2, 4.0);
    const render::Pen kept_pen{kept_point_colour, 0.25, {}};
    for (const SurveyPoint& p : picture.kept) canvas.marker(page(p.x, p.y), render::MarkerShape::filled_circle, dot, kept_pen);
    canvas.marker(page(picture.largest_at.x, picture.largest_at.y), render::MarkerShape::circle, 12, LARGEST_PEN);

    // The frame with coordinates along it.
    canvas.polyline({{LEFT, base}, {LEFT + plan_w, base}, {LEFT + plan_w, plan_top}, {LEFT, plan_top}}, FRAME_PEN, true);
    render::TextStyle label;
    label.size = 8;
    label.halign = render::HAlign::centre;
    label.valign = render::VAlign::top;
    const render::Ticks xt = render::nice_ticks(view.xmin, view.xmax, 6);
    for (double v : xt.values) {
        // Round tick values may fall outside the view, where they would be drawn past the frame's
        // corners.
        if (v < view.xmin || v > view.xmax) continue;
        const double x = page(v, view.ymin).x;
        canvas.line({x, base}, {x, base - 4}, FRAME_PEN);
        canvas.text({x, base - 7}, render::tick_label(v, xt.step), label);
    }
    render::TextStyle turned = label;
    turned.angle = 90;
    turned.valign = render::VAlign::bottom;
    const render::Ticks yt = render::nice_ticks(view.ymin, view.ymax, 6);
    for (double v : yt.values) {
        if (v < view.ymin || v > view.ymax) continue;
        const double y = page(view.xmin, v).y;
        canvas.line({LEFT, y}, {LEFT - 4, y}, FRAME_PEN);
        canvas.text({LEFT - 7, y}, render::tick_label(v, yt.step), turned);
    }

    render::TextStyle head;
    head.size = 12;
    head.bold = true;
    head.valign = render::VAlign::top;
    canvas.text({LEFT, height - 12}, heading, head);
    render::TextStyle text;
    text.size = 9;
    text.valign = render::VAlign::top;
    canvas.text({LEFT, height - 32}, caption, text);

    // The legend: the classes from the largest down, then the symbols.
    const double lx = LEFT + plan_w + GAP;
    // y is the middle of the current legend row; each entry is drawn at y and then moves it down
    // for the next, so optional rows leave no holes.
    double y = plan_top - 4;
    render::TextStyle entry = text;
    entry.valign = render::VAlign::middle;
    render::TextStyle legend_head = entry;
    legend_head.bold = true;
    canvas.text({lx, y}, "Vertical error", legend_head);
    y -= ROW;
    canvas.text({lx, y}, "largest in each triangle", entry);
    y -= ROW;
    const auto swatch = [&](double at, const render::Colour& colour) {
        const std::vector<render::Point> box{{lx, at - 5.5}, {lx + 22, at - 5.5}, {lx + 22, at + 5.5}, {lx, at + 5.5}};
        canvas.fill_polygon(box, colour);
        canvas.polyline(box, SWATCH_PEN, true);
    };
    for (int i = classes.count - 1; i >= 0; --i) {
        swatch(y, class_colour(i, classes.count));
        const std::string from = render::tick_label(i * classes.step, classes.step);
        const std::string to = render::tick_label((i + 1) * classes.step, classes.step);
        // With a largest error below least_error the only class keeps its default step of 1 and
        // would read "0 to 1", so it is labelled "0".
        canvas.text({lx + 30, y}, picture.largest >= least_error ? from + " to " + to : "0", entry);
        y -= ROW;
    }
    swatch(y, no_data_colour);
    canvas.text({lx + 30, y}, "no data point inside", entry);
    y -= 1.5 * ROW;
    // Drawn in the plan's own dot size, so that the sample matches what is seen there.
    canvas.marker({lx + 11, y}, render::MarkerShape::filled_circle, std::min(dot, 4.0), kept_pen);
    canvas.text({lx + 30, y}, "kept point (" + std::to_string(picture.kept.size()) + ")", entry);
    y -= ROW;
    canvas.marker({lx + 11, y}, render::MarkerShape::circle, 12, LARGEST_PEN);
    canvas.text({lx + 30, y}, "the largest error", entry);
    y -= ROW;
    if (with_lines) {
        canvas.line({lx, y}, {lx + 22, y}, LINE_PEN);
        canvas.text({lx + 30, y}, "break line", entry);
        y -= ROW;
    }
    if (with_boundary) {
        canvas.line({lx, y}, {lx + 22, y}, BOUNDARY_PEN);
        canvas.text({lx + 30, y}, "boundary", entry);
        y -= ROW;
    }
    canvas.line({lx, y}, {lx + 22, y}, EXTENT_PEN);
    canvas.text({lx + 30, y}, "extent of the data", entry);
    return canvas.finish();
}

}  // namespace thinsurvey
