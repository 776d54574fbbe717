// A whole TOLM run on any input file through the model of a plane: the run ends, leaves no
// scratch file, and the sections of a normal run read back whole.
#include "fuzz/fuzz_support.hpp"

namespace {
const fuzz::Setup setup([] { fuzz::build_model(fuzz::source_file("tests/fixtures/hostile/plane.cmd"), "FZ"); });
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean("FZ.HED|FZ.PNT|FZ.TRI");
    fuzz::write("IN.TLM", input);
    fuzz::cut_sections();
}
