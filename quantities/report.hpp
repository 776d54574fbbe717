#pragma once
// What quantities writes: the report in the suite's style (a line a station, totals at the
// end, the surfaces and the comparison), the same table as CSV, and the charts.
#include <optional>
#include <string>
#include <vector>

#include "quantities/mass_haul.hpp"
#include "quantities/surface_volume.hpp"
#include "quantities/volumes.hpp"

namespace quantities {

// The sections' quantities with what was asked for them.
struct SectionResult {
    std::string source;            // what the sections came from
    bool prismoidal = false;
    double fill_factor = 1;
    std::string alignment;         // the alignment file of the curvature correction, if any
    int curves = 0;
    bool join = false;
    Quantities quantities;
    std::vector<double> balance;
    std::optional<double> free_haul_distance;
    std::optional<FreeHaul> free_haul;
};

struct SurfaceResult {
    std::string existing, design;  // the models' names
    std::string boundary;          // the boundary file, if any
    SurfaceVolumes volumes;
};

// The mass-haul diagram of the stations taken.
std::vector<MassPoint> mass_diagram(const Quantities& q);

std::string report_text(const SectionResult* sections, const SurfaceResult* surfaces);
std::string csv_text(const SectionResult& sections);

}  // namespace quantities
