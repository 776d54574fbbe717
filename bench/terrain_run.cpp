// The whole TERRAIN run on scattered points with a few paths and closed contours, in-process,
// with the time of every stage. The first argument is the number of survey points (default
// 15,500 with the lines, 16,000 without: forcing the lines adds about 500 points, so either way
// the model holds about 16,000, and 16,000 survey points with the lines would pass the model's
// limit of 32,767 triangles). The second argument, when given, is the side of the square survey
// in metres (default 5,000); a third argument "plain" leaves the paths and contours out.
// Exits non-zero when the run does not end normally.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/model_files.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/dialogue.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"
#include "bench/bench_support.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bool lines = !(argc > 3 && std::string(argv[3]) == "plain");
    const int count = argc > 1 ? std::atoi(argv[1]) : (lines ? 15500 : 16000);
    const double side = argc > 2 ? std::atof(argv[2]) : 5000;
    const bench::WorkDir work("bench_terrain_run");
    const fs::path& dir = work.path();
    fs::current_path(dir);
    const auto points = bench::scattered_points(count, side);
    bench::write_command_file(dir / "input.cmd", points, lines ? bench::lines_over(points) : "");
    setenv("EARTHWORK_DATA", EARTHWORK_DATA_DIR, 1);

    std::string screen;
    std::string timings;
    const auto whole = std::chrono::steady_clock::now();
    auto timed = [&](const char* announcement, auto&& body) {
        const auto start = std::chrono::steady_clock::now();
        terrain::stage(announcement, body);
        char line[120];
        std::snprintf(line, sizeof line, "  %-45s %8.3f s\n", announcement, bench::seconds_since(start));
        timings += line;
    };
    const int status = suite::run_program(suite::Program::terrain, [&] {
        using namespace terrain;
        suite::redirect_console("input.cmd\nn\nSITE\n", &screen);
        reset_terrain_state();
        suite::EVLOAD(units().keywords);
        OPTMFL();
        timed("Reading input data", [] { RDTMIN(); AUTOCT(); });
        timed("Creating point file", [] { CREPTF(); close_raw_points(); });
        timed("Sorting the point file", ADZSRT);
        timed("Creating path and contour correction files", PTHWRT);
        timed("Building initial mesh", RSA);
        timed("Flagging points outside boundary", INBND);
        timed("Filling boundary concavities", [] { BNDFIL(); RWPNTF(20); });
        timed("Optimizing the triangle shape", TRIOPT);
        timed("Fixing PATHS and CONTOURS", [] { CONFIX(); PTHFIX(); NOFLAT(); });
        model::WRTMHF(units().header);
        model::close_built_model(units().header);
        CLXFLS();
        suite::stop_normally();
    });
    const double total = bench::seconds_since(whole);
    std::printf("terrain run on %d points (status %d): %d points, %d triangles in the model\n", count,
                status, model::model_header().NPNT, model::model_header().NTRI);
    std::fputs(timings.c_str(), stdout);
    std::printf("  %-45s %8.3f s\n", "whole run (model files put in place)", total);
    const auto last = screen.rfind("-----Triangle optimization pass");
    if (last != std::string::npos) std::printf("  last pass:%s", screen.substr(last - 5, 70).c_str());
    std::printf("\n");
    if (status != 0) std::printf("%s\n", screen.substr(screen.size() > 600 ? screen.size() - 600 : 0).c_str());
    fs::current_path(fs::temp_directory_path());
    return status;
}
