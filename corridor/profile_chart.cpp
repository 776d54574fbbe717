/*
 * Turns a ground profile into a chart of up to three series: ground, grade line and VIP marks.
 * profile_picture is the way through: it builds the chart with profile_chart and has the renderer
 * write it in the format that chart_format picked from the file name. The first and last profile
 * points set the range, so the profile must be in station order.
 */
#include "corridor/profile_chart.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/command_line.hpp"
#include "toolkit/messages.hpp"

namespace corridor {

namespace {

// Page of the picture, points: a profile is long and low.
constexpr double PAGE_WIDTH = 960;
constexpr double PAGE_HEIGHT = 480;
// Grade-line samples across the stations, besides the stations themselves and the curves' ends.
constexpr int GRADE_SAMPLES = 400;

const render::Colour GROUND_BROWN{0.55, 0.33, 0.14};

}  // namespace

render::Format chart_format(const std::string& path) {
    const std::optional<render::Format> format = render::format_of_file(path);
    if (!format) throw toolkit::UsageError(toolkit::not_a_picture_name("chart", path));
    return *format;
}

render::Chart profile_chart(const std::vector<ProfilePoint>& profile, const GradeLine* grade,
                            const std::string& title) {
    render::Chart c;
    c.title = title;
    c.x.title = "Station";
    c.y.title = "Elevation";
    const double nan = std::numeric_limits<double>::quiet_NaN();

    render::Series ground{"existing ground", {}, true, {}, render::Pen{GROUND_BROWN, 1.5, {}}};
    for (const ProfilePoint& p : profile) {
        // A NaN point breaks the line. A run of rows without ground adds one break, and rows
        // before the first ground add none.
        if (p.ground) ground.points.push_back({p.station, *p.ground});
        else if (!ground.points.empty() && !std::isnan(ground.points.back().x)) ground.points.push_back({nan, nan});
    }
    c.series.push_back(ground);
    // front() and back() below need at least one point.
    if (profile.empty()) return c;
    // The stations run across the whole frame.
    const double first = profile.front().station, last = profile.back().station;
    // With a single station the range would have no width, so the axis keeps its own limits.
    if (last > first) {
        c.x.min = first;
        c.x.max = last;
    }
    if (!grade) return c;

    std::vector<double> stations;
    for (const ProfilePoint& p : profile) stations.push_back(p.station);
    for (double s : curve_stations(*grade)) stations.push_back(s);
    // Stations from 0 to 1000 give a sample every 2.5.
    for (int i = 0; i <= GRADE_SAMPLES; ++i) stations.push_back(first + (last - first) * i / GRADE_SAMPLES);
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    render::Series line{"grade line", {}, true, {}, render::chart_pen(0)};
    for (double s : stations) {
        // Curve stations can lie outside the profile, and rounding can carry a sample just past
        // its end; neither is drawn.
        if (s >= first && s <= last) line.points.push_back({s, grade_elevation(*grade, s)});
    }
    c.series.push_back(line);

    render::Series vips{"VIP", {}, false, render::MarkerShape::triangle, render::chart_pen(0)};
    for (const VIP& v : grade->vips) {
        if (v.station >= first && v.station <= last) vips.points.push_back({v.station, v.elevation});
    }
    if (!vips.points.empty()) c.series.push_back(vips);
    return c;
}

std::string profile_picture(const std::vector<ProfilePoint>& profile, const GradeLine* grade,
                            const std::string& title, render::Format format) {
    return render::chart_file(format, profile_chart(profile, grade, title), PAGE_WIDTH, PAGE_HEIGHT);
}

}  // namespace corridor
