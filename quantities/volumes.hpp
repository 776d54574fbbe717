#pragma once
// Earthwork between stations: cut and fill volumes by average end area, or by the prismoidal
// formula with its correction kept apart; the curvature correction on the alignment's curves;
// the cumulative volumes and the mass-haul ordinate at every station.
#include <optional>
#include <string>
#include <vector>

#include "quantities/alignment_curves.hpp"
#include "quantities/assembly_session.hpp"
#include "quantities/section_areas.hpp"
#include "quantities/section_input.hpp"

namespace quantities {

struct Settings {
    bool prismoidal = false;
    double fill_factor = 1;     // fill volumes times this in the mass ordinate (shrinkage > 1)
    bool join = false;          // join the neighbours of a station left out
    std::vector<Curve> curves;  // the alignment's curves; none: no curvature correction
};

struct CutFill {
    double cut = 0, fill = 0;
};

struct Row {
    double station = 0;
    std::string left_out;  // why the station is left out of the volumes; empty when it is in
    Areas areas;
    // The volumes from the station before (none at the first, nor across a station left out
    // unless the neighbours are joined).
    bool has_volume = false;
    double from = 0;
    CutFill end_area, prismoidal, curvature, volume;  // volume: the sum of the three
    double cumulative_cut = 0, cumulative_fill = 0, mass = 0;
};

struct Totals {
    CutFill end_area, prismoidal, curvature, volume;
    double fill_factored = 0;  // fill volume times the factor
    double net = 0;            // cut minus fill times the factor: the last mass ordinate
};

struct Quantities {
    std::vector<Row> rows;
    Totals totals;
    std::vector<std::string> warnings;
};

// The middle section of the prismoidal formula between two stations: halfway between their
// existing lines and halfway between their finish lines. From a database, when both carry the
// same template, the finish line halfway between the two before their assembly is completed by
// the same assembly against the middle ground; otherwise each finish line is taken to follow
// its own ground beyond its ends, and the two are averaged.
Difference middle_section(const Station& a, const Station& b, AssemblySession* assembly);

// `stations` in increasing order.
Quantities compute_quantities(const std::vector<Station>& stations, const Settings& settings);

}  // namespace quantities
