/*
 * Draws an x-y chart in a fixed order: the data's ranges are found and settled, ticks are chosen,
 * margins are measured from the labels, and then grid, frame, titles, series and legend are
 * painted, later ones over earlier ones. The two settled ranges feed both the tick positions and
 * the mapping from data to page coordinates, so they must be final before anything is drawn. Pens
 * depend on a series' index alone, which lets the curve and its legend sample agree without shared
 * state. A chart can go into part of an existing page or become a complete file of its own.
 */
#include "render/chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace render {

namespace {

const Colour CHART_COLOURS[] = {
    {0.00, 0.45, 0.70},  // blue
    {0.84, 0.37, 0.00},  // vermilion
    {0.00, 0.62, 0.45},  // green
    {0.80, 0.47, 0.65},  // purple
    {0.90, 0.62, 0.00},  // orange
    {0.34, 0.71, 0.91},  // sky blue
    {0.00, 0.00, 0.00},  // black
};
constexpr int COLOURS = sizeof CHART_COLOURS / sizeof CHART_COLOURS[0];

const Colour INK{0, 0, 0};
const Colour GRID{0.85, 0.85, 0.85};

// Starts inverted, at plus and minus infinity, so the first finite value sets both ends; a range
// that received nothing stays infinite, which settle() detects.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// Turns a raw range into one that can be divided by: finite, with high above low. Given limits
// replace the data's ends first, and only an end without a given limit is widened to a whole tick.
// Data from 0.3 to 9.7 gets a step of 2 and becomes 0 to 10.
void settle(Range& r, const Axis& axis) {
    if (axis.min) r.low = *axis.min;
    if (axis.max) r.high = *axis.max;
    if (!std::isfinite(r.low) || !std::isfinite(r.high)) {
        r.low = 0;
        r.high = 1;
    }
    if (r.high < r.low) std::swap(r.low, r.high);
    // A single value has no extent, so it is padded by a tenth of its size, or by 1 at zero: 5
    // becomes 4.5 to 5.5 before any widening.
    if (r.high == r.low) {
        const double pad = r.low == 0 ? 1 : std::fabs(r.low) * 0.1;
        r.low -= pad;
        r.high += pad;
    }
    if (!axis.min || !axis.max) {
        const Ticks t = nice_ticks(r.low, r.high);
        // The 1e-9 keeps an end that is already on a tick, bar rounding, from moving out by a
        // whole step.
        if (!axis.min) r.low = std::floor(r.low / t.step + 1e-9) * t.step;
        if (!axis.max) r.high = std::ceil(r.high / t.step - 1e-9) * t.step;
    }
}

}  // namespace

// Series 0 to 6 are solid, 7 to 13 repeat the colours dashed, and 14 starts over with the first
// solid pen. A negative index counts as 0.
Pen chart_pen(int i) {
    Pen p;
    const int n = i < 0 ? 0 : i;
    p.colour = CHART_COLOURS[n % COLOURS];
    p.width = 1.25;
    if ((n / COLOURS) % 2 == 1) p.dashes = {5, 3};
    return p;
}

// For 0 to 10 with 6 wanted, the raw step is 1.67 and its power of ten is 1; 1 is too small, so
// the step is 2 and the ticks are 0, 2, 4, 6, 8 and 10. An empty, reversed or non-finite range
// yields one tick at `low` and leaves the step at 1.
Ticks nice_ticks(double low, double high, int wanted) {
    Ticks t;
    if (!std::isfinite(low) || !std::isfinite(high) || high <= low || wanted < 1) {
        t.values = {low};
        return t;
    }
    const double raw = (high - low) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw * (1 - 1e-9)) break;  // a raw step a rounding above 0.1 is 0.1
    }
    t.step = step;
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    // Each tick is a whole multiple of the step, not a running sum, so rounding does not build up.
    for (double k = first; k <= last && t.values.size() < 1000; k += 1) t.values.push_back(k * step);
    return t;
}

std::string tick_label(double value, double step) {
    int decimals = 0;
    if (step > 0 && std::isfinite(step)) {
        // A step of 0.05 gives 1.3, rounded up to 2 decimals; a step of 20 gives a negative
        // number, held at 0. The 1e-9 stops an exact power such as 0.01 from gaining a third
        // decimal.
        decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
        decimals = std::min(decimals, 12);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string s = buffer;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

void draw_chart(Canvas& canvas, const Chart& chart, const Rect& area) {
    Range xr, yr;
    for (const Series& s : chart.series) {
        for (const Point& p : s.points) {
            // A point counts only when both coordinates are finite, so one that cannot be drawn
            // does not stretch the other axis.
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                xr.add(p.x);
                yr.add(p.y);
            }
        }
    }
    settle(xr, chart.x);
    settle(yr, chart.y);

    TextStyle label;
    label.size = 9;
    label.colour = INK;
    TextStyle title = label;
    title.size = 12;
    title.bold = true;
    title.halign = HAlign::centre;
    title.valign = VAlign::top;

    // Room for the title above, the tick labels and axis titles below and to the left.
    const double top = area.y + area.height - (chart.title.empty() ? 8 : 24);
    const double bottom = area.y + (chart.x.title.empty() ? 24 : 40);
    // The y ticks come before the x ticks because the widest y label decides where the frame's
    // left edge lies.
    const Ticks yt = nice_ticks(yr.low, yr.high);
    double widest = 0;
    for (double v : yt.values) widest = std::max(widest, canvas.measure(tick_label(v, yt.step), label).width);
    const double left = area.x + widest + (chart.y.title.empty() ? 10 : 26);
    const double right = area.x + area.width - 10;
    if (right <= left || top <= bottom) return;  // too small to draw anything

    // settle() leaves high above low, so these divisions are never by zero.
    const auto px = [&](double x) { return left + (x - xr.low) / (xr.high - xr.low) * (right - left); };
    const auto py = [&](double y) { return bottom + (y - yr.low) / (yr.high - yr.low) * (top - bottom); };

    Pen grid{GRID, 0.5, {}};
    Pen frame{INK, 0.75, {}};
    const Ticks xt = nice_ticks(xr.low, xr.high);
    TextStyle xl = label;
    xl.halign = HAlign::centre;
    xl.valign = VAlign::top;
    for (double v : xt.values) {
        if (v < xr.low - 1e-9 * xt.step || v > xr.high + 1e-9 * xt.step) continue;
        canvas.line({px(v), bottom}, {px(v), top}, grid);
        canvas.line({px(v), bottom}, {px(v), bottom - 4}, frame);
        canvas.text({px(v), bottom - 7}, tick_label(v, xt.step), xl);
    }
    TextStyle yl = label;
    yl.halign = HAlign::right;
    yl.valign = VAlign::middle;
    for (double v : yt.values) {
        if (v < yr.low - 1e-9 * yt.step || v > yr.high + 1e-9 * yt.step) continue;
        canvas.line({left, py(v)}, {right, py(v)}, grid);
        canvas.line({left, py(v)}, {left - 4, py(v)}, frame);
        canvas.text({left - 7, py(v)}, tick_label(v, yt.step), yl);
    }
    canvas.polyline({{left, bottom}, {right, bottom}, {right, top}, {left, top}}, frame, true);

    if (!chart.title.empty()) canvas.text({(left + right) / 2, area.y + area.height - 4}, chart.title, title);
    if (!chart.x.title.empty()) {
        TextStyle t = label;
        t.halign = HAlign::centre;
        t.valign = VAlign::bottom;
        canvas.text({(left + right) / 2, area.y + 4}, chart.x.title, t);
    }
    if (!chart.y.title.empty()) {
        TextStyle t = label;
        t.halign = HAlign::centre;
        t.valign = VAlign::top;
        // Turned this way, the tops of the letters face left, so top alignment sets them 4 points
        // inside the area's left edge.
        t.angle = 90;
        canvas.text({area.x + 4, (bottom + top) / 2}, chart.y.title, t);
    }

    // Series, clipped to the frame by leaving out what lies outside the ranges.
    const auto inside = [&](const Point& p) {
        return p.x >= xr.low && p.x <= xr.high && p.y >= yr.low && p.y <= yr.high;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Series& s = chart.series[i];
        const Pen pen = s.pen ? *s.pen : chart_pen(static_cast<int>(i));
        if (s.lines) {
            std::vector<Point> page;
            for (const Point& p : s.points) {
                // An outside point becomes a NaN gap instead of being dropped, which would join
                // its neighbours with a false line. A segment that crosses the frame is therefore
                // left out whole, not cut at the edge.
                page.push_back(std::isfinite(p.x) && std::isfinite(p.y) && inside(p)
                                   ? Point{px(p.x), py(p.y)}
                                   : Point{nan, nan});
            }
            canvas.polyline(page, pen);
        }
        if (s.marker) {
            for (const Point& p : s.points) {
                if (std::isfinite(p.x) && std::isfinite(p.y) && inside(p))
                    canvas.marker({px(p.x), py(p.y)}, *s.marker, 6, pen);
            }
        }
    }

    if (chart.legend) {
        double y = top - 12;
        TextStyle t = label;
        t.valign = VAlign::middle;
        t.halo = true;
        for (std::size_t i = 0; i < chart.series.size(); ++i) {
            const Series& s = chart.series[i];
            // Unnamed series take no row, yet `i` still counts them, so each sample keeps the pen
            // of its curve.
            if (s.name.empty()) continue;
            const Pen pen = s.pen ? *s.pen : chart_pen(static_cast<int>(i));
            const double x = left + 10;
            if (s.lines) canvas.line({x, y}, {x + 20, y}, pen);
            if (s.marker) canvas.marker({x + 10, y}, *s.marker, 6, pen);
            canvas.text({x + 26, y}, s.name, t);
            y -= 13;
        }
    }
}

std::string chart_file(Format format, const Chart& chart, double width, double height,
                       double dots_per_inch) {
    Canvas canvas(format, dots_per_inch);
    if (!chart.title.empty()) canvas.set_title(chart.title);
    canvas.begin_page(width, height);
    draw_chart(canvas, chart, {0, 0, width, height});
    // finish() also ends the open page, so end_page() is not called here.
    return canvas.finish();
}

}  // namespace render
