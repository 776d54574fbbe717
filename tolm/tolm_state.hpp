#pragma once
// TOLM's shared records: the file channels, the alignment, the section line being cut and the
// section's point list, and the user boundary used for clipping.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/boundary_inside.hpp"
#include "model/triangle_buffer.hpp"

namespace tolm {

// File channels of the run. The listing channel is 0 when no listing is written.
struct TLUNIT {
    int keyboard = 5;
    int screen = 6;
    int input = 7;           // the TOLM input command file
    int cross_section = 8;   // the cross-section file
    int scratch = 9;         // "SCRATCH.TMP", one section line a record
    int catalogue = 10;      // ERRMSG.$CT
    int listing = 11;
    int triangles = 12;      // the model's HED file while it is read, then its TRI file
    int points = 13;         // the model's PNT file
    int vocabulary = 15;     // EVIRON, then each keyword file in turn
    bool scratch_open = false;
    int scratch_lines = 0;   // section lines written to the scratch file
};

// Alignments beyond all reason: an element that would give more sections than this is
// refused, and a run whose scratch file would hold more section lines than this (72 MB of
// 36-byte records) is stopped.
inline constexpr double most_sections_per_element = 1000000;
inline constexpr int most_section_lines = 2000000;

inline constexpr int selected_limit = 1000;

// The alignment: section parameters from phase I and the element being built in phase II.
// Coordinates are model-relative (the model centre X0, Y0 subtracted).
struct ALNREC {
    float station = 0;  // station at the start of the element being built
    float x = 0, y = 0;
    bool reference_given = false;
    float interval = 0;
    bool interval_given = false;
    float right = 0;  // right extent
    float left = 0;   // left extent
    bool extent_given = false;
    bool first_given = false;
    float first = 0;
    float last = 0;
    bool last_given = false;
    bool finish = false;  // false: existing ground, true: finish ground
    float base = 0;       // regular-station base
    float cut = 0;        // station of the next section to cut
    int16_t nselected = 0;
    float end_station = 0;
    float end_x = 0, end_y = 0;
    float radius_x = 0, radius_y = 0;
    bool radius_given = false;
    float direction = 0;  // tangent direction, radians counter-clockwise from +x
    bool stations_ended = false;  // a station stopped advancing: no further sections
    std::array<float, selected_limit> selected{};
};

// The user boundary as TOLM clips by it: set up at the end of phase I.
struct TLBND {
    bool defined = false;  // a DEFINE_BOUNDARY was read
    bool usable = false;   // shifted to model coordinates and used for clipping
    int NB = 0;
    model::BoundaryArray XB{};
    model::BoundaryArray YB{};
    model::BoundaryEdges edges;
};

// One section line: station, centre point, left end, right end (model-relative); one record
// of the scratch file "SCRATCH.TMP".
struct XSLINE {
    float station = 0;
    float cx = 0, cy = 0;
    float lx = 0, ly = 0;
    float rx = 0, ry = 0;

    static constexpr std::size_t size = 28;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.station); c(r.cx); c(r.cy); c(r.lx); c(r.ly); c(r.rx); c(r.ry);
    }
};

inline constexpr int section_limit = 100;

// The points of the section being cut.
struct XSPNTS {
    float last_x = 0, last_y = 0, last_z = 0;  // last point accepted (model-relative)
    int16_t count = 0;
    std::array<float, section_limit> offsets{};
    std::array<float, section_limit> elevations{};  // absolute
};

// Plan extent of every model triangle (min x, max x, min y, max y), and the triangles whose
// extent, widened by the point-in-triangle test's slack, reaches each cell of a grid over the
// model, in increasing number: made when the point location first needs them.
struct XSBOX {
    std::vector<std::array<float, 4>> boxes;
    double x0 = 0, y0 = 0, cell = 1;    // the grid's corner and cell size
    int columns = 0, rows = 0;
    std::vector<int> first;             // cell c's triangles: members[first[c] .. first[c + 1])
    std::vector<int16_t> members;
};

TLUNIT& units();

ALNREC& alignment();
TLBND& boundary();
XSLINE& section_line();
XSPNTS& section_points();
// The triangle the cut is standing in.
model::TriangleBuffer& current_triangle();
XSBOX& triangle_boxes();
void reset_tolm_state();

}  // namespace tolm
