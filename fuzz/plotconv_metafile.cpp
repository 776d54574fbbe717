// plotconv on a plot metafile of any bytes, to SVG and to DXF: the run ends, with the pictures
// (no coordinate in them that is not a number) or a message naming the fault and nothing written.
#include <filesystem>

#include "fuzz/fuzz_support.hpp"

namespace {

void convert(const char* format) {
    const fuzz::ToolRun r = fuzz::tool(plotconv_main, {"IN.PLT", "--to", format, "-o", "OUT"});
    bool written = false;
    std::string pictures;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("OUT", 0) != 0) continue;
        written = true;
        pictures += fuzz::read(name);
        std::filesystem::remove(entry.path());
    }
    if (r.status != 0) {
        if (r.status != 1 || r.err.empty()) fuzz::fail("plotconv ended with status " + std::to_string(r.status), r.err);
        if (written) fuzz::fail("plotconv refused the plot file but wrote a picture", r.err);
        return;
    }
    if (!written) fuzz::fail("plotconv wrote nothing", r.err);
    if (fuzz::shows_non_number(pictures)) fuzz::fail(std::string("plotconv's ") + format + " holds values that are not numbers");
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.PLT", input);
    convert("svg");
    convert("dxf");
}
