#pragma once
// Simple x-y charts on a Canvas: a frame with ticks at 1-2-5 steps and their labels, axis
// titles, a chart title, series as polylines in distinct pens and optional markers, a legend.
#include <optional>
#include <string>
#include <vector>

#include "render/canvas.hpp"

namespace render {

struct Series {
    std::string name;            // for the legend; empty: not listed
    std::vector<Point> points;   // data coordinates; a point with a NaN coordinate breaks the line
    bool lines = true;           // join the points
    std::optional<MarkerShape> marker;  // mark every point
    std::optional<Pen> pen;      // default: chart_pen(index of the series)
};

struct Axis {
    std::string title;
    std::optional<double> min, max;  // default: the data's range, widened to whole ticks
};

struct Chart {
    std::string title;
    Axis x, y;
    std::vector<Series> series;
    bool legend = true;
};

// The pen of the i-th series: distinct colours first, then the colours again dashed.
Pen chart_pen(int i);

// Draws the chart into `area` of the current page (points).
void draw_chart(Canvas& canvas, const Chart& chart, const Rect& area);

// A file holding one chart on a page of `width` x `height` points.
std::string chart_file(Format format, const Chart& chart, double width = 720, double height = 480,
                       double dots_per_inch = 96);

// Tick positions for a range: 1, 2 or 5 times a power of ten apart, about `wanted` of them,
// covering [low, high]. Returns the step too (for the labels' decimals).
struct Ticks {
    std::vector<double> values;
    double step = 1;
};
Ticks nice_ticks(double low, double high, int wanted = 6);

// A tick label: as many decimals as the step needs, "-0" shown as "0".
std::string tick_label(double value, double step);

}  // namespace render
