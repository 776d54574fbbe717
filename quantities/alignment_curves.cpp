#include "quantities/alignment_curves.hpp"

#include "alignment/alignment_run.hpp"

namespace quantities {

std::vector<Curve> alignment_curves(const std::string& path) {
    alignment::AlignmentRequest request;
    request.path = path;
    std::vector<Curve> curves;
    // Coordinates are kept in single precision relative to an origin: a first reading finds
    // the reference point, the second works about it, so that a radius found from a radius
    // point keeps its digits at real-world coordinates.
    const alignment::AlignmentRun rough = alignment::run_alignment(request);
    request.origin_x = static_cast<double>(rough.reference_x);
    request.origin_y = static_cast<double>(rough.reference_y);
    request.quiet = true;
    const alignment::AlignmentRun run = alignment::run_alignment(request);
    for (const tolm::Element& e : run.elements) {
        if (e.curve) curves.push_back({e.station0, e.station1, e.radius, e.sense});
    }
    return curves;
}

}  // namespace quantities
