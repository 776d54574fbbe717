// quantities' boundary file from any bytes, between the plane of the fuzz model and a second
// plane up to 1 m from it over the same 180 by 180 square: the area inside the boundary is no
// more than the square's, and cut and fill together are no more than the area times 1 m.
#include <cstdlib>
#include <regex>
#include <sstream>

#include "fuzz/fuzz_support.hpp"

namespace {

// The plane of tests/fixtures/hostile/plane.cmd with z - 1 + (x - 5000) / 100: from 1 m below it
// in the west to 0.8 m above it in the east.
std::string tilted(const std::string& plane) {
    std::istringstream in(plane);
    std::ostringstream out;
    std::string line;
    const std::regex point(R"(^(POINTS|\*) ([0-9.]+) ([0-9.]+) ([0-9.]+)$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, point)) {
            const double x = std::atof(m[2].str().c_str()), z = std::atof(m[4].str().c_str());
            char z_text[32];
            std::snprintf(z_text, sizeof z_text, "%.2f", z - 1 + (x - 5000) / 100);
            line = m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + z_text;
        }
        out << line << "\n";
    }
    return out.str();
}

const fuzz::Setup setup([] {
    const std::string plane = fuzz::source_file("tests/fixtures/hostile/plane.cmd");
    fuzz::build_model(plane, "FZ");
    fuzz::build_model(tilted(plane), "FZ2");
});

// The numbers at the end of the report line that starts with `label`; none where the line shows
// asterisks.
std::vector<double> numbers_after(const std::string& report, const std::string& label) {
    const std::size_t at = report.find(" " + label);
    if (at == std::string::npos) return {};
    std::istringstream words(report.substr(at + 1 + label.size(), report.find('\n', at) - at - 1 - label.size()));
    std::vector<double> out;
    for (std::string w; words >> w;) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (*end != '\0') return {};
        out.push_back(v);
    }
    return out;
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean("FZ.HED|FZ.PNT|FZ.TRI|FZ2.HED|FZ2.PNT|FZ2.TRI");
    fuzz::write("IN.BND", input);
    const fuzz::ToolRun q = fuzz::tool(quantities_main, {"--surfaces", "FZ", "FZ2", "--boundary", "IN.BND", "-o", "Q.TXT"});
    if (q.status != 0) {
        if ((q.status != 1 && q.status != 2) || q.err.empty()) fuzz::fail("quantities ended with status " + std::to_string(q.status), q.err);
        return;
    }
    const std::string report = fuzz::read("Q.TXT");
    if (fuzz::shows_non_number(report)) fuzz::fail("quantities shows values that are not numbers", report);
    const std::vector<double> area = numbers_after(report, "plan area where both exist");
    const std::vector<double> volume = numbers_after(report, "volume");
    if (area.size() != 1 || volume.size() != 2) return;
    if (area[0] < 0 || area[0] > 180.0 * 180.0 + 0.01) fuzz::fail("an area inside the boundary beyond the models'", report);
    if (volume[0] < 0 || volume[1] < 0 || volume[0] + volume[1] > area[0] * 1.0 + 0.02)
        fuzz::fail("more cut and fill than the area holds", report);
}
