// TOLM: cuts cross sections through a terrain model along an alignment.
#include "suite/environment.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "tolm/alignment.hpp"
#include "tolm/dialogue.hpp"
#include "tolm/section_cut.hpp"
#include "tolm/tolm_state.hpp"

using namespace tolm;

namespace {
constexpr const char* maker_line = "Earthwork design suite - cross-section generator";
constexpr const char* title = "TOLM - version 2.05";
}  // namespace

int main() {
    return suite::run_program(suite::Program::tolm, [] {
        reset_tolm_state();
        suite::EVLOAD(units().vocabulary);
        suite::SETNTC(maker_line);
        suite::BANNER(units().screen, title);
        OPXFLS();
        // A stop in either phase ends the run at once; the scratch file goes with it.
        const ScratchRemoval scratch;
        RDXNPT();   // phase I, then phase II writing the section lines
        CUTXRS();   // cut and write every section
        CLXFLS();
        close_cross_sections();
        suite::stop_normally();
    });
}
