/*
 * Makes grids for the tests, runs the tool on them, and turns the command file and summary text
 * that come out into values to compare. A grid goes out through write_ascii_grid, thin runs the
 * tool, read_commands and summary_value take the results apart, and build_model hands the command
 * file to terrain. Nothing is kept between calls.
 */
#include "support/thinsurvey_fixture.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>


namespace thinsurvey_fixture {

namespace fs = std::filesystem;

void write_ascii_grid(const fs::path& path, int columns, int rows, double x0, double y0, double cell,
                      const std::function<std::optional<double>(double, double)>& z) {
    std::ostringstream s;
    // Seventeen significant digits let any double be read back from the text unchanged.
    s.precision(17);
    s << "ncols " << columns << "\nnrows " << rows << "\nxllcorner " << x0 << "\nyllcorner " << y0 << "\ncellsize "
      << cell << "\nNODATA_value -9999\n";
    for (int r = 0; r < rows; ++r) {  // the first row is the northern one
        for (int c = 0; c < columns; ++c) {
            // Rows count down from the north: with 3 rows, y0 = 0 and cell = 10, row 0 lies at y =
            // 25 and row 2 at y = 5.
            const double x = x0 + (c + 0.5) * cell, y = y0 + (rows - r - 0.5) * cell;
            const std::optional<double> v = z(x, y);
            s << (c ? " " : "") << (v ? *v : -9999.0);
        }
        s << "\n";
    }
    testing_support::write_file(path, s.str());
}

double rough(double x, double y) {
    // Subtracting the floor leaves a fraction from 0 up to 1 for negative s too: -2.25 gives 0.75.
    const double s = std::sin(x * 12.9898 + y * 78.233) * 43758.5453;
    return 100 + 10 * (s - std::floor(s));
}

ToolRun thin(const std::vector<std::string>& args) {
    const testing_support::TempDir scratch;  // the streams are caught there, away from the test's files
    return testing_support::run_tool("thinsurvey", scratch.path(), args);
}

std::vector<Point> Commands::all() const {
    std::vector<Point> p;
    if (centre) p.push_back(*centre);
    p.insert(p.end(), points.begin(), points.end());
    return p;
}

Commands read_commands(const fs::path& path) {
    Commands c;
    bool in_points = false;
    for (const std::string& line : testing_support::split_lines(testing_support::read_file(path))) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        Point p;
        if (word == "!") {
            c.comments.push_back(line.substr(2));
        } else if (word == "CENTER") {
            in >> p.x >> p.y >> p.z;
            c.centre = p;
        } else if (word == "POINTS" || (word == "*" && in_points)) {
            in >> p.x >> p.y >> p.z;
            c.points.push_back(p);
            in_points = true;
        } else if (word == "BUILD_MODEL") {
            c.ends_with_build = true;
        } else {
            in_points = false;
            c.other_cards.push_back(line);
        }
    }
    return c;
}

double summary_value(const std::string& out, const std::string& label) {
    for (const std::string& line : testing_support::split_lines(out)) {
        const auto at = line.find_first_not_of(' ');
        if (at != std::string::npos && line.compare(at, label.size(), label) == 0) {
            // The first matching line wins. strtod skips blanks and ignores text after the number;
            // a label without a number gives 0, a missing label -1.
            return std::strtod(line.c_str() + at + label.size(), nullptr);
        }
    }
    return -1;
}

testing_support::RunResult build_model(const fs::path& dir, const std::string& cmd, const std::string& name) {
    return testing_support::run_program("terrain", dir, cmd + "\nn\n" + name + "\n");
}

std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Only the last path component is tested, so a dot in a parent directory's name does not
        // count.
        if (e.path().filename().string()[0] == '.') out.push_back(e.path().string());
    }
    return out;
}

}  // namespace thinsurvey_fixture
