// corridor's typical-section reader on any bytes, with the sample alignment and grade line: see
// corridor_run.hpp.
#include "fuzz/corridor_run.hpp"

namespace {
std::string alignment, grade;
const fuzz::Setup setup([] {
    alignment = fuzz::source_file("data/sample/road_finish.tlm");
    grade = fuzz::source_file("data/sample/road.grade");
});
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("ROAD.TLM", alignment);
    fuzz::write("ROAD.GRADE", grade);
    fuzz::write("IN.SECTION", input);
    fuzz::corridor_design("ROAD.TLM", "ROAD.GRADE", "IN.SECTION");
}
