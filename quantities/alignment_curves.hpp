#pragma once
// The circular curves of a road's alignment, read from the TOLM input file the sections were
// cut with, for the curvature correction of the volumes.
#include <string>
#include <vector>

namespace quantities {

struct Curve {
    double from = 0, to = 0;  // stations of its ends
    double radius = 0;
    double sense = 0;         // +1 a left curve (centre to the left), -1 a right curve
};

// The alignment as tolm reads it; its faults are toolkit::ToolError after tolm's messages.
std::vector<Curve> alignment_curves(const std::string& path);

}  // namespace quantities
