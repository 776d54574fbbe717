// quantities on any section file, alone and with the finish fixture: the run ends with a report
// of numbers or a message naming the fault.
#include "fuzz/fuzz_support.hpp"

namespace {
void measure(const std::vector<std::string>& inputs) {
    std::vector<std::string> arguments = inputs;
    for (const char* a : {"--method", "prismoidal", "--free-haul", "50", "-o", "Q.TXT", "--csv", "Q.CSV"}) arguments.push_back(a);
    const fuzz::ToolRun q = fuzz::tool(quantities_main, arguments);
    if (q.status != 0 && ((q.status != 1 && q.status != 2) || q.err.empty())) fuzz::fail("quantities ended with status " + std::to_string(q.status), q.err);
    if (q.status == 0 && (fuzz::shows_non_number(fuzz::read("Q.TXT")) || fuzz::shows_non_number(fuzz::read("Q.CSV"))))
        fuzz::fail("quantities shows values that are not numbers", fuzz::read("IN.SEC") + "\n" + fuzz::read("Q.TXT"));
    std::remove("Q.TXT");
    std::remove("Q.CSV");
}
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.SEC", input);
    fuzz::write("FINISH.SEC", fuzz::fixture("tests/fixtures/sorvin/finish.txt"));
    measure({"IN.SEC"});
    measure({"IN.SEC", "FINISH.SEC"});
}
