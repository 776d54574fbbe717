// quantities on a cross-section database of any bytes, each section completed by MURVO's
// assembly, with the sample alignment's curves: the run ends with a report of numbers or a
// message naming the fault.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.XSD", input);
    fuzz::write("ROAD.TLM", fuzz::fixture("data/sample/road_finish.tlm"));
    const fuzz::ToolRun q = fuzz::tool(quantities_main, {"IN.XSD", "--alignment", "ROAD.TLM", "--method", "prismoidal",
                                                         "-o", "Q.TXT", "--csv", "Q.CSV"});
    if (q.status != 0 && ((q.status != 1 && q.status != 2) || q.err.empty())) fuzz::fail("quantities ended with status " + std::to_string(q.status), q.err);
    if (q.status == 0 && (fuzz::shows_non_number(fuzz::read("Q.TXT")) || fuzz::shows_non_number(fuzz::read("Q.CSV"))))
        fuzz::fail("quantities shows values that are not numbers", fuzz::read("Q.TXT"));
}
