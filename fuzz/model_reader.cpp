// A terrain model as VELKARO and TOLM read it, from one input (see write_model), with nonsense
// counts, point and neighbour numbers. VELKARO reports on it and TOLM cuts sections through it;
// the sections must read back.
#include "fuzz/fuzz_support.hpp"

namespace {

// Sections every 30 across the model of the seed, a plane (centre 5080, 10080), and two curves.
constexpr const char* alignment =
    "REFERENCE 0 5000 10080\nINTERVAL 30\nEXTENT 100 100\nEXIST\nNE 100 90\nLEFT CURVE 50 90\n"
    "RIGHT CURVE 20 45\nEND\n";

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write_model(input);
    fuzz::run(velkaro_main, "FZ\n");
    fuzz::write("IN.TLM", alignment);
    fuzz::cut_sections();
}
