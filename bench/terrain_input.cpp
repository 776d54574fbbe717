// Reads a command file of 16,000 scattered points and sorts them into the work point file, as
// TERRAIN's first three stages do, and reports the time of each part.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/input_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"
#include "bench/bench_support.hpp"

namespace {

constexpr int point_count = 16000;


}  // namespace

int main() {
    namespace fs = std::filesystem;
    // `dir` is a reference to the path of `work`, so `work` has to outlive each use of it, down to
    // the end of main.
    const bench::WorkDir work("bench_terrain_input");
    const fs::path& dir = work.path();
    // The stages' files are opened by bare names below, such as SCRATCH and TMPPTF, so the process
    // must stand in the work directory first.
    fs::current_path(dir);
    // The last argument, 1, replaces a value inherited from the caller's environment.
    setenv("EARTHWORK_DATA", EARTHWORK_DATA_DIR, 1);
    bench::write_scattered_points(dir / "input.cmd", point_count);

    // Declared outside the lambda because the captured console text is printed after run_program
    // has returned.
    std::string screen;
    int status = suite::run_program(suite::Program::terrain, [&] {
        suite::redirect_console("", &screen);
        terrain::reset_terrain_state();
        const terrain::TMUNIT& u = terrain::units();
        suite::TXOPEN(u.command, "input.cmd", false);
        suite::BFOPEN(u.raw_points, "SCRATCH", 26, true);
        terrain::TMPATH();
        suite::OPNERR(u.catalogue, "ERRMSG.$CT", 0, u.screen);
        suite::PRSNIT(u.command, 0, false, u.screen, 1, 2, 3);
        // The header gets the unit number of the work point file that DAOPEN opens next.
        model::model_header().PNTHDL = u.work_points;
        suite::DAOPEN(u.work_points, "TMPPTF", 28, true);

        // The clock starts after the files are open, so opening them counts in no part.
        auto start = std::chrono::steady_clock::now();
        terrain::RDTMIN();
        terrain::AUTOCT();
        const double reading = bench::seconds_since(start);

        start = std::chrono::steady_clock::now();
        terrain::CREPTF();
        // Closing the raw points falls inside the timed part and counts as creating the point
        // file.
        suite::FLCLOS(u.raw_points, "SCRATCH", true);
        const double creating = bench::seconds_since(start);

        start = std::chrono::steady_clock::now();
        terrain::ADZSRT();
        const double sorting = bench::seconds_since(start);

        // NPNT is the count kept only once ADZSRT has run, so this line cannot move up.
        std::printf("points read %d, kept after the sort %d\n", terrain::input_state().point_count,
                    model::model_header().NPNT);
        std::printf("reading input data   %8.3f s\n", reading);
        std::printf("creating point file  %8.3f s\n", creating);
        std::printf("sorting point file   %8.3f s\n", sorting);
        std::printf("total                %8.3f s\n", reading + creating + sorting);
        suite::STOP("", 0);
    });
    // fputs prints the text as it stands, where printf would interpret a percent sign in it.
    if (!screen.empty()) std::fputs(screen.c_str(), stdout);
    // Leaves the work directory before `work` is destroyed at the end of main.
    fs::current_path(fs::temp_directory_path());
    return status;
}
