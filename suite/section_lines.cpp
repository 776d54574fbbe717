/*
 * Checks that a section's numbers fit their columns and writes laid-out lines to a unit.
 */
#include "suite/section_lines.hpp"

#include <algorithm>
#include <string>

#include "suite/files.hpp"

namespace suite {

bool fits_its_columns(const SectionColumns& c, float station, std::span<const float> offsets,
                      std::span<const float> elevations) {
    if (!fits_F(station, c.station_width, c.station_decimals)) return false;
    // Only complete pairs count: five offsets with four elevations check four pairs.
    const std::size_t count = std::min(offsets.size(), elevations.size());
    const auto per_line = static_cast<std::size_t>(c.pairs_per_line);
    for (std::size_t k = 0; k < count; ++k) {
        // With three pairs to a line, k = 3 and 6 open continuation lines; k = 0 follows the
        // station and still needs its blank. pairs_per_line must be at least 1, as it divides
        // here.
        const bool after_blanks = k >= per_line && k % per_line == 0;
        if (!fits_F(offsets[k], c.offset_width, c.offset_decimals, after_blanks ? 0 : 1) ||
            !fits_F(elevations[k], c.elevation_width, c.elevation_decimals, 1))
            return false;
    }
    return true;
}

void write_layout(int unit, const Layout& layout, const std::vector<LayoutValue>& values) {
    // The lines' storage is kept from line to line.
    static std::vector<std::string> lines;
    if (!layout.apply(values, lines)) return;
    for (const std::string& line : lines) write_line(unit, line);
}

}  // namespace suite
