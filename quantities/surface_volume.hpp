#pragma once
// Cut and fill between two triangulated surfaces, exactly: every triangle of one model is
// overlaid with the triangles of the other it meets (and with the boundary's triangles, when
// there is a boundary); on each piece both surfaces are planes, so the difference is linear,
// and it is integrated over the piece split where it changes sign.
#include <optional>

#include "quantities/plan_polygons.hpp"
#include "tin/tin_model.hpp"

namespace quantities {

struct SurfaceVolumes {
    double cut = 0, fill = 0;            // design below the ground (cut) or above it (fill)
    double area = 0;                     // plan area where both surfaces exist (and inside the boundary)
    double cut_area = 0, fill_area = 0;  // plan areas of cut and of fill
};

// `boundary` in absolute coordinates.
SurfaceVolumes surface_volumes(const tin::TinModel& existing, const tin::TinModel& design,
                               const std::optional<Polygon>& boundary);

}  // namespace quantities
