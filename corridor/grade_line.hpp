#pragma once
// The grade line: vertical intersection points (VIPs) joined by straight grades, each VIP with
// an optional symmetric parabolic vertical curve centred on it.
//
// File format, one VIP a line, "#" (or "!") starts a comment:
//     station  elevation  [curve length]
// Stations strictly increasing; the first and last VIP carry no curve; a curve may not reach
// past the end of its neighbour's curve (or past its neighbour VIP when that has none).
#include <string>
#include <vector>

namespace corridor {

struct VIP {
    double station = 0;
    double elevation = 0;
    double length = 0;  // of the vertical curve, 0 for none
    int line = 0;       // where it was read
};

struct GradeLine {
    std::string path;
    std::vector<VIP> vips;
};

// Reads and checks a grade-line file; faults are InputErrors naming the line and field.
GradeLine read_grade_line(const std::string& path);

// Grade between VIP i and VIP i + 1, as a fraction (rise over run).
double segment_grade(const GradeLine& g, std::size_t i);

// Elevation of the grade line at `station`, which must lie between the first and last VIP.
double grade_elevation(const GradeLine& g, double station);

// Stations where each vertical curve begins, peaks (its VIP) and ends, in order.
std::vector<double> curve_stations(const GradeLine& g);

// The stations asked for must lie on the grade line; an InputError otherwise.
void check_covers(const GradeLine& g, double first, double last);

// The grades and the vertical curves (length, change of grade, K, high or low point), as lines
// of a report.
std::vector<std::string> grade_report(const GradeLine& g);

}  // namespace corridor
