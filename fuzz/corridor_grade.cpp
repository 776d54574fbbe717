// corridor's grade-line reader on any bytes, with the sample alignment and typical section: see
// corridor_run.hpp.
#include "fuzz/corridor_run.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("ROAD.TLM", fuzz::fixture("data/sample/road_finish.tlm"));
    fuzz::write("ROAD.SECTION", fuzz::fixture("data/sample/road.section"));
    fuzz::write("IN.GRADE", input);
    fuzz::corridor_design("ROAD.TLM", "IN.GRADE", "ROAD.SECTION");
}
