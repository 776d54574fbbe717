// quantities on sections worked by hand, run as the user runs it: a rectangle and a trapezoid
// from section files, two trapezoids from a database completed by their template (end area and
// prismoidal), an eccentric cut on left and right curves, a mass haul with two balance
// stations, and stations left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"
#include "support/murvo_database_writer.hpp"
#include "support/test_support.hpp"
#include "support/tool_runner.hpp"

using testing_support::read_file;
using testing_support::split_lines;
using testing_support::TempDir;
using testing_support::write_file;
using testing_support::run_tool;

namespace {

using Points = std::vector<std::pair<double, double>>;

// A section in tolm's layout: the label and station, then three pairs a line.
std::string section(const std::string& label, double station, const Points& points) {
    std::string text;
    char field[64];
    std::snprintf(field, sizeof field, "%-8s%10.2f", label.c_str(), station);
    text += field;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && i % 3 == 0) text += "\n*" + std::string(17, ' ');
        std::snprintf(field, sizeof field, "%10.2f%10.2f", points[i].first, points[i].second);
        text += field;
    }
    return text + "\n";
}

// The ground flat at 10 from -20 to 20.
const Points ground = {{-20, 10}, {20, 10}};

// A box 10 wide on the centreline: cut `depth` deep, or fill when negative.
Points box(double depth) { return {{-20, 10}, {-5, 10}, {-5, 10 - depth}, {5, 10 - depth}, {5, 10}, {20, 10}}; }

// The station table of a CSV: one map a row, column name to field.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string& text) {
    const std::vector<std::string> lines = split_lines(text);
    auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream in(line);
        std::string f;
        while (std::getline(in, f, ',')) out.push_back(f);
        if (!line.empty() && line.back() == ',') out.push_back("");
        return out;
    };
    const std::vector<std::string> names = fields(lines.at(0));
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = fields(lines[i]);
        EXPECT_EQ(f.size(), names.size()) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t k = 0; k < names.size() && k < f.size(); ++k) row[names[k]] = f[k];
        rows.push_back(row);
    }
    return rows;
}

double number(const std::map<std::string, std::string>& row, const std::string& name) {
    const auto it = row.find(name);
    EXPECT_TRUE(it != row.end() && !it->second.empty()) << name;
    return it == row.end() || it->second.empty() ? NAN : std::stod(it->second);
}

struct Result {
    tool_runner::ToolRun tool;
    std::vector<std::map<std::string, std::string>> rows;
};

Result quantities(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--csv", "q.csv"});
    Result r;
    r.tool = run_tool("quantities", dir.path(), args);
    if (r.tool.status == 0) r.rows = csv_rows(read_file(dir / "q.csv"));
    return r;
}

// A database of sections on ground flat at each station's level from -reach to reach, each
// with a road bottom from -5 to 5 at 8 and side slopes of 1 to 1, 40 wide, to the ground.
void write_trapezoid_database(const std::filesystem::path& path, const std::vector<std::pair<float, float>>& stations,
                              float reach = 50) {
    murvo_fixtures::DatabaseHeader h;
    h.first_station = stations.front().first;
    h.last_station = stations.back().first;
    std::vector<murvo_fixtures::DatabaseSection> sections;
    for (const auto& [station, level] : stations) {
        murvo_fixtures::DatabaseSection s;
        s.station = station;
        s.existing_offset = {-reach, reach};
        s.existing_elevation = {level, level};
        s.finish_offset = {-5, 5};
        s.finish_elevation = {8, 8};
        for (plotdata::SlopeTable* t : {&s.left_cut, &s.right_cut, &s.left_fill, &s.right_fill}) {
            t->rows = 1;
            t->width[0] = 40;
            t->ratio[0] = t == &s.left_cut || t == &s.right_cut ? 1 : -1;
        }
        sections.push_back(s);
    }
    murvo_fixtures::write_database(path, h, sections);
}

}  // namespace

TEST(QuantitiesSections, ARectangleAndATrapezoidFromSectionFiles) {
    TempDir dir;
    // At 0 a box cut 2 deep and 10 wide (20); at 100 a trapezoid 2 deep, 10 wide at the bottom
    // and 14 at the top (24). Average end area: 100 x (20 + 24) / 2 = 2200. The middle section,
    // halfway between the lines: 2 deep over the bottom and the trapezoid's sides at half their
    // depth, 22; the prismoidal formula gives 100 / 6 x (20 + 4 x 22 + 24) = 2200 as well.
    write_file(dir / "exist.xs", section("EXIST", 0, ground) + section("EXIST", 100, ground));
    write_file(dir / "finish.xs", section("FINISH", 0, {{-5, 10}, {-5, 8}, {5, 8}, {5, 10}}) +
                                      section("FINISH", 100, {{-7, 10}, {-5, 8}, {5, 8}, {7, 10}}));
    for (const char* method : {"end-area", "prismoidal"}) {
        const Result r = quantities(dir, {"exist.xs", "finish.xs", "--method", method});
        ASSERT_EQ(r.tool.status, 0) << r.tool.err;
        ASSERT_EQ(r.rows.size(), 2u);
        EXPECT_EQ(number(r.rows[0], "cut_area"), 20);
        EXPECT_EQ(number(r.rows[0], "cut_width"), 10);
        EXPECT_EQ(number(r.rows[0], "centre_depth"), -2);
        EXPECT_EQ(number(r.rows[1], "cut_area"), 24);
        EXPECT_EQ(number(r.rows[1], "cut_width"), 14);
        EXPECT_EQ(number(r.rows[1], "fill_area"), 0);
        EXPECT_EQ(number(r.rows[1], "cut_end_area"), 2200);
        EXPECT_EQ(number(r.rows[1], "cut_prismoidal"), 0);
        EXPECT_EQ(number(r.rows[1], "cut_volume"), 2200);
        EXPECT_EQ(number(r.rows[1], "mass_ordinate"), 2200);
    }
}

TEST(QuantitiesSections, TwoTrapezoidsFromADatabaseCompletedByTheirTemplate) {
    TempDir dir;
    // The ground at 10, then at 12: cuts 2 and 4 deep, slopes 1:1 to the ground: 10 x 2 + 2 x 2
    // = 24 (top width 14) and 10 x 4 + 4 x 4 = 56 (top 18). End area: 50 x (24 + 56) = 4000.
    // Middle: the ground at 11 and the same bottom, completed by the same template: 3 deep,
    // 30 + 9 = 39; prismoidal 100 / 6 x (24 + 156 + 56) = 3933.333, a correction of -66.667,
    // which is the volume of the solid whose depth grows evenly, 10 d + d x d integrated.
    write_trapezoid_database(dir / "road.xsd", {{0, 10}, {100, 12}});
    const Result end_area = quantities(dir, {"road.xsd"});
    ASSERT_EQ(end_area.tool.status, 0) << end_area.tool.err;
    ASSERT_EQ(end_area.rows.size(), 2u);
    EXPECT_EQ(number(end_area.rows[0], "cut_area"), 24);
    EXPECT_EQ(number(end_area.rows[0], "cut_width"), 14);
    EXPECT_EQ(number(end_area.rows[1], "cut_area"), 56);
    EXPECT_EQ(number(end_area.rows[1], "cut_width"), 18);
    EXPECT_EQ(number(end_area.rows[1], "centre_depth"), -4);
    EXPECT_EQ(number(end_area.rows[1], "cut_volume"), 4000);

    const Result prismoidal = quantities(dir, {"road.xsd", "--method", "prismoidal"});
    ASSERT_EQ(prismoidal.tool.status, 0) << prismoidal.tool.err;
    EXPECT_EQ(number(prismoidal.rows[1], "cut_end_area"), 4000);
    EXPECT_EQ(number(prismoidal.rows[1], "cut_prismoidal"), -66.667);
    EXPECT_EQ(number(prismoidal.rows[1], "cut_volume"), 3933.333);
    // The report gives the correction apart in its totals.
    EXPECT_NE(prismoidal.tool.out.find("\n   prismoidal correction                  -66.7           0.0\n"),
              std::string::npos)
        << prismoidal.tool.out;
    EXPECT_NE(prismoidal.tool.out.find("\n    1+00.00      56.00       0.00      18.00       0.00  C   4.00      3933.3"),
              std::string::npos)
        << prismoidal.tool.out;
}

TEST(QuantitiesSections, AnAssemblyThatFailsIsAWarningNamingTheStation) {
    TempDir dir;
    // The ground from -30 to 30: at 1+00, 30 above the bottom, the slopes' 40 m of width end
    // beyond it. The section is still measured with the line as far as it was built.
    write_trapezoid_database(dir / "road.xsd", {{0, 10}, {100, 38}}, 30);
    const Result r = quantities(dir, {"road.xsd"});
    ASSERT_EQ(r.tool.status, 0) << r.tool.err;
    EXPECT_NE(r.tool.err.find("quantities: warning: road.xsd: left side slope beyond the existing ground at station    1+ 0.00\n"),
              std::string::npos)
        << r.tool.err;
    EXPECT_NE(r.tool.err.find("quantities: warning: road.xsd: right side slope beyond the existing ground at station    1+ 0.00\n"),
              std::string::npos);
    EXPECT_EQ(r.tool.err.find("0+ 0.00"), std::string::npos) << r.tool.err;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_GT(number(r.rows[1], "cut_area"), 300);
}

// A section whose station is not a number has no place on the line: the database is refused,
// where the report showed "nan" for the stations it covers.
TEST(QuantitiesSections, AStationThatIsNotANumberIsAFaultOfTheDatabase) {
    TempDir dir;
    for (const auto& stations : {std::vector<std::pair<float, float>>{{std::nanf(""), 10}},
                                 std::vector<std::pair<float, float>>{{0, 10}, {std::nanf(""), 10}}}) {
        write_trapezoid_database(dir / "road.xsd", stations);
        const Result r = quantities(dir, {"road.xsd"});
        EXPECT_EQ(r.tool.status, 1);
        EXPECT_EQ(r.tool.err, "quantities: road.xsd: record " + std::to_string(2 + stations.size()) +
                                  ": the station is not a number\n");
    }
}

TEST(QuantitiesSections, CurvatureCorrectionByTheSideOfTheCurve) {
    TempDir dir;
    // A box cut 1 deep from offset 0 to 10 (area 10, centroid 5 to the right) at 50, 150 and 200;
    // the alignment straight to 100, then a curve of radius 100. Between 50 and 150 half lies on
    // the curve: 10 x 5 / 100 x 50 = 25; between 150 and 200 all of it: 10 x 5 / 100 x 50 = 25.
    // On a left curve the right side is the outside (more volume), on a right curve the inside.
    const Points eccentric = {{-20, 10}, {0, 10}, {0, 9}, {10, 9}, {10, 10}, {20, 10}};
    std::string exist, finish;
    for (double s : {50.0, 150.0, 200.0}) {
        exist += section("EXIST", s, ground);
        finish += section("FINISH", s, eccentric);
    }
    write_file(dir / "exist.xs", exist);
    write_file(dir / "finish.xs", finish);
    const std::string head = "REFERENCE 0 5000 8000\nINTERVAL 50\nEXTENT 20 20\nFINISH\nNE 100 90\n";
    write_file(dir / "left.tlm", head + "LEFT CURVE 100 90\nNE 100 0\nEND\n");
    write_file(dir / "right.tlm", head + "RIGHT CURVE 100 90\nSE 100 0\nEND\n");
    for (const auto& [file, sign] : {std::pair{"left.tlm", 1.0}, std::pair{"right.tlm", -1.0}}) {
        const Result r = quantities(dir, {"exist.xs", "finish.xs", "--alignment", file});
        ASSERT_EQ(r.tool.status, 0) << r.tool.err;
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(number(r.rows[1], "cut_end_area"), 1000);
        EXPECT_NEAR(number(r.rows[1], "cut_curvature"), sign * 25, 0.001) << file;
        EXPECT_NEAR(number(r.rows[2], "cut_curvature"), sign * 25, 0.001) << file;
        EXPECT_NEAR(number(r.rows[2], "cut_volume"), 500 + sign * 25, 0.001) << file;
        EXPECT_NEAR(number(r.rows[2], "cumulative_cut"), 1500 + sign * 50, 0.001) << file;
        EXPECT_NE(r.tool.out.find("corrected on the 1 curve of " + std::string(file)), std::string::npos);
    }
}

TEST(QuantitiesSections, AMassHaulWithTwoBalanceStations) {
    TempDir dir;
    // Boxes 10 wide: cut 1 deep at 0 and 100, fill 2 high at 200 and 300, cut 2 deep at 400 and
    // 500. Volumes 1000 | 500 cut 1000 fill | 2000 fill | 1000 cut 1000 fill | 2000 cut: mass
    // ordinates 0, 1000, 500, -1500, -1500, 500; balance at 225 and 475. With fill times 1.25:
    // 0, 1000, 250, -2250, -2500, -500; one balance, at 210.
    std::string exist, finish, merged;
    const std::vector<std::pair<double, double>> depth = {{0, 1}, {100, 1}, {200, -2}, {300, -2}, {400, 2}, {500, 2}};
    for (const auto& [s, d] : depth) {
        exist += section("EXIST", s, ground);
        finish += section("FINISH", s, box(d));
        merged += section("FINISH", s, box(d)) + section("EXIST", s, ground);
    }
    write_file(dir / "merged.xs", merged);
    write_file(dir / "exist.xs", exist);
    write_file(dir / "finish.xs", finish);
    struct Case {
        std::vector<std::string> args;
        std::vector<double> mass;
        std::string balance, free_haul;
    };
    const Case cases[] = {
        {{"exist.xs", "finish.xs", "--free-haul", "100"}, {0, 1000, 500, -1500, -1500, 500},
         " Balance stations 2+25.00 4+75.00\n",
         " Free haul within 100.00: 333.3 between 0+66.67 and 1+66.67 (a crest: carried forward, chord at ordinate 666.7)\n"},
        {{"exist.xs", "finish.xs", "--free-haul", "200"}, {0, 1000, 500, -1500, -1500, 500},
         " Balance stations 2+25.00 4+75.00\n",
         " Free haul within 200.00: 1000.0 between 2+50.00 and 4+50.00 (a sag: carried back, chord at ordinate -500.0)\n"},
        {{"exist.xs", "finish.xs", "--fill-factor", "1.25"}, {0, 1000, 250, -2250, -2500, -500},
         " Balance stations 2+10.00\n", ""},
    };
    for (const Case& c : cases) {
        const Result r = quantities(dir, c.args);
        ASSERT_EQ(r.tool.status, 0) << r.tool.err;
        ASSERT_EQ(r.rows.size(), c.mass.size());
        for (std::size_t i = 0; i < c.mass.size(); ++i) EXPECT_EQ(number(r.rows[i], "mass_ordinate"), c.mass[i]) << i;
        EXPECT_NE(r.tool.out.find(c.balance), std::string::npos) << r.tool.out;
        EXPECT_NE(r.tool.out.find(c.free_haul), std::string::npos) << r.tool.out;
    }
    // The report's line of a station: areas, widths, the centreline depth, volumes, cumulative
    // volumes and the mass ordinate.
    const Result r = quantities(dir, {"exist.xs", "finish.xs"});
    EXPECT_NE(r.tool.out.find("\n    2+00.00       0.00      20.00       0.00      10.00  F   2.00       500.0      1000.0"
                              "      1500.0      1000.0       500.0\n"),
              std::string::npos)
        << r.tool.out;
    EXPECT_NE(r.tool.out.find("\n   volume                                4500.0        4000.0\n"), std::string::npos);
    EXPECT_NE(r.tool.out.find("\n   net, cut less fill                     500.0\n"), std::string::npos);
    // --from and --to: the stations 1+00 to 3+00 only.
    const Result part = quantities(dir, {"merged.xs", "--from", "1+00", "--to", "300"});
    ASSERT_EQ(part.tool.status, 0) << part.tool.err;
    ASSERT_EQ(part.rows.size(), 3u);
    EXPECT_EQ(number(part.rows[2], "mass_ordinate"), 500 - 1000 - 2000);
}

TEST(QuantitiesSections, StationsLeftOutAreJoinedAcrossOnlyWhenAsked) {
    TempDir dir;
    // Box cuts of 10 at 0, 100 (existing ground only), 200 and 300 (the lines do not overlap).
    write_file(dir / "exist.xs", section("EXIST", 0, ground) + section("EXIST", 100, ground) +
                                     section("EXIST", 200, ground) + section("EXIST", 300, {{-40, 10}, {-30, 10}}));
    write_file(dir / "finish.xs", section("FINISH", 0, box(1)) + section("FINISH", 200, box(1)) +
                                      section("FINISH", 300, box(1)));
    const Result apart = quantities(dir, {"exist.xs", "finish.xs"});
    ASSERT_EQ(apart.tool.status, 0) << apart.tool.err;
    ASSERT_EQ(apart.rows.size(), 4u);
    EXPECT_EQ(apart.rows[1].at("note"), "left out: existing ground only");
    EXPECT_EQ(apart.rows[3].at("note"), "left out: the lines do not overlap");
    EXPECT_EQ(apart.rows[2].at("cut_volume"), "");
    EXPECT_EQ(number(apart.rows[2], "cumulative_cut"), 0);
    EXPECT_NE(apart.tool.err.find("quantities: warning: station 1+00.00: existing ground only: left out of the volumes"),
              std::string::npos)
        << apart.tool.err;
    EXPECT_NE(apart.tool.err.find("quantities: warning: station 3+00.00: the lines do not overlap"), std::string::npos);
    EXPECT_NE(apart.tool.out.find("\n    1+00.00   left out: existing ground only\n"), std::string::npos);

    const Result joined = quantities(dir, {"exist.xs", "finish.xs", "--join"});
    ASSERT_EQ(joined.tool.status, 0) << joined.tool.err;
    EXPECT_EQ(number(joined.rows[2], "cut_volume"), 2000);  // 0 to 200 across the station left out
    EXPECT_NE(joined.tool.err.find("left out, its neighbours joined across it"), std::string::npos);
}
