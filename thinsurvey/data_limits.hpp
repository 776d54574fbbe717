#pragma once
// What limits the data: the boundary of the --lines file, tested point by point, and the
// window of a tile, to which the break lines are clipped.
#include <vector>

#include "model/boundary_inside.hpp"
#include "terraincards/line_cards.hpp"
#include "thinsurvey/survey_input.hpp"

namespace thinsurvey {

// The break lines and boundary are read as terrain reads them.
using terraincards::BreakLine;
using terraincards::LineSet;
using terraincards::LineVertex;
using terraincards::read_lines;

// The boundary, made ready for point-in-polygon tests about the centre (cx, cy).
class BoundaryTest {
public:
    BoundaryTest(const model::TMBND& boundary, double cx, double cy);
    bool inside(double x, double y) const;

private:
    model::BoundaryArray XB{}, YB{};
    model::BoundaryEdges edges;
    int NB = 0;
    double cx = 0, cy = 0;
};

// The parts of the break lines that lie in `window`, as break lines of their own: segments
// that leave the window end at its edge, with the elevation interpolated there.
std::vector<BreakLine> clip_lines(const std::vector<BreakLine>& lines, const Extent& window);

}  // namespace thinsurvey
