// Merges two cross-section files of 10,000 sections each (or the count given as the first
// argument), existing ground and finish ground at the same stations, 30 points a section, in
// TOLM's layout, with the sorvin program as the user runs it, and reports the time. Exits
// non-zero when the run fails or the merged file does not hold every section.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.hpp"

namespace {

constexpr int points_per_section = 30;

// Sections every 4 m from station 0 in TOLM's layout: the label and station and up to three
// pairs on the header line, three pairs on each continuation line.
void write_sections(const std::filesystem::path& path, const char* label, int count, double base) {
    std::ofstream out(path);
    bench::Lcg r(label[0]);
    char field[32];
    for (int s = 0; s < count; ++s) {
        std::string line = label;
        std::snprintf(field, sizeof field, "%10.2f", 4.0 * s);
        line += field;
        for (int p = 0; p < points_per_section; ++p) {
            if (p > 0 && p % 3 == 0) {
                out << line << '\n';
                line = "*" + std::string(17, ' ');
            }
            std::snprintf(field, sizeof field, "%10.2f%10.2f", -60.0 + 4.0 * p + r.unit(), base + 3 * r.unit());
            line += field;
        }
        out << line << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (count < 1) {
        std::fprintf(stderr, "usage: bench_sorvin_merge [SECTIONS]\n");
        return 2;
    }
    const bench::WorkDir dir("bench_sorvin_merge");
    write_sections(dir.path() / "exist.xs", "EXIST   ", count, 100);
    write_sections(dir.path() / "finish.xs", "FINISH  ", count, 98);
    const bench::ProgramRun run = bench::run_timed(bench::program_path(EARTHWORK_BIN_DIR, "sorvin"), dir.path(),
                                                   "exist.xs\nfinish.xs\nmerged.xs\n");
    int sections = 0;
    std::ifstream merged(dir.path() / "merged.xs");
    for (std::string line; std::getline(merged, line);) sections += line.rfind(" *", 0) != 0;
    std::printf("sorvin merge of 2 x %d sections of %d points: %.3f s, %d sections written\n", count,
                points_per_section, run.seconds, sections);
    if (!bench::completed(run) || sections != 2 * count) {
        std::fprintf(stderr, "sorvin did not merge every section:\n%s\n", run.output.c_str());
        return 1;
    }
    return 0;
}
