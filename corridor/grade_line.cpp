/*
 * Turns a text file of VIPs into a checked grade line and computes elevations and a printed report
 * from it. read_grade_line establishes what the other functions lean on: at least two VIPs,
 * strictly increasing stations, no curve at either end and no overlapping curves. After that the
 * GradeLine is only read. grade_elevation combines segment_grade with a parabola inside each
 * vertical curve, and the report calls it again for high and low points.
 */
#include "corridor/grade_line.hpp"

#include <cmath>
#include <cstdio>

#include "corridor/text_input.hpp"

namespace corridor {

namespace {

// Curves that meet within this (in stations) touch rather than overlap.
constexpr double touching = 1e-6;

// With zero length the start and end both fall on the VIP's own station, which lets the overlap
// test treat plain VIPs and curves alike.
double curve_start(const VIP& v) { return v.station - v.length / 2; }
double curve_end(const VIP& v) { return v.station + v.length / 2; }

// All three values are passed whatever the layout uses; printf ignores the surplus ones. Text
// beyond 159 characters is cut.
std::string format(const char* layout, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, layout, a, b, c);
    return text;
}

}  // namespace

GradeLine read_grade_line(const std::string& path) {
    GradeLine g;
    g.path = path;
    for (const TextLine& line : read_text_lines(path)) {
        if (line.fields.size() < 2 || line.fields.size() > 3) {
            throw InputError(at_line(path, line,
                                     "a VIP is a station, an elevation and an optional curve length, "
                                     "but the line has " + std::to_string(line.fields.size()) + " fields"));
        }
        VIP v;
        v.line = line.number;
        v.station = number_field(path, line, line.fields[0]);
        v.elevation = number_field(path, line, line.fields[1]);
        if (line.fields.size() == 3) {
            v.length = number_field(path, line, line.fields[2]);
            if (v.length < 0) throw InputError(at_field(path, line, line.fields[2], "a curve length cannot be negative"));
        }
        // Equal stations are refused too, since segment_grade divides by the difference. Written
        // as a negation, the test also stops a NaN.
        if (!g.vips.empty() && !(v.station > g.vips.back().station)) {
            throw InputError(at_field(path, line, line.fields[0],
                                      "stations must increase: the VIP before is at " +
                                          station_text(g.vips.back().station)));
        }
        g.vips.push_back(v);
    }
    if (g.vips.size() < 2) throw InputError(path + ": a grade line needs at least two VIPs");
    // A curve needs a grade on both sides, and the loops over curves in grade_elevation and
    // grade_report skip the end VIPs.
    for (const VIP* end : {&g.vips.front(), &g.vips.back()}) {
        if (end->length > 0) {
            throw InputError(path + ":" + std::to_string(end->line) +
                             ": the first and the last VIP cannot carry a vertical curve");
        }
    }
    // Comparing neighbours is enough because stations increase. A curve of length 4 at station 10
    // ends at 12, so it may touch one of length 2 at 13, which starts at 12, but not one of length
    // 3.
    for (std::size_t i = 0; i + 1 < g.vips.size(); ++i) {
        const VIP& a = g.vips[i];
        const VIP& b = g.vips[i + 1];
        if (curve_end(a) > curve_start(b) + touching) {
            const std::string what =
                a.length > 0 && b.length > 0
                    ? "the vertical curve from " + station_text(curve_start(b)) + " to " +
                          station_text(curve_end(b)) + " overlaps the one from " +
                          station_text(curve_start(a)) + " to " + station_text(curve_end(a))
                    : "the vertical curve from " +
                          station_text(a.length > 0 ? curve_start(a) : curve_start(b)) + " to " +
                          station_text(a.length > 0 ? curve_end(a) : curve_end(b)) +
                          " reaches past the VIP at " + station_text(a.length > 0 ? b.station : a.station);
            // The line blamed is the one with the curve; when both have one, it is the later.
            throw InputError(path + ":" + std::to_string((a.length > 0 && b.length == 0 ? a : b).line) +
                             ": " + what);
        }
    }
    return g;
}

// Valid for i up to the number of VIPs less two; the result is a ratio, not per cent.
double segment_grade(const GradeLine& g, std::size_t i) {
    const VIP& a = g.vips[i];
    const VIP& b = g.vips[i + 1];
    return (b.elevation - a.elevation) / (b.station - a.station);
}

double grade_elevation(const GradeLine& g, double station) {
    const auto& v = g.vips;
    // The vertical curve that holds the station, if any.
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        // Where two curves touch, the earlier one answers for the shared station.
        if (v[i].length > 0 && station >= curve_start(v[i]) && station <= curve_end(v[i])) {
            const double g1 = segment_grade(g, i - 1);
            const double g2 = segment_grade(g, i);
            const double x = station - curve_start(v[i]);
            // The parabola starts on the incoming grade. With elevation 100, length 4 and grades
            // +2 and -1, it starts at 96, passes the VIP at 98.5 and ends at 98, which is on the
            // outgoing grade.
            const double start = v[i].elevation - g1 * v[i].length / 2;
            return start + g1 * x + (g2 - g1) / (2 * v[i].length) * x * x;
        }
    }
    // Stations outside the grade line stay on the first or last segment, so its grade is extended
    // without an error; check_covers is what refuses them.
    std::size_t i = 0;
    while (i + 2 < v.size() && station > v[i + 1].station) ++i;
    return v[i].elevation + segment_grade(g, i) * (station - v[i].station);
}

// Stations come out in VIP order, and a station shared by touching curves appears twice.
std::vector<double> curve_stations(const GradeLine& g) {
    std::vector<double> out;
    for (const VIP& v : g.vips) {
        if (v.length > 0) out.insert(out.end(), {curve_start(v), v.station, curve_end(v)});
    }
    return out;
}

void check_covers(const GradeLine& g, double first, double last) {
    // The stations asked for are TOLM's singles: a grade line that ends at the LAST STATION as
    // written covers it.
    const double from = static_cast<float>(g.vips.front().station), to = static_cast<float>(g.vips.back().station);
    if (first < from - touching || last > to + touching) {
        throw InputError(g.path + ": the grade line runs from " + station_text(from) + " to " +
                         station_text(to) + ", but the stations asked for run from " +
                         station_text(first) + " to " + station_text(last));
    }
}

std::vector<std::string> grade_report(const GradeLine& g) {
    std::vector<std::string> out;
    out.push_back("Grade line " + g.path + ":");
    const auto& v = g.vips;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        out.push_back("  grade " + format("%+.3f %%", segment_grade(g, i) * 100) + " from " +
                      station_text(v[i].station) + " to " + station_text(v[i + 1].station));
    }
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i].length <= 0) continue;
        const double g1 = segment_grade(g, i - 1), g2 = segment_grade(g, i);
        const double A = (g2 - g1) * 100;  // change of grade, per cent
        std::string line = "  " + std::string(A < 0 ? "crest" : "sag") + " curve at " +
                           station_text(v[i].station) + ": length " + format("%.2f", v[i].length) +
                           ", grades " + format("%+.3f %% to %+.3f %%", g1 * 100, g2 * 100) +
                           ", change " + format("%+.3f %%", A);
        // K is length per per cent of grade change: 300 over a change of 3 gives 100. Equal grades
        // would divide by zero.
        line += std::fabs(A) > 0 ? ", K " + format("%.2f", v[i].length / std::fabs(A)) : ", K infinite";
        // The grade is zero inside the curve where the two grades have opposite signs.
        if (g1 * g2 < 0) {
            // The grade at distance x into the curve is g1 + (g2 - g1) * x / length, solved here
            // for zero. Grades of +0.02 and -0.01 over 300 put the high point 200 past the curve's
            // start.
            const double at = curve_start(v[i]) - g1 * v[i].length / (g2 - g1);
            line += std::string(A < 0 ? ", high point " : ", low point ") + station_text(at) +
                    format(" at %.3f", grade_elevation(g, at));
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace corridor
