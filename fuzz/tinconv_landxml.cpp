// tinconv's LandXML reader on any bytes, to a terrain command file: a document tinconv takes
// gives a command file that TERRAIN reads without a fault.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.XML", input);
    const fuzz::ToolRun r = fuzz::tool(tinconv_main, {"IN.XML", "--to", "cmd", "-o", "OUT.CMD"});
    if (r.status != 0) {
        if (r.status != 1 || r.err.empty()) fuzz::fail("tinconv ended with status " + std::to_string(r.status), r.err);
        if (fuzz::exists("OUT.CMD")) fuzz::fail("tinconv refused the document but wrote the command file", r.err);
        return;
    }
    const std::string problem = fuzz::command_file_problem("OUT.CMD");
    if (!problem.empty()) fuzz::fail("tinconv wrote a command file TERRAIN does not read", problem);
}
