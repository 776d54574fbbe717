// The whole TERRAIN run on 16,000 scattered points (or the count given as the first argument)
// with a few paths and closed contours, in-process, with the time of every stage. The second
// argument, when given, is the side of the square survey in metres (default 5,000); a third
// argument "plain" leaves the paths and contours out.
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

namespace {

void write_input(const std::filesystem::path& path, int count, double side, bool lines) {
    std::ofstream out(path);
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double((seed >> 8) % 1000000) / 1000000.0;
    };
    char line[96];
    for (int i = 0; i < count; ++i) {
        const double x = 500000 + next() * side, y = 4000000 + next() * side;
        const double z = 100 + 0.01 * (x - 500000) + 5 * next();
        std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", i % 3 == 0 ? "POINTS" : "*", x, y, z);
        out << line;
    }
    // Five break lines across the survey, each of four points.
    for (int p = 0; lines && p < 5; ++p) {
        const double y0 = 4000000 + side * (0.1 + 0.18 * p);
        for (int k = 0; k < 4; ++k) {
            const double x = 500000 + side * (0.05 + 0.3 * k);
            std::snprintf(line, sizeof line, "%s %.3f %.3f %.3f\n", k == 0 ? "PATH" : "*", x,
                          y0 + side * 0.05 * (k % 2), 100 + 0.01 * side * (0.05 + 0.3 * k));
            out << line;
        }
    }
    // Three closed contours of 24 points.
    for (int c = 0; lines && c < 3; ++c) {
        const double cx = 500000 + side * (0.25 + 0.25 * c), cy = 4000000 + side * 0.5;
        const double r = side * 0.1;
        for (int k = 0; k < 24; ++k) {
            const double a = 2 * M_PI * k / 24;
            if (k == 0) {
                std::snprintf(line, sizeof line, "CONTOUR %.3f %.3f %.1f\n", cx + r, cy, 110.0 + c);
            } else {
                std::snprintf(line, sizeof line, "* %.3f %.3f\n", cx + r * std::cos(a), cy + r * std::sin(a));
            }
            out << line;
        }
        out << "CLOSE\n";
    }
    out << "BUILD_MODEL\n";
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int count = argc > 1 ? std::atoi(argv[1]) : 16000;
    const double side = argc > 2 ? std::atof(argv[2]) : 5000;
    const fs::path dir = fs::temp_directory_path() / ("bench_terrain_run." + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const bool lines = !(argc > 3 && std::string(argv[3]) == "plain");
    write_input(dir / "input.cmd", count, side, lines);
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
    fs::remove_all(dir);
    return status;
}
