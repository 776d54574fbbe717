// Cuts 1,000 sections of 100 m across a model of 16,000 scattered points, as TOLM does after
// its dialogue, and reports the time of the two reading phases and of the cut. The model is
// built first by the terrain program.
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


// 1,001 stations 4 m apart along a diagonal alignment well inside the survey, 50 m each side.
void write_alignment(const std::filesystem::path& path) {
    std::ofstream out(path);
    if (std::getenv("BENCH_OUTSIDE")) {
        out << "REFERENCE 0 499980 4000500\nINTERVAL 4\nEXTENT 50 150\nEXIST\nNE 4000 0\nEND\n";
        return;
    }
    out << "REFERENCE 0 501000 4001000\nINTERVAL 4\nEXTENT 50 50\nEXIST\nNE 4000 60\nEND\n";
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bench_tolm_sections." + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    bench::write_scattered_points(dir / "input.cmd", point_count);
    write_alignment(dir / "road.tlm");

    auto start = std::chrono::steady_clock::now();
    const std::string terrain = std::string(EARTHWORK_BIN_DIR) + "/terrain";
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
    std::printf("sections written %d\n", sections);
    if (!screen.empty()) std::fputs(screen.c_str(), stdout);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return status;
}
