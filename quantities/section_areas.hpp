#pragma once
// Cut and fill at one station: the finish line against the existing line over the width where
// both exist, split exactly where they cross. A line is a list of (offset, elevation) points,
// offsets not decreasing (two points at one offset make a vertical step); offsets are
// negative to the left of the alignment.
#include <optional>
#include <vector>

namespace quantities {

struct Line {
    std::vector<double> offset;
    std::vector<double> elevation;
};

// The line halfway between two lines over the width where both exist (empty when they do not
// overlap): a vertical step of either gives a vertical step.
Line mean_line(const Line& p, const Line& q);

// The finish line minus the existing line, piece by piece: linear from `da` at offset `a` to
// `db` at `b` (a < b). Pieces follow one another from left to right.
struct Piece {
    double a = 0, b = 0;
    double da = 0, db = 0;
};
using Difference = std::vector<Piece>;

// Over the width where both lines exist; empty when they do not overlap in any width.
Difference difference(const Line& existing, const Line& finish);
// Over the width of the existing line, the finish line taken to follow the existing ground
// beyond its own ends (so there is no cut or fill there).
Difference difference_on_ground(const Line& existing, const Line& finish);
// Halfway between two differences, over the width where both exist.
Difference mean(const Difference& p, const Difference& q);

struct Areas {
    double cut = 0, fill = 0;              // areas: finish below (cut) or above (fill) the ground
    double cut_width = 0, fill_width = 0;  // widths over which each lies
    // First moments about the alignment, the integral of offset times depth: a centroid's
    // offset is its moment over its area.
    double cut_moment = 0, fill_moment = 0;
    std::optional<double> centre;          // finish minus existing at offset 0, where both exist
};
Areas areas(const Difference& d);

}  // namespace quantities
