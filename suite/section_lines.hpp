#pragma once
// The lines of a cross-section file as TOLM and SORVIN write them: a header line of the label,
// the station and the first pairs of offset and elevation, then continuation lines of the
// rest, the same number of pairs to a line.
#include <span>
#include <vector>

#include "suite/layout_format.hpp"

namespace suite {

// The fields of a writer's section lines.
struct SectionColumns {
    int station_width, station_decimals;
    int offset_width, offset_decimals;
    int elevation_width, elevation_decimals;
    int pairs_per_line;
};

// Whether the section can be written so that it reads back: no field of asterisks, and a
// blank before every number that follows another number on its line. The station follows
// the label and the first offset of a continuation line follows blanks, so they may fill
// their fields.
bool fits_its_columns(const SectionColumns& columns, float station, std::span<const float> offsets,
                      std::span<const float> elevations);

// Writes the lines `layout` makes of `values` to the file open on `unit`; nothing when the
// layout gives nothing.
void write_layout(int unit, const Layout& layout, const std::vector<LayoutValue>& values);

}  // namespace suite
