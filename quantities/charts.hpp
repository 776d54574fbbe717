#pragma once
// The mass-haul diagram and the cut and fill areas as one picture, the diagram above the
// areas, stations along the bottom of both, balance stations marked on the diagram.
#include <string>

#include "quantities/report.hpp"
#include "render/canvas.hpp"

namespace quantities {

// The bytes of the picture file.
std::string quantities_chart(const SectionResult& sections, render::Format format);

}  // namespace quantities
