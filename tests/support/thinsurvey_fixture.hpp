#pragma once
// Helpers for the thinsurvey tests: small grids written as ESRI ASCII text, the tool run
// in-process with its output captured, and the command file it writes read back.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace thinsurvey_fixture {

// An ESRI ASCII grid of `columns` x `rows` square cells of `cell` units, lower-left corner at
// (x0, y0); z(x, y) gives the value at each cell centre, nothing for a cell without a value.
void write_ascii_grid(const std::filesystem::path& path, int columns, int rows, double x0, double y0, double cell,
                      const std::function<std::optional<double>(double x, double y)>& z);

// Reproducible rough ground: 100 plus up to 10 units of noise, so that no point is redundant.
double rough(double x, double y);

// A run of the thinsurvey program (whose paths are absolute) and what it wrote.
using ToolRun = testing_support::ToolResult;
ToolRun thin(const std::vector<std::string>& args);

struct Point {
    double x = 0, y = 0, z = 0;
};

// A command file as written: the CENTER point (if any), the POINTS points in order, the cards
// between them and BUILD_MODEL, and whether BUILD_MODEL ends it.
struct Commands {
    std::optional<Point> centre;
    std::vector<Point> points;
    std::vector<std::string> other_cards;
    std::vector<std::string> comments;
    bool ends_with_build = false;
    std::vector<Point> all() const;  // the centre and the points
};
Commands read_commands(const std::filesystem::path& path);

// A number from the summary line that starts (after blanks) with `label`.
double summary_value(const std::string& out, const std::string& label);

// Runs terrain on `cmd` in `dir`, building model `name`; returns terrain's screen output.
testing_support::RunResult build_model(const std::filesystem::path& dir, const std::string& cmd, const std::string& name);

// Files in `dir` whose name starts with a dot (a temporary left behind).
std::vector<std::string> temporaries(const std::filesystem::path& dir);

}  // namespace thinsurvey_fixture
