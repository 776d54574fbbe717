// The section-file reader the tools share (sectionfiles/), through xs2db, on any file with the
// finish fixture: what xs2db takes, SORVIN reads whole, and the database it makes --dump reads
// without a fault.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.SEC", input);
    fuzz::write("FINISH.SEC", fuzz::fixture("tests/fixtures/sorvin/finish.txt"));
    const fuzz::ToolRun made = fuzz::tool(xs2db_main, {"IN.SEC", "-o", "OUT.XSD"});
    if (made.status != 0) {
        if (made.status != 1 || made.err.empty()) fuzz::fail("xs2db refused the file without saying why", made.err);
        if (fuzz::exists("OUT.XSD")) fuzz::fail("xs2db refused the file but wrote the database", made.err);
    } else {
        const fuzz::ToolRun dump = fuzz::tool(xs2db_main, {"--dump", "OUT.XSD"});
        if (dump.status != 0 || !dump.err.empty()) fuzz::fail("xs2db --dump finds fault with xs2db's own database", dump.err);
        const std::string problem = fuzz::sections_read_back_problem(std::string(input));
        if (!problem.empty()) fuzz::fail("xs2db takes a section file SORVIN does not read whole", problem);
    }
    const fuzz::ToolRun both = fuzz::tool(xs2db_main, {"IN.SEC", "FINISH.SEC", "-o", "BOTH.XSD"});
    if (both.status == 0) {
        const fuzz::ToolRun dump = fuzz::tool(xs2db_main, {"--dump", "BOTH.XSD"});
        if (dump.status != 0 || !dump.err.empty()) fuzz::fail("xs2db --dump finds fault with xs2db's own database", dump.err);
    }
}
