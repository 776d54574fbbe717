// A whole TOLM run on any input file through the model of a plane: the run ends, leaves no
// scratch file, and the sections of a normal run read back whole.
#include "fuzz/fuzz_support.hpp"

namespace {
const fuzz::Setup setup([] {
    fuzz::write("design.cmd", fuzz::source_file("tests/fixtures/hostile/plane.cmd"));
    const fuzz::Run model = fuzz::run(terrain_main, "design.cmd\nn\nFZ\n");
    if (!model.normal()) fuzz::fail("the model of the plane cannot be built", model.screen);
});
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean("design.cmd|FZ.HED|FZ.PNT|FZ.TRI");
    fuzz::write("IN.TLM", input);
    fuzz::cut_sections();
}
