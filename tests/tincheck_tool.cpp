// tincheck end to end: each rule broken on purpose in a small model file and reported by name with
// the triangle or point that breaks it, a truncated copy reported by the counts rule, a model
// built by terrain (clockwise triangles from its break lines included) found sound, and the
// tool's conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/mesh_check.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "tin/geometry.hpp"
#include "tin/tin_model.hpp"

namespace {

using model_check::Mesh;
using testing_support::run_tool;

// A diamond about point 1: triangles (1 2 3) (1 3 4) (1 4 5) (1 5 2), counter-clockwise.
//          3 (0,10)
//   4 (-10,0)  1  2 (10,0)
//          5 (0,-10)
// Neighbours: T1 = 4 0 2, T2 = 1 0 3, T3 = 2 0 4, T4 = 3 0 1. The outer edge runs clockwise
// 2 -> 5 -> 4 -> 3 -> 2 and starts at 2.
Mesh diamond() {
    return model_check::make_mesh({{0, 0, 0}, {10, 0, 1}, {0, 10, 2}, {-10, 0, 3}, {0, -10, 4}},
                                  {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 2}});
}

// A fan about point 1 that turns one and a quarter times round without closing: outer edge
// 1 -> 6 -> 5 -> 4 -> 3 -> 2 -> 1, where 1-6 crosses 3-2 at (5, 5).
Mesh overlapping_fan() {
    return model_check::make_mesh({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {20, 20, 0}},
                                  {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}});
}

// The number of faults the report's rule table gives for `rule`, or -1 when the row is missing.
int faults_listed(const std::string& report, const std::string& rule) {
    for (const std::string& line : testing_support::split_lines(report)) {
        int n = 0;
        char name[40] = {};
        if (std::sscanf(line.c_str(), "%39s %d", name, &n) == 2 && rule == name) return n;
    }
    return -1;
}

class Tincheck : public ::testing::Test {
protected:
    void write(const Mesh& mesh) { model_check::write_model(dir.path(), "SQ", 500, 700, 10, mesh); }
    void cut(const char* file, std::size_t bytes) {
        auto b = testing_support::read_bytes(dir / file);
        b.resize(b.size() - bytes);
        testing_support::write_bytes(dir / file, b);
    }
    testing_support::TempDir dir;
};

TEST_F(Tincheck, EachBrokenRuleIsReportedByNameWithItsTriangleOrPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* rule;
        std::function<void(Mesh&)> damage;  // to the mesh before it is written
        std::function<void()> after;        // to the files after
        std::vector<std::string> lines;     // in the report, each whole
    };
    const Case cases[] = {
        {"counts", nullptr, [&] { cut("SQ.TRI", 12); },  // a copy cut short by one triangle
         {"counts: the header's NTRI is 4, the triangle file holds 3 records"}},
        {"counts", nullptr, [&] { cut("SQ.PNT", 5); },  // and inside a record
         {"counts: the header's NPNT is 5, the point file holds 4 records",
          "counts: SQ.PNT ends 11 bytes into a record of 16, after 4 whole records"}},
        {"counts", [](Mesh& m) { m.points.push_back({1, 1, 1, 1, 0}); }, [&] {
             // The header written for five points, the file holding six.
             auto hed = testing_support::read_bytes(dir / "SQ.HED");
             hed[88 + 4 + 24] = 5;
             testing_support::write_bytes(dir / "SQ.HED", hed);
         },
         {"counts: the header's NPNT is 5, the point file holds 6 records"}},
        // A copy padded (sparsely) to 2^24 records of 16 bytes: they are counted, not held.
        {"counts", nullptr, [&] { std::filesystem::resize_file(dir / "SQ.PNT", 16u << 24); },
         {"counts: the header's NPNT is 5, the point file holds 16777216 records"}},
        {"coordinates", [&](Mesh& m) { m.points[2].Y = nan; }, nullptr,
         {"coordinates: point 3 has a coordinate that is not a finite number"}},
        {"vertices", [](Mesh& m) { m.triangles[1].V3 = 9; }, nullptr,
         {"vertices: triangle 2 has vertex 9, not a point number from 1 to 5"}},
        {"neighbours", [](Mesh& m) { m.triangles[0].N2 = 1; }, nullptr,
         {"neighbours: triangle 1 has neighbour 1"}},
        {"point-links", [](Mesh& m) { m.points[3].PTRI = 1; }, nullptr,
         {"point-links: point 4 has PTRI 1, not a triangle having it as a vertex"}},
        // A fifth triangle over the first: edges 1-2 and 1-3 get three triangles each.
        {"edge-use", [](Mesh& m) { m.triangles.push_back({1, 3, 2, 0, 0, 0}); }, nullptr,
         {"edge-use: edge 1-2 belongs to 3 triangles: 1 4 5", "edge-use: edge 1-3 belongs to 3 triangles: 1 2 5"}},
        {"mutual", [](Mesh& m) { m.triangles[0].N3 = 0; }, nullptr,
         {"mutual: triangle 1 has neighbour 0 across edge 3-1, which triangle 2 has"}},
        {"outer-chain", [](Mesh& m) { m.points[2].PNEXT = 0; }, nullptr,
         {"outer-chain: the chain breaks off at point 3 (PNEXT 0)",
          "outer-chain: edge 2-3 of triangle 1 has no neighbour but is not on the chain"}},
        {"outer-simple", [](Mesh& m) { m = overlapping_fan(); }, nullptr,
         {"outer-simple: outer edge 1-6 meets outer edge 3-2", "outer-simple: outer edge 6-5 meets outer edge 3-2",
          "outer-simple: outer edge 6-5 meets outer edge 2-1"}},
        // Point 1 moved onto edge 2-3.
        {"area", [](Mesh& m) { m.points[0].X = 5; m.points[0].Y = 5; }, nullptr,
         {"area: triangle 1 (1 2 3) has no area"}},
        // Point 1 moved outside, to (12, 1): triangle 2 turns over onto 1, and 3 onto 4.
        {"fold", [](Mesh& m) { m.points[0].X = 12; m.points[0].Y = 1; }, nullptr,
         {"fold: triangles 1 and 2 lie on the same side of edge 1-3",
          "fold: triangles 3 and 4 lie on the same side of edge 1-5"}},
    };
    for (const Case& c : cases) {
        Mesh m = diamond();
        if (c.damage) c.damage(m);
        write(m);
        if (c.after) c.after();
        const auto r = run_tool("tincheck", dir.path(), {"SQ"});
        EXPECT_EQ(r.status, 3) << c.rule << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, "") << c.rule;
        const auto lines = testing_support::split_lines(r.out);
        for (const std::string& want : c.lines) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << "\n" << r.out;
        }
        EXPECT_GE(faults_listed(r.out, c.rule), static_cast<int>(c.lines.size())) << r.out;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("SQ.HED: ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(c.rule), std::string::npos) << lines.back();
    }
}

TEST_F(Tincheck, ASoundModelPassesEveryRule) {
    write(diamond());
    const auto r = run_tool("tincheck", dir.path(), {"SQ.HED"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const auto lines = testing_support::split_lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "SQ.HED: the header counts 5 points and 4 triangles; SQ.PNT holds 5 records, SQ.TRI 4");
    EXPECT_EQ(lines.back(), "SQ.HED: sound, all " + std::to_string(model::mesh_rules().size()) + " rules hold");
    for (const auto& rule : model::mesh_rules()) EXPECT_EQ(faults_listed(r.out, rule.name), 0) << rule.name;
}

TEST_F(Tincheck, AModelBuiltByTerrainIsSound) {
    // A 7 x 7 grid with two break lines across the cells' diagonals: forcing them splits edges,
    // which leaves some triangles listed clockwise.
    std::string cmd = "POINTS";
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 7; ++j) {
            char p[80];
            std::snprintf(p, sizeof p, "%s%d %d %.2f", i + j == 0 ? " " : "\n* ", 1000 + 10 * i, 2000 + 10 * j,
                          50 + 0.4 * i + 0.1 * j * j);
            cmd += p;
        }
    }
    cmd += "\nPATH 1003 2004 50.5 1057 2031 53.5\nPATH 1012 2056 55 1049 2007 52\nBUILD_MODEL\n";
    testing_support::write_file(dir / "grid.cmd", cmd);
    const auto built = testing_support::run_program("terrain", dir.path(), "grid.cmd\nn\nGRID\n");
    ASSERT_EQ(built.status, 0) << built.output;

    const testing_support::ChangeDir in(dir.path());
    const tin::TinModel m = tin::read_model("GRID");
    int clockwise = 0;
    for (const auto& t : m.triangles) clockwise += tin::orientation(m, t) < 0 ? 1 : 0;
    EXPECT_GT(clockwise, 0);

    const auto r = run_tool("tincheck", dir.path(), {"GRID"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("GRID.HED: sound"), std::string::npos) << r.out;
}

TEST_F(Tincheck, RulesHelpVersionAndFaults) {
    const auto rules = run_tool("tincheck", dir.path(), {"--rules"});
    EXPECT_EQ(rules.status, 0);
    const auto lines = testing_support::split_lines(rules.out);
    ASSERT_EQ(lines.size(), model::mesh_rules().size()) << rules.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& rule = model::mesh_rules()[i];
        EXPECT_EQ(lines[i].rfind(rule.name, 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(rule.description), std::string::npos) << lines[i];
    }
    const auto help = run_tool("tincheck", dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: tincheck MODEL\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--rules"), std::string::npos);
    EXPECT_NE(help.out.find(", 2 wrong use, 3 the\nmodel breaks at least one rule.\n"), std::string::npos) << help.out;
    EXPECT_EQ(run_tool("tincheck", dir.path(), {"--version"}).out.rfind("tincheck ", 0), 0u);

    write(diamond());
    struct Case {
        std::vector<std::string> args;
        std::function<void()> damage;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{}, nullptr, 2, "tincheck: give one model\n"},
        {{"SQ", "SQ"}, nullptr, 2, "tincheck: give one model\n"},
        {{"SQ", "--fast"}, nullptr, 2, "tincheck: unknown option --fast\n"},
        {{"SQ", "--rules"}, nullptr, 2, "tincheck: --rules takes no model\n"},
        {{"NONE"}, nullptr, 1, "tincheck: NONE.HED: no such model header\n"},
        {{"SQ"}, [&] { std::filesystem::remove(dir / "SQ.TRI"); }, 1,
         "tincheck: SQ.TRI: cannot open the file that the header SQ.HED names\n"},
        {{"SQ"}, [&] { cut("SQ.HED", 10); }, 1, "tincheck: SQ.HED: the model header is damaged"},
    };
    for (const Case& c : cases) {
        write(diamond());
        if (c.damage) c.damage();
        const auto r = run_tool("tincheck", dir.path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.message << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "") << c.message;
    }
}

}  // namespace
