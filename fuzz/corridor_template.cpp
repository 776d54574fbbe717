// corridor's typical-section reader on any bytes, with the sample alignment and grade line: see
// corridor_run.hpp.
#include "fuzz/corridor_run.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("ROAD.TLM", fuzz::fixture("data/sample/road_finish.tlm"));
    fuzz::write("ROAD.GRADE", fuzz::fixture("data/sample/road.grade"));
    fuzz::write("IN.SECTION", input);
    fuzz::corridor_design("ROAD.TLM", "ROAD.GRADE", "IN.SECTION");
}
