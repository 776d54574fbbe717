/*
 * Holds the single instance of each shared record and hands out references, so that all callers
 * read and change the same state.
 */
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {
TLUNIT the_units;
ALNREC the_alignment;
TLBND the_boundary;
XSLINE the_line;
XSPNTS the_points;
model::TriangleBuffer the_triangle;
XSBOX the_boxes;
}  // namespace

TLUNIT& units() { return the_units; }
ALNREC& alignment() { return the_alignment; }
TLBND& boundary() { return the_boundary; }
XSLINE& section_line() { return the_line; }
XSPNTS& section_points() { return the_points; }
model::TriangleBuffer& current_triangle() { return the_triangle; }
XSBOX& triangle_boxes() { return the_boxes; }

void reset_tolm_state() {
    // Assigning in place keeps references handed out earlier valid; they then see the default
    // values.
    the_units = TLUNIT{};
    the_alignment = ALNREC{};
    the_boundary = TLBND{};
    the_line = XSLINE{};
    the_points = XSPNTS{};
    the_triangle = model::TriangleBuffer{};
    the_boxes = XSBOX{};
}

}  // namespace tolm
