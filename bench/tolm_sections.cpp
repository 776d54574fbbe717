// Cuts 10,000 sections (or the count given as the first argument) across a model of 16,000
// scattered points, as TOLM does after its dialogue, and reports the time of the two reading
// phases and of the cut. The sections are 100 m long, on a diagonal alignment of 4,000 m well
// inside the survey; with the second argument "outside" they are 200 m long on an alignment
// running north 20 m west of the survey, so every section starts outside the model. The model
// is built first by the terrain program. Exits non-zero when a run fails or a section is missing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "tolm/alignment.hpp"
#include "tolm/section_cut.hpp"
#include "tolm/tolm_state.hpp"
#include "bench/bench_support.hpp"

namespace {

constexpr int point_count = 16000;


// count + 1 stations along 4,000 m.
void write_alignment(const std::filesystem::path& path, int count, bool outside) {
    std::ofstream out(path);
    char interval[64];
    std::snprintf(interval, sizeof interval, "INTERVAL %.6f\n", 4000.0 / count);
    if (outside) {
        out << "REFERENCE 0 499980 4000500\n" << interval << "EXTENT 50 150\nEXIST\nNE 4000 0\nEND\n";
        return;
    }
    out << "REFERENCE 0 501000 4001000\n" << interval << "EXTENT 50 50\nEXIST\nNE 4000 60\nEND\n";
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const bool outside = argc > 2 && std::string(argv[2]) == "outside";
    if (count < 1) {
        std::fprintf(stderr, "usage: bench_tolm_sections [SECTIONS] [outside]\n");
        return 2;
    }
    const bench::WorkDir work("bench_tolm_sections");
    const fs::path& dir = work.path();
    fs::current_path(dir);
    bench::write_scattered_points(dir / "input.cmd", point_count);
    write_alignment(dir / "road.tlm", count, outside);

    auto start = std::chrono::steady_clock::now();
    const std::string terrain = bench::program_path(EARTHWORK_BIN_DIR, "terrain");
    const std::string command = "printf 'input.cmd\\nn\\nSITE\\n' | " + terrain + " > terrain.out";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "terrain failed, see %s/terrain.out\n", dir.c_str());
        return 1;
    }
    const double building = bench::seconds_since(start);

    setenv("EARTHWORK_DATA", EARTHWORK_DATA_DIR, 1);
    std::string screen;
    int status = suite::run_program(suite::Program::tolm, [&] {
        suite::redirect_console("", &screen);
        tolm::reset_tolm_state();
        const tolm::TLUNIT& u = tolm::units();
        suite::TXOPEN(u.input, "road.tlm", false);
        suite::TXOPEN(u.cross_section, "road.xs", true);
        suite::OPNERR(u.catalogue, "ERRMSG.$CT", 0, u.screen);
        suite::PRSNIT(u.input, 0, false, u.screen, 1, 2, 3);
        if (model::OPNDTM(u.triangles, u.points, "SITE")) suite::STOP("", 1);
        suite::BFOPEN(u.scratch, "SCRATCH.TMP", 28, true);

        start = std::chrono::steady_clock::now();
        tolm::RDXNPT();
        const double reading = bench::seconds_since(start);

        start = std::chrono::steady_clock::now();
        tolm::CUTXRS();
        const double cutting = bench::seconds_since(start);

        std::printf("model: %d points, %d triangles (built in %.3f s)\n", model::model_header().NPNT,
                    model::model_header().NTRI, building);
        std::printf("reading and section lines %8.3f s\n", reading);
        std::printf("cutting and writing       %8.3f s\n", cutting);
        suite::STOP("", 0);
    });
    int sections = 0;
    std::ifstream in(dir / "road.xs");
    for (std::string line; std::getline(in, line);) sections += line.rfind("EXIST", 0) == 0;
    std::printf("sections written %d of %d\n", sections, count + 1);
    if (!outside && !screen.empty()) std::fputs(screen.c_str(), stdout);
    if (sections != count + 1) status = status ? status : 1;
    fs::current_path(fs::temp_directory_path());
    return status;
}
