// quantities on 10,000 stations (or the count given as the first argument), run as the user
// runs it, and timed: from a cross-section database with a template of ditches and side slopes,
// by the prismoidal formula with the curvature correction, the free haul, the CSV and a chart;
// and from an EXIST and a FINISH section file in tolm's layout. The stations lie every 10 m on
// an alignment of straights and curves; the ground rolls across the road so that cut and fill
// take turns. Exits non-zero when a run fails or a station is missing from the CSV.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "plotdata/database_layout.hpp"

namespace {

constexpr int ground_points = 40;
constexpr double interval = 10;

// The ground across the road at station s: 40 points over 120 m, rolling along the road.
void ground_at(double s, std::vector<double>& x, std::vector<double>& y, bench::Lcg& r) {
    x.clear();
    y.clear();
    const double level = 100 + 6 * std::sin(s / 700) + 3 * std::sin(s / 130);
    for (int p = 0; p < ground_points; ++p) {
        x.push_back(-60 + 120.0 * p / (ground_points - 1));
        y.push_back(level + 0.04 * x.back() + 0.3 * r.unit());
    }
}

// The road: 16 m wide, crowned, at 100.
const std::vector<std::pair<double, double>> road = {{-8, 99.84}, {-4, 99.92}, {0, 100}, {4, 99.92}, {8, 99.84}};

void write_database(const std::filesystem::path& path, int count) {
    std::ofstream out(path, std::ios::binary);
    auto put = [&](const std::vector<uint8_t>& b) { out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size())); };
    plotdata::DatabaseHeader h;
    h.first_station = 0;
    h.last_station = static_cast<float>(interval * (count - 1));
    h.last_record = static_cast<int16_t>(plotdata::FIRST_SECTION_RECORD - 1 + count);
    put(plotdata::encode_header(h));
    put(std::vector<uint8_t>(plotdata::DATABASE_RECORD_LENGTH, 0));
    bench::Lcg r(7);
    std::vector<double> x, y;
    for (int i = 0; i < count; ++i) {
        plotdata::SectionRecord s;
        s.station = static_cast<float>(interval * i);
        s.has_existing = s.has_finish = true;
        ground_at(s.station, x, y, r);
        s.existing_count = ground_points;
        for (int p = 0; p < ground_points; ++p) {
            s.existing_offset[p] = static_cast<float>(x[p]);
            s.existing_elevation[p] = static_cast<float>(y[p]);
        }
        s.finish_count = static_cast<int16_t>(road.size());
        for (std::size_t p = 0; p < road.size(); ++p) {
            s.finish_offset[p] = static_cast<float>(road[p].first);
            s.finish_elevation[p] = static_cast<float>(road[p].second);
        }
        s.left_ditch.count = s.right_ditch.count = 2;
        s.left_ditch.offset = {-2.5f, -1.5f};
        s.left_ditch.elevation = {-1, -1};
        s.right_ditch.offset = {1.5f, 2.5f};
        s.right_ditch.elevation = {-1, -1};
        for (plotdata::SlopeTable* t : {&s.left_cut, &s.right_cut, &s.left_fill, &s.right_fill}) {
            t->rows = 1;
            t->width[0] = 40;
            t->ratio[0] = t == &s.left_cut || t == &s.right_cut ? 0.5f : -0.5f;
        }
        s.left_cut_tie = s.right_cut_tie = s.left_fill_tie = s.right_fill_tie = 1;
        put(plotdata::encode_section(s));
    }
}

// The same stations as section files in tolm's layout.
void write_section_files(const std::filesystem::path& dir, int count) {
    std::ofstream exist(dir / "exist.xs"), finish(dir / "finish.xs");
    bench::Lcg r(7);
    std::vector<double> x, y;
    char field[32];
    auto write = [&](std::ofstream& out, const char* label, double s, const std::vector<double>& ox,
                     const std::vector<double>& oy) {
        std::snprintf(field, sizeof field, "%-8s%10.2f", label, s);
        std::string line = field;
        for (std::size_t p = 0; p < ox.size(); ++p) {
            if (p > 0 && p % 3 == 0) {
                out << line << '\n';
                line = "*" + std::string(17, ' ');
            }
            std::snprintf(field, sizeof field, "%10.2f%10.2f", ox[p], oy[p]);
            line += field;
        }
        out << line << '\n';
    };
    std::vector<double> rx, ry;
    for (const auto& [ox, oy] : road) {
        rx.push_back(ox);
        ry.push_back(oy);
    }
    for (int i = 0; i < count; ++i) {
        const double s = interval * i;
        ground_at(static_cast<float>(s), x, y, r);
        write(exist, "EXIST", s, x, y);
        write(finish, "FINISH", s, rx, ry);
    }
}

// Straights and curves of 1 to 2 km, far enough for every station.
void write_alignment(const std::filesystem::path& path, int count) {
    std::ofstream out(path);
    out << "REFERENCE 0 500000 4000000\nINTERVAL 10\nEXTENT 60 60\nFINISH\n";
    double length = 0;
    for (int k = 0; length < interval * count + 1000; ++k) {
        out << "NE 1000 " << 30 + (k % 2) * 20 << "\n" << (k % 2 ? "LEFT" : "RIGHT") << " CURVE 1200 20\n";
        length += 1000 + 1200 * 20 * M_PI / 180;
    }
    out << "END\n";
}

int rows(const std::filesystem::path& csv) {
    std::ifstream in(csv);
    int n = -1;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (count < 2 || count > plotdata::MAX_SECTIONS) {
        std::fprintf(stderr, "usage: bench_quantities_sections [STATIONS, 2 to %d]\n", plotdata::MAX_SECTIONS);
        return 2;
    }
    const bench::WorkDir dir("bench_quantities_sections");
    write_database(dir.path() / "road.xsd", count);
    write_section_files(dir.path(), count);
    write_alignment(dir.path() / "road.tlm", count);
    const std::string tool = bench::program_path(EARTHWORK_BIN_DIR, "quantities");
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"database, end area", {"road.xsd", "--csv", "q.csv", "-o", "q.txt"}},
        {"database, prismoidal, curvature, free haul, chart",
         {"road.xsd", "--method", "prismoidal", "--alignment", "road.tlm", "--free-haul", "300", "--csv", "q.csv",
          "--chart", "q.png", "-o", "q.txt"}},
        {"section files, end area", {"exist.xs", "finish.xs", "--csv", "q.csv", "-o", "q.txt"}},
        {"section files, prismoidal, curvature, free haul",
         {"exist.xs", "finish.xs", "--method", "prismoidal", "--alignment", "road.tlm", "--free-haul", "300", "--csv",
          "q.csv", "-o", "q.txt"}},
    };
    int failed = 0;
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / "q.csv");
        const bench::ProgramRun run = bench::run_timed(tool, dir.path(), "", c.args);
        const int stations = rows(dir.path() / "q.csv");
        std::printf("quantities, %d stations, %s: %.3f s\n", count, c.what, run.seconds);
        if (run.status != 0 || stations != count) {
            std::fprintf(stderr, "the run failed (status %d, %d stations):\n%s\n", run.status, stations, run.output.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
