// The model reader of the tools (tin/) on a model from one input (see write_model): tincheck
// reads the files as they stand and checks the mesh; tinconv reads the model, draws it with
// contours and writes it as LandXML, which tinconv reads back into a command file TERRAIN reads.
#include "fuzz/fuzz_support.hpp"

namespace {

fuzz::ToolRun convert(const std::vector<std::string>& arguments) {
    const fuzz::ToolRun r = fuzz::tool(tinconv_main, arguments);
    // Too many contour levels for the interval is a fault of the command line.
    if (r.status != 0 && ((r.status != 1 && r.status != 2) || r.err.empty()))
        fuzz::fail("tinconv ended with status " + std::to_string(r.status), r.err);
    return r;
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write_model(input);
    const fuzz::ToolRun check = fuzz::tool(tincheck_main, {"FZ"});
    if (check.status != 0 && check.status != 3 && (check.status != 1 || check.err.empty()))
        fuzz::fail("tincheck ended with status " + std::to_string(check.status), check.err);

    const fuzz::ToolRun xml = convert({"FZ", "--to", "landxml", "-o", "OUT.XML"});
    if (xml.status != 0) return;
    if (check.status == 1) fuzz::fail("tincheck cannot read a model tinconv reads", check.err);
    for (const char* format : {"svg", "dxf"}) {
        const std::string out = std::string("OUT.") + format;
        const fuzz::ToolRun picture = convert({"FZ", "--to", format, "--contours", "0.25", "--labels", "-o", out});
        if (picture.status == 0 && fuzz::shows_non_number(fuzz::read(out)))
            fuzz::fail(std::string("tinconv's ") + format + " holds values that are not numbers");
    }
    // A model may hold points TERRAIN could not build one from: tinconv says so.
    const fuzz::ToolRun back = convert({"OUT.XML", "--to", "cmd", "-o", "BACK.CMD"});
    if (back.status != 0 && back.err.find("more than terrain takes") != std::string::npos) return;
    if (back.status != 0) fuzz::fail("tinconv cannot read the LandXML it wrote", back.err + "\n" + fuzz::read("OUT.XML"));
    const std::string problem = fuzz::command_file_problem("BACK.CMD");
    if (!problem.empty()) fuzz::fail("the model through LandXML gives a command file TERRAIN does not read", problem);
}
