/*
 * Reports on one terrain model inside the suite's program wrapper; the model must be open before
 * its extent can be taken and written.
 */
#include "suite/environment.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "velkaro/statistics.hpp"

using namespace velkaro;

int main() {
    return suite::run_program(suite::Program::velkaro, [] {
        suite::EVLOAD(Units::environment);
        show_banner();
        suite::OPNERR(Units::catalogue, "ERRMSG.$CT", 0, Units::screen);
        suite::ask_until_usable(open_model);
        write_report(model_extent());
        suite::stop_normally();
    });
}
