// A raster read through GDAL, from any bytes in a file named as an ESRI ASCII grid, thinned by
// thinsurvey into one model and into tiles: see thinsurvey_run.hpp.
#include "fuzz/thinsurvey_run.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.asc", input);
    fuzz::thin({"IN.asc", "--max-points", "40", "-o", "OUT.cmd"});
    fuzz::thin({"IN.asc", "--tile", "50", "--jobs", "1", "-o", "OUT.cmd"});
}
