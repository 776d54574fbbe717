// A whole TOLM run on any input file through the model of a plane: the run ends, leaves no
// scratch file, and the sections of a normal run read back whole.
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    fuzz::write("design.cmd", fuzz::source_file("tests/fixtures/hostile/plane.cmd"));
    const fuzz::Run model = fuzz::run(terrain_main, "design.cmd\nn\nFZ\n");
    if (!model.normal()) fuzz::fail("the model of the plane cannot be built", model.screen);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::clean("design.cmd|FZ.HED|FZ.PNT|FZ.TRI");
    fuzz::write("IN.TLM", fuzz::text(data, size));
    const fuzz::Run r = fuzz::run(tolm_main, "IN.TLM\nOUT.XS\nn\nFZ\n");
    if (fuzz::exists("SCRATCH.TMP")) fuzz::fail("TOLM left its scratch file", r.screen);
    if (r.normal()) {
        const std::string problem = fuzz::sections_read_back_problem(fuzz::read("OUT.XS"));
        if (!problem.empty()) fuzz::fail("TOLM wrote sections that do not read back", problem);
    }
    return 0;
}
