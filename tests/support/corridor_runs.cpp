/*
 * Runs the corridor, terrain and tolm tools in a given directory and returns their results; a
 * model must be built before sections are cut through it.
 */
#include "support/corridor_runs.hpp"

#include <cmath>
#include <limits>

#include "support/test_support.hpp"

namespace corridor_runs {

namespace fs = std::filesystem;

ToolRun run_corridor(const fs::path& dir, const std::vector<std::string>& args) {
    return testing_support::run_tool("corridor", dir, args);
}

std::vector<Section> read_sections(const fs::path& path) { return testing_support::read_cross_sections(path); }

std::string build_model(const fs::path& dir, const std::string& command_file, const std::string& name) {
    return testing_support::run_program("terrain", dir, command_file + "\nn\n" + name + "\n").output;
}

std::string cut_sections(const fs::path& dir, const std::string& alignment, const std::string& name,
                         const std::string& sections) {
    // The model name goes last here, after the sections file, unlike the parameter order.
    return testing_support::run_program("tolm", dir, alignment + "\n" + sections + "\nn\n" + name + "\n").output;
}

double elevation_at(const Section& s, double offset) {
    for (const auto& [o, z] : s.points) {
        // Offset 10 matches a point at 10.004 but not one at 10.006; the first match in list order
        // wins.
        if (std::fabs(o - offset) < 0.005) return z;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace corridor_runs
