// Thins the Jacksboro elevation grid (403 x 344 cells) to 8,000 points and compares the RMS
// error over all cells with that of 8,000 points chosen at random (the grid's four corners and
// 7,996 other cells, the mean of five draws). Reports the time of the whole command and of the
// thinning alone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <unistd.h>

#include "bench/bench_support.hpp"
#include "thinsurvey/command_output.hpp"
#include "thinsurvey/program.hpp"
#include "thinsurvey/surface_checks.hpp"
#include "thinsurvey/survey_input.hpp"
#include "thinsurvey/thinning_job.hpp"

namespace {

constexpr int kept = 8000;
constexpr int draws = 5;

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace thinsurvey;
    const std::string grid = argc > 1 ? argv[1] : EARTHWORK_GRID;
    const fs::path dir = fs::temp_directory_path() / ("bench_thinsurvey." + std::to_string(::getpid()));
    fs::create_directories(dir);

    // The whole command, as a user runs it.
    // Its summary is kept for the end of the report.
    std::ostringstream summary;
    std::streambuf* const terminal = std::cout.rdbuf(summary.rdbuf());
    auto start = std::chrono::steady_clock::now();
    try {
        run_thinsurvey({grid, "--max-points", std::to_string(kept), "-o", (dir / "thin.cmd").string()});
    } catch (const std::exception& e) {
        std::cout.rdbuf(terminal);
        std::fprintf(stderr, "thinsurvey: %s\n", e.what());
        return 1;
    }
    std::cout.rdbuf(terminal);
    const double command_time = bench::seconds_since(start);

    // The thinning alone, on the cells read beforehand.
    std::vector<SurveyPoint> cells;
    Raster raster(grid);
    raster.read([&](const SurveyPoint& p) { cells.push_back(p); });
    JobSettings settings;
    settings.max_points = kept;
    start = std::chrono::steady_clock::now();
    const JobResult thinned = run_job(cells, {}, settings);
    const double thinning_time = bench::seconds_since(start);

    // Random points: the same frame as the thinning (thousandths from the lower-left corner).
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const SurveyPoint& p : cells) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    std::vector<Sample> samples(cells.size());
    std::vector<int> corners;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        samples[i] = {{int32_t(std::llround((cells[i].x - x0) * quanta_per_unit)), int32_t(std::llround((cells[i].y - y0) * quanta_per_unit))},
                      cells[i].z};
        if ((cells[i].x == x0 || cells[i].x == x1) && (cells[i].y == y0 || cells[i].y == y1)) corners.push_back(int(i));
    }
    double random_rms = 0;
    std::mt19937 draw(20240601);
    for (int d = 0; d < draws; ++d) {
        std::vector<int> order(cells.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), draw);
        std::vector<Vertex> chosen;
        for (int c : corners) chosen.push_back({samples[std::size_t(c)].plan, written_elevation(samples[std::size_t(c)].z)});
        for (std::size_t i = 0; int(chosen.size()) < kept; ++i) {
            if (std::find(corners.begin(), corners.end(), order[i]) != corners.end()) continue;
            chosen.push_back({samples[std::size_t(order[i])].plan, written_elevation(samples[std::size_t(order[i])].z)});
        }
        random_rms += measure_errors(Triangulation::of_points(chosen), samples).rms / draws;
    }

    std::printf("%s", summary.str().c_str());
    std::printf("grid %s: %zu cells, %d points kept\n", grid.c_str(), cells.size(), thinned.kept());
    std::printf("  whole command    %8.3f s\n", command_time);
    std::printf("  thinning alone   %8.3f s\n", thinning_time);
    std::printf("  RMS error        %8.3f   (largest %.3f)\n", thinned.errors.rms, thinned.errors.largest);
    std::printf("  random %d points %8.3f   (mean of %d draws)\n", kept, random_rms, draws);
    std::printf("  ratio            %8.3f   (goal at most 0.4)\n", thinned.errors.rms / random_rms);
    fs::remove_all(dir);
    return 0;
}
