// terrain against a Delaunay library on the same points: for 1,000 to 16,000 points sampled
// from the Jacksboro elevation grid and scattered over 5 km by 5 km, the time of a whole
// terrain run (the program as the user runs it: the command file read, the model files
// written) beside the time of CGAL's Delaunay_triangulation_2 reading the same command file,
// triangulating and writing its points and triangles, and the ratio of the two. The grid rows
// are run once more with break lines and contours for terrain (the library still makes its
// plain triangulation of the survey points); there 3 % fewer survey points are taken, since
// forcing the lines adds about that many, so that the model holds about as many points as the
// others (and stays within its limit of 32,767 triangles at 16,000). Each time is the best of
// three runs.
//
//     bench_delaunay_yardstick [COUNT ...]     (default 1000 2000 4000 8000 16000)
//
// Exits non-zero when a terrain run does not end normally.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.hpp"
#include "thinsurvey/survey_input.hpp"

namespace {

namespace fs = std::filesystem;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
using Structure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Structure>;

constexpr int repeats = 3;

struct LibraryRun {
    double seconds = 0;
    std::size_t triangles = 0;
};

// The library's whole run: read the points of the command file, triangulate, and write the
// points (singles about the centre of their box) and the triangles (three vertices and three
// neighbours, -1 on the outer edge) to `model`.
LibraryRun library_run(const fs::path& commands, const fs::path& model) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::pair<Kernel::Point_2, int>> points;
    std::vector<double> z;
    std::ifstream in(commands);
    std::string line;
    std::vector<double> values;
    while (std::getline(in, line)) {
        if (line.rfind("POINTS", 0) != 0 && line.rfind("*", 0) != 0) continue;
        const char* p = line.c_str() + line.find(' ');
        char* end = nullptr;
        for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
            values.push_back(v);
            p = end;
        }
    }
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        points.emplace_back(Kernel::Point_2(values[i], values[i + 1]), static_cast<int>(points.size()));
        z.push_back(values[i + 2]);
        x0 = std::min(x0, values[i]), x1 = std::max(x1, values[i]);
        y0 = std::min(y0, values[i + 1]), y1 = std::max(y1, values[i + 1]);
    }
    Delaunay dt;
    dt.insert(points.begin(), points.end());

    std::ofstream out(model, std::ios::binary);
    const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float xyz[3] = {static_cast<float>(points[i].first.x() - cx),
                              static_cast<float>(points[i].first.y() - cy), static_cast<float>(z[i])};
        out.write(reinterpret_cast<const char*>(xyz), sizeof xyz);
    }
    int number = 0;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) f->info() = number++;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
        int32_t record[6];
        for (int k = 0; k < 3; ++k) {
            record[k] = f->vertex(k)->info();
            const auto n = f->neighbor(k);
            record[3 + k] = dt.is_infinite(n) ? -1 : n->info();
        }
        out.write(reinterpret_cast<const char*>(record), sizeof record);
    }
    out.close();
    return {bench::seconds_since(start), static_cast<std::size_t>(number)};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1000, 2000, 4000, 8000, 16000};

    std::vector<bench::SurveyPoint> grid;
    try {
        thinsurvey::Raster(EARTHWORK_GRID).read([&grid](const thinsurvey::SurveyPoint& p) { grid.push_back({p.x, p.y, p.z}); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_delaunay_yardstick: cannot read the grid %s: %s\n", EARTHWORK_GRID, e.what());
        return 1;
    }
    const bench::WorkDir dir("bench_delaunay_yardstick");
    const std::string terrain = bench::program_path(EARTHWORK_BIN_DIR, "terrain");

    std::printf("%7s  %-12s %10s %10s %8s %9s %9s\n", "points", "source", "terrain s", "library s", "ratio",
                "terrain T", "library T");
    bool all_complete = true;
    struct Source {
        const char* name;
        bool from_grid;
        bool lines;
    };
    for (const Source source : {Source{"grid", true, false}, Source{"scattered", false, false},
                                Source{"grid+lines", true, true}}) {
        for (const int count : counts) {
            const int survey = source.lines ? count - count / 32 : count;
            const auto points = source.from_grid ? bench::grid_sample(grid, survey) : bench::scattered_points(survey, 5000);
            bench::write_command_file(dir.path() / "input.cmd", points, source.lines ? bench::lines_over(points) : "");
            double best_terrain = 1e300, best_library = 1e300;
            std::size_t library_triangles = 0;
            bool complete = true;
            std::string failure;
            for (int r = 0; r < repeats && complete; ++r) {
                for (const char* ext : {"HED", "PNT", "TRI"}) fs::remove(dir.path() / (std::string("SITE.") + ext));
                const bench::ProgramRun run = bench::run_timed(terrain, dir.path(), "input.cmd\nn\nSITE\n");
                complete = bench::completed(run);
                if (!complete) failure = run.output.substr(run.output.size() > 400 ? run.output.size() - 400 : 0);
                best_terrain = std::min(best_terrain, run.seconds);
                const LibraryRun lib = library_run(dir.path() / "input.cmd", dir.path() / "library.bin");
                best_library = std::min(best_library, lib.seconds);
                library_triangles = lib.triangles;
            }
            // A triangle record of the model is six 16-bit numbers.
            const auto terrain_triangles = complete ? (fs::file_size(dir.path() / "SITE.TRI") / 12) : 0;
            std::printf("%7d  %-12s %10.4f %10.4f %8.1f %9ju %9zu%s\n", count, source.name, best_terrain, best_library,
                        best_terrain / best_library, static_cast<uintmax_t>(terrain_triangles), library_triangles,
                        complete ? "" : "  terrain FAILED");
            std::fflush(stdout);
            if (!complete) {
                std::fprintf(stderr, "terrain did not end normally on %d %s points:\n%s\n", count, source.name,
                             failure.c_str());
                all_complete = false;
            }
        }
    }
    return all_complete ? 0 : 1;
}
