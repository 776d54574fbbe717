// A whole terrain run on a realistic site: a few hundred scattered points, two paths, a closed
// contour and a boundary. The model must be consistent, every path and contour segment must
// have become a chain of mesh edges along it, and no scratch file may remain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

namespace {

// Holds site coordinates in Site, but coordinates relative to the model origin in the edge walk.
// The two must not be mixed in one distance.
struct Pt {
    double x, y;
};

// Measures to the segment, not to the endless line through it: t is the foot of p, 0 at a and 1 at
// b, held within that range. For p (5, 3), a (0, 0), b (4, 0), t is 20/16, cut to 1, so the
// distance is taken to b. A segment of no length gives the distance to a.
double segment_distance(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Two-number formats may leave out c, since printf ignores surplus arguments. The format may only
// use conversions for double.
std::string fmt(const char* format, double a, double b, double c = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// Rounds to one decimal as the card shows it.
double one_decimal(double v) { return std::stod(fmt("%.1f", v, 0)); }

struct Site {
    std::string commands;
    std::vector<std::vector<Pt>> lines;  // paths, then the contour (closed)
};

// The path coordinates appear twice, here and in the PATH cards below, and must be changed
// together, because the test looks the points up in the model by these values.
Site make_site() {
    Site site;
    const std::vector<Pt> path1 = {{1050, 2050}, {1200, 2100}, {1350, 2080}, {1450, 2200}};
    const std::vector<Pt> path2 = {{1100, 2400}, {1300, 2300}};
    std::vector<Pt> contour;
    for (int k = 0; k < 12; ++k) {
        const double a = 2 * M_PI * k / 12;
        // Corners lie 30 degrees apart on a circle of radius 80; k = 1 gives (1319.3, 2290.0).
        // Without rounding, x would be 1319.28, too far from the card's value for the 0.01
        // tolerance of find_point.
        contour.push_back({one_decimal(1250 + 80 * std::cos(a)), one_decimal(2250 + 80 * std::sin(a))});
    }
    // Repeating the first corner makes the closing side a segment like the others. The cards leave
    // the repeat out and end with CLOSE.
    contour.push_back(contour.front());
    site.lines = {path1, path2, contour};

    // Scattered points on a tilted plane, none within 3 of a line (so none is dropped as a
    // near-duplicate of a line point and none is snapped).
    unsigned long long seed = 12345;
    // A fixed start value and plain integer arithmetic give the same points on every call. The
    // seed stays below 2^31, so the product fits in 64 bits, and the result is at least 0 and
    // below 1.
    const auto rnd = [&] {
        seed = (seed * 1103515245 + 12345) % 2147483648ULL;
        return double(seed) / 2147483648.0;
    };
    std::string& c = site.commands;
    std::vector<std::string> triples;
    // The count must stay a multiple of three, because the loop that writes the POINTS cards reads
    // three entries at a time.
    while (triples.size() < 300) {
        // Braces fix the order of evaluation, so x always takes the first draw and y the second.
        const Pt p{one_decimal(1000 + rnd() * 500), one_decimal(2000 + rnd() * 500)};
        const double z = 100 + 0.05 * (p.x - 1000) + 0.03 * (p.y - 2000) + rnd() * 2;
        bool near = false;
        for (const auto& line : site.lines) {
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                if (segment_distance(p, line[i], line[i + 1]) < 3) near = true;
            }
        }
        if (!near) triples.push_back(fmt("%.1f %.1f %.1f", p.x, p.y, z));
    }
    for (std::size_t i = 0; i < triples.size(); i += 3) {
        c += "POINTS " + triples[i] + " " + triples[i + 1] + " " + triples[i + 2] + "\n";
    }
    // The card starting with * continues the path, which keeps its four points one line.
    c += "PATH 1050 2050 110 1200 2100 115\n* 1350 2080 118 1450 2200 120\n";
    c += "PATH 1100 2400 112 1300 2300 116\n";
    // The elevation is given once, after the first corner; the other corners carry only x and y.
    c += "CONTOUR " + fmt("%.1f %.1f", contour[0].x, contour[0].y) + " 113.5";
    for (int k = 1; k < 4; ++k) c += " " + fmt("%.1f %.1f", contour[k].x, contour[k].y);
    for (int k = 4; k < 12; ++k) {
        // Corners 4 and 8 start continuation cards, so each card holds four corners and stays
        // within 80 columns.
        c += (k % 4 == 0 ? "\n*" : "") + std::string(" ") + fmt("%.1f %.1f", contour[k].x, contour[k].y);
    }
    c += "\nCLOSE\n";
    // The boundary runs 10 outside the square that the scattered points are drawn from.
    c += "DEFINE_BOUNDARY 990 1990\nINVERSE 1510 1990\nINVERSE 1510 2510\nINVERSE 990 2510\nCLOSE\n";
    c += "BUILD_MODEL\n";
    return site;
}

testing_support::RunResult run_terrain(const testing_support::TempDir& dir, const Site& site) {
    testing_support::write_file(dir / "site.cmd", site.commands);
    return testing_support::run_program("terrain", dir.path(), "site.cmd\nn\nSITE\n");
}

}  // namespace

TEST(ForceSite, EveryLineSegmentBecomesAChainOfEdges) {
    const Site site = make_site();
    for (const auto& line : testing_support::split_lines(site.commands)) {
        ASSERT_LE(line.size(), 80u) << line;
    }
    testing_support::TempDir dir;
    const auto result = run_terrain(dir, site);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("-----Triangles reorganized"), std::string::npos);
    EXPECT_NE(result.output.find("-----Points added"), std::string::npos);
    // Also rules out the warning about points moved onto a line, which carries this text.
    EXPECT_EQ(result.output.find("**REPORTED BY**"), std::string::npos) << result.output;

    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
    const auto model = model_check::read_model(dir.path(), "SITE");
    const auto& points = model.mesh.points;
    // Each triangle side is entered in both directions, so the walk can follow an edge either way.
    std::map<int, std::set<int>> adjacent;
    for (const auto& t : model.mesh.triangles) {
        const int v[] = {t.V1, t.V2, t.V3};
        for (int k = 0; k < 3; ++k) {
            adjacent[v[k]].insert(v[(k + 1) % 3]);
            adjacent[v[(k + 1) % 3]].insert(v[k]);
        }
    }
    const auto model_xy = [&](int n) {
        return Pt{points[std::size_t(n - 1)].X, points[std::size_t(n - 1)].Y};
    };
    // Subtracts the model origin before comparing. Point numbers start at 1, which leaves 0 to
    // mean not found.
    const auto find_point = [&](Pt absolute) {
        for (std::size_t n = 0; n < points.size(); ++n) {
            if (std::fabs(points[n].X - (absolute.x - model.x0)) < 0.01 &&
                std::fabs(points[n].Y - (absolute.y - model.y0)) < 0.01) {
                return int(n) + 1;
            }
        }
        return 0;
    };

    int segments = 0;
    for (const auto& line : site.lines) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const int a = find_point(line[i]);
            const int b = find_point(line[i + 1]);
            ASSERT_TRUE(a > 0 && b > 0) << line[i].x << " " << line[i].y;
            const Pt pa = model_xy(a), pb = model_xy(b);
            // Walk mesh edges from a to b through vertices on the segment (or snapped onto it).
            std::set<int> seen{a};
            std::queue<int> todo;
            todo.push(a);
            bool reached = false;
            while (!todo.empty() && !reached) {
                const int p = todo.front();
                todo.pop();
                for (int q : adjacent[p]) {
                    // Scattered points keep at least 3 away from every line, so this limit shuts
                    // them out and the walk can only use vertices that belong to the line or were
                    // added along it.
                    if (seen.count(q) || segment_distance(model_xy(q), pa, pb) > 1.5) continue;
                    if (q == b) reached = true;
                    seen.insert(q);
                    todo.push(q);
                }
            }
            EXPECT_TRUE(reached) << "segment " << line[i].x << "," << line[i].y << " - "
                                 << line[i + 1].x << "," << line[i + 1].y;
            ++segments;
        }
    }
    // Guards against a loop that checked too little: three segments and one from the paths, twelve
    // from the closed contour.
    EXPECT_EQ(segments, 3 + 1 + 12);

    // Only the model remains.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"site.cmd", "SITE.HED", "SITE.PNT", "SITE.TRI"}));
}

// Each run needs its own directory, since a second run in the first one would find SITE.HED and
// get the overwrite menu.
TEST(ForceSite, TwoRunsGiveIdenticalModels) {
    const Site site = make_site();
    testing_support::TempDir first, second;
    ASSERT_EQ(run_terrain(first, site).status, 0);
    ASSERT_EQ(run_terrain(second, site).status, 0);
    for (const char* name : {"SITE.HED", "SITE.PNT", "SITE.TRI"}) {
        EXPECT_EQ(testing_support::read_bytes(first / name), testing_support::read_bytes(second / name))
            << name;
    }
}
