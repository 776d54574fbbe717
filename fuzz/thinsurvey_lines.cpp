// thinsurvey's --lines reader (break lines and a boundary as TERRAIN reads them) on any bytes,
// with a small point file, into one model and into tiles: see thinsurvey_run.hpp.
#include "fuzz/thinsurvey_run.hpp"

namespace {
std::string points;
const fuzz::Setup setup([] {
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            points += std::to_string(5000 + 20 * i) + " " + std::to_string(10000 + 20 * j) + " " +
                      std::to_string(102 + 0.6 * j + 0.1 * ((i * 7 + j * 3) % 5)) + "\n";
        }
    }
});
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("SITE.xyz", points);
    fuzz::write("IN.lines", input);
    fuzz::thin({"SITE.xyz", "--lines", "IN.lines", "--max-points", "60", "-o", "OUT.cmd", "--report", "OUT.svg"});
    fuzz::thin({"SITE.xyz", "--lines", "IN.lines", "--tile", "100", "--jobs", "1", "-o", "OUT.cmd"});
}
