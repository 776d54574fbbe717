// The environment file EVIRON, loaded as each program loads it, and names translated through
// it: the table never holds more than 40 entries, and no name becomes longer than its value.
#include "fuzz/fuzz_support.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"

namespace {

void load(suite::Program program) {
    fuzz::reset_all();
    suite::set_program(program);
    std::string screen;
    suite::redirect_console("", &screen);
    try {
        suite::EVLOAD(15);
    } catch (const suite::ProgramStop&) {
        return;  // more than 40 entries, or a value too long: the run ends at start-up
    }
    const suite::ENVTBL& table = suite::environment();
    if (!table.loaded || table.count < 0 || table.count > 40) fuzz::fail("environment table out of bounds");
    if (suite::is_open(15)) fuzz::fail("EVIRON left open");
    std::vector<std::string> names = {"SCRATCH", "ERRMSG.$CT", "TERRAIN.CMD", "x", " ", ""};
    for (int i = 0; i < table.count; ++i) names.push_back(table.names[static_cast<std::size_t>(i)]);
    for (const std::string& name : names) {
        const std::string translated = suite::LOGTRN(name);
        (void)suite::FLTHER(name);
        (void)suite::installation_file(name);
        if (translated.size() > 200) fuzz::fail("a translated name longer than any value");
    }
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::write("EVIRON", input);
    for (suite::Program p : {suite::Program::terrain, suite::Program::sorvin}) load(p);
}
