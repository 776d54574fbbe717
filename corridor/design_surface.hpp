#pragma once
// The design surface: the template laid across the alignment at every station, at the grade
// line's elevation, as the points, break lines, boundary and centre of a TERRAIN command file.
#include <string>
#include <vector>

#include "corridor/alignment_stations.hpp"
#include "corridor/grade_line.hpp"
#include "corridor/template_section.hpp"

namespace corridor {

struct XYZ {
    double x = 0, y = 0, z = 0;
};

struct Design {
    XYZ centre;
    struct Line {
        std::string name;  // "CL", "LEFT EP", "RIGHT SH", ...
        std::vector<XYZ> points;
    };
    std::vector<Line> paths;
    std::vector<XYZ> loose;                // points on no break line
    std::vector<std::pair<double, double>> boundary;  // empty: none could be made
    int stations = 0;
    int points = 0;  // written, the centre included
    int merged = 0;  // points closer than the snap distance to one already kept
};

// The model centre: the centreline point of a row whose neighbours lie on the same straight
// grade. The centreline break line runs on through it from row to row, and TERRAIN gives a
// point that a break line passes near the elevation of the line's chord: on a straight grade
// that is its own. TERRAIN's sweep sorts the points by angle about the centre, and points in
// line with it give slivers that its swaps cannot mend, which across a vertical curve stand
// far off the design: on a straight through the centre every centreline point is in line with
// it. So the row is on a horizontal curve where there is one, the farthest from the curve's
// ends (the straights beyond them run on in line with the points near them); else the row
// nearest the middle of the stations.
XYZ centre_point(const AlignmentRun& run, const GradeLine& grade);

// The design over every row of the run, with the centre of centre_point as the CENTER.
Design build_design(const AlignmentRun& run, const GradeLine& grade, const Template& tpl,
                    double snap);

// The TERRAIN command file: `notes` as comment lines first, then every card.
std::string command_text(const Design& design, const std::vector<std::string>& notes, double snap);

// Three decimals, as the command file carries coordinates and elevations.
std::string decimal(double value);

}  // namespace corridor
