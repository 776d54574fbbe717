// quantities between two models of 16,000 scattered points each (or the count given as the
// first argument) over the same 5 km square, built first by terrain: the volume between them
// over the whole area, and inside a boundary of 400 vertices, run as the user runs it and
// timed. Exits non-zero when a run fails.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"

namespace {

bool build(const std::filesystem::path& dir, const std::string& commands, const std::string& model) {
    const bench::ProgramRun run =
        bench::run_timed(bench::program_path(EARTHWORK_BIN_DIR, "terrain"), dir, commands + "\nn\n" + model + "\n");
    std::printf("terrain %s: %.3f s\n", model.c_str(), run.seconds);
    if (!bench::completed(run)) std::fprintf(stderr, "terrain %s failed:\n%s\n", model.c_str(), run.output.c_str());
    return bench::completed(run);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 16000;
    if (count < 10 || count > 16000) {
        std::fprintf(stderr, "usage: bench_quantities_surfaces [POINTS, 10 to 16000]\n");
        return 2;
    }
    const bench::WorkDir dir("bench_quantities_surfaces");
    // The ground, and a design surface over other points: a plane through its middle that cuts
    // it in some places and fills it in others.
    bench::write_scattered_points(dir.path() / "ground.cmd", count);
    std::vector<bench::SurveyPoint> design = bench::scattered_points(count, 5000);
    for (bench::SurveyPoint& p : design) p.z = 150 + 0.004 * (p.y - 4000000) - 0.002 * (p.x - 500000);
    bench::write_command_file(dir.path() / "design.cmd", design);
    if (!build(dir.path(), "ground.cmd", "GROUND") || !build(dir.path(), "design.cmd", "DESIGN")) return 1;
    {
        std::ofstream b(dir.path() / "boundary.txt");
        b << std::fixed << std::setprecision(3);
        for (int k = 0; k < 400; ++k) {
            const double a = 2 * M_PI * k / 400, r = 2000 + 300 * std::sin(7 * a);
            b << 502500 + r * std::cos(a) << ' ' << 4002500 + r * std::sin(a) << '\n';
        }
    }
    const std::string tool = bench::program_path(EARTHWORK_BIN_DIR, "quantities");
    int failed = 0;
    for (const auto& args : {std::vector<std::string>{"--surfaces", "GROUND", "DESIGN"},
                             std::vector<std::string>{"--surfaces", "GROUND", "DESIGN", "--boundary", "boundary.txt"}}) {
        const bench::ProgramRun run = bench::run_timed(tool, dir.path(), "", args);
        std::printf("quantities %s %s %s%s: %.3f s\n", args[0].c_str(), args[1].c_str(), args[2].c_str(),
                    args.size() > 3 ? " inside 400 vertices" : "", run.seconds);
        const std::size_t at = run.output.find("   volume");
        if (run.status != 0 || at == std::string::npos) {
            std::fprintf(stderr, "the run failed (status %d):\n%s\n", run.status, run.output.c_str());
            ++failed;
            continue;
        }
        std::printf("%s", run.output.substr(run.output.find(" SURFACES")).c_str());
    }
    return failed ? 1 : 0;
}
