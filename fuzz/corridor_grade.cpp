// corridor's grade-line reader on any bytes, with the sample alignment and typical section: see
// corridor_run.hpp.
#include "fuzz/corridor_run.hpp"

namespace {
std::string alignment, section;
const fuzz::Setup setup([] {
    alignment = fuzz::source_file("data/sample/road_finish.tlm");
    section = fuzz::source_file("data/sample/road.section");
});
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("ROAD.TLM", alignment);
    fuzz::write("ROAD.SECTION", section);
    fuzz::write("IN.GRADE", input);
    fuzz::corridor_design("ROAD.TLM", "IN.GRADE", "ROAD.SECTION");
}
