#pragma once
// Break lines and a boundary from a terrain command file: PATH and CONTOUR lines (with their
// continuation and CLOSE cards) and one DEFINE_BOUNDARY with its legs. They are read as
// terrain reads them, so that what a tool counts, triangulates or measures is what the model
// will hold, and the cards are kept as written so that they can be passed on card for card.
#include <string>
#include <vector>

#include "model/boundary.hpp"

namespace terraincards {

struct LineVertex {
    double x = 0, y = 0, z = 0;
};

struct BreakLine {
    bool contour = false;  // a contour (one elevation) rather than a path
    bool closed = false;   // ended by a CLOSE card: the last vertex joins the first
    std::vector<LineVertex> vertices;
};

struct Card {
    long line = 0;       // line number in the file
    std::string text;    // as written
    int group = -1;      // index of the break line it belongs to, -1 for the boundary and comments
};

struct LineSet {
    std::vector<Card> cards;        // every card up to BUILD_MODEL (or the end), as written
    std::vector<BreakLine> lines;
    bool has_boundary = false;
    // The boundary as terrain stores it: vertices 2..NB, absolute, single precision.
    model::TMBND boundary;
};

// What read_lines takes from the file: break lines and the boundary, any other card refused;
// or the boundary alone, every card outside it passed over (a whole command file may hold it).
enum class LineCards { lines_and_boundary, boundary_only };

// Reads FILE; a toolkit::ToolError names the file, and the line of a card terrain would refuse
// or that is not a break line or boundary card.
LineSet read_lines(const std::string& path, LineCards take = LineCards::lines_and_boundary);

}  // namespace terraincards
