// Plots a cross-section database of 2,000 sections (or the count given as the first argument)
// with the drawing standards of the byte-identity fixture (ROAD.FMT), at its scales, every station, with the
// murvo program as the user runs it, and reports the time and the size of the plot file. Each
// section has 40 existing-ground points, a cambered road, a ditch each side and, on every other
// section, cut slopes. Exits non-zero when the run fails or a section is not plotted.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "support/murvo_database_writer.hpp"

namespace {

std::vector<murvo_fixtures::DatabaseSection> sections(int count) {
    bench::Lcg r(6);
    std::vector<murvo_fixtures::DatabaseSection> all;
    for (int i = 0; i < count; ++i) {
        murvo_fixtures::DatabaseSection d;
        d.station = 20.0f * static_cast<float>(i);
        for (int p = 0; p < 40; ++p) {
            d.existing_offset.push_back(-30.0f + 1.5f * static_cast<float>(p));
            d.existing_elevation.push_back(100.5f + static_cast<float>(r.unit()) - 0.02f * static_cast<float>(p));
        }
        const float road = 99.6f + 0.001f * static_cast<float>(i % 100);
        d.finish_offset = {-4, 0, 4};
        d.finish_elevation = {road - 0.08f, road, road - 0.08f};
        d.left_ditch = {{-2.0f, -1.0f}, {-0.1f, -0.6f}, 2};
        d.right_ditch = {{1.0f, 2.0f}, {-0.6f, -0.1f}, 2};
        if (i % 2 == 0) {
            d.left_cut = {{0.5f}, {6}, 1};
            d.right_cut = {{0.5f}, {6}, 1};
        }
        d.left_cut_tie = 2;
        d.right_cut_tie = 2;
        all.push_back(d);
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (count < 1 || count > 32000) {
        std::fprintf(stderr, "usage: bench_murvo_plot [SECTIONS]   (1 to 32000)\n");
        return 2;
    }
    const bench::WorkDir dir("bench_murvo_plot");
    fs::copy_file(fs::path(EARTHWORK_SAMPLE_DIR) / "ROAD.FMT", dir.path() / "ROAD.FMT");
    murvo_fixtures::DatabaseHeader header;
    header.first_station = 0;
    header.last_station = 20.0f * static_cast<float>(count - 1);
    murvo_fixtures::write_database(dir.path() / "ROAD.XSD", header, sections(count));
    const bench::ProgramRun run = bench::run_timed(bench::program_path(EARTHWORK_BIN_DIR, "murvo"), dir.path(),
                                                   "ROAD.FMT\nROAD.XSD\n2\n1\n18\nn\ny\ny\n0\n0\nroad.plt\nn\n");
    int plotted = 0;
    for (std::size_t at = 0; (at = run.output.find("--- Plotting station ---", at)) != std::string::npos; ++at) ++plotted;
    const auto size = fs::exists(dir.path() / "road.plt") ? fs::file_size(dir.path() / "road.plt") : 0;
    std::printf("murvo plot of %d sections: %.3f s, %d plotted, plot file %ju bytes\n", count, run.seconds, plotted,
                static_cast<uintmax_t>(size));
    if (!bench::completed(run) || plotted != count) {
        std::fprintf(stderr, "murvo did not plot every section:\n%s\n",
                     run.output.substr(run.output.size() > 600 ? run.output.size() - 600 : 0).c_str());
        return 1;
    }
    return 0;
}
