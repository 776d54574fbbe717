// The alignment as the tools read it (alignment/, TOLM's own reading) from any TOLM input file,
// through corridor: the design with the sample grade line and typical section (see
// corridor_run.hpp), and the ground profile through the model of a plane, whose stations are
// numbers.
#include "fuzz/corridor_run.hpp"

namespace {
const fuzz::Setup setup([] { fuzz::build_model(fuzz::source_file("tests/fixtures/hostile/plane.cmd"), "FZ"); });
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean("FZ.HED|FZ.PNT|FZ.TRI");
    fuzz::write("ROAD.GRADE", fuzz::fixture("data/sample/road.grade"));
    fuzz::write("ROAD.SECTION", fuzz::fixture("data/sample/road.section"));
    fuzz::write("IN.TLM", input);
    fuzz::corridor_design("IN.TLM", "ROAD.GRADE", "ROAD.SECTION");
    const fuzz::ToolRun profile = fuzz::tool(corridor_main, {"IN.TLM", "--profile", "FZ", "--csv", "OUT.CSV"});
    if (profile.status != 0) {
        if ((profile.status != 1 && profile.status != 2) || profile.err.empty())
            fuzz::fail("corridor ended with status " + std::to_string(profile.status), profile.err);
        return;
    }
    if (fuzz::shows_non_number(fuzz::read("OUT.CSV"))) fuzz::fail("the profile holds values that are not numbers", fuzz::read("OUT.CSV"));
}
