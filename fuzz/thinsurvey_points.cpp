// thinsurvey's point-file reader on any bytes, thinned into one model and into tiles: see
// thinsurvey_run.hpp.
#include "fuzz/thinsurvey_run.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.xyz", input);
    fuzz::thin({"IN.xyz", "--max-points", "40", "-o", "OUT.cmd", "--report", "OUT.svg"});
    fuzz::thin({"IN.xyz", "--tolerance", "0.05", "--tile", "70", "--jobs", "1", "-o", "OUT.cmd"});
}
