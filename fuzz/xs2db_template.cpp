// xs2db's template from any bytes, applied to the section fixtures: a template xs2db takes gives
// a database that its --dump reads without a fault and whose quantities are numbers.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.TPL", input);
    fuzz::write("EXIST.SEC", fuzz::fixture("tests/fixtures/sorvin/exist.txt"));
    fuzz::write("FINISH.SEC", fuzz::fixture("tests/fixtures/sorvin/finish.txt"));
    const fuzz::ToolRun made = fuzz::tool(xs2db_main, {"--template", "IN.TPL", "EXIST.SEC", "FINISH.SEC", "-o", "OUT.XSD"});
    if (made.status != 0) {
        if (fuzz::exists("OUT.XSD")) fuzz::fail("xs2db refused the template but wrote the database", made.err);
        return;
    }
    const fuzz::ToolRun dump = fuzz::tool(xs2db_main, {"--dump", "OUT.XSD"});
    if (dump.status != 0 || !dump.err.empty()) fuzz::fail("xs2db --dump finds fault with xs2db's own database", dump.err);
    const fuzz::ToolRun q = fuzz::tool(quantities_main, {"OUT.XSD", "-o", "Q.TXT", "--csv", "Q.CSV"});
    if (q.status == 0 && (fuzz::shows_non_number(fuzz::read("Q.TXT")) || fuzz::shows_non_number(fuzz::read("Q.CSV"))))
        fuzz::fail("quantities shows values that are not numbers", std::string(input) + "\n" + fuzz::read("Q.TXT"));
    if (q.status != 0 && q.status != 1) fuzz::fail("quantities ended with status " + std::to_string(q.status), q.err);
}
