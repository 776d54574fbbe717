// The demo: the whole job on the sample site, run by tools/demo.sh as make demo runs it, with
// what each stage wrote checked by its counts.
//
// The sample (data/sample/, made by tools/make_sample_site.py): 8 boundary corners and 50 ridge
// crest points in control.pts, 3000 topography points in topo1.pts to topo4.pts; a road of
// 1534.3 m with sections every 40 m and at the four ends of its elements and its end, its
// design surface made by corridor from its grade line and typical section (road.grade,
// road.section) every 10 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

int count_lines(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : split_lines(text)) n += line.rfind(prefix, 0) == 0;
    return n;
}

// Stations of the sections of a cross-section file with the given label, in file order.
std::vector<double> stations(const fs::path& path, const std::string& label) {
    std::vector<double> out;
    for (const CrossSection& s : read_cross_sections(path)) {
        if (s.label == label) out.push_back(s.station);
    }
    return out;
}

}  // namespace

TEST(Demo, RunsTheWholeJobFromSurveyToSheets) {
    TempDir dir;
    const fs::path root = fs::path(EARTHWORK_FIXTURES) / ".." / "..";
    const fs::path build = fs::path(bin_dir()).parent_path();
    const fs::path demo = dir / "demo";
    const std::string command = "bash '" + (root / "tools" / "demo.sh").string() + "' '" + build.string() + "' '" +
                                demo.string() + "' > '" + (dir / "demo.out").string() + "' 2>&1 < /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir / "demo.out");
    const std::string out = read_file(dir / "demo.out");

    // Nothing went wrong on the way, in any program.
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".log") continue;
        // A model whose first build folds is built again, and points moved onto a break line
        // are counted: both are said, and neither is a fault of the job.
        std::string log;
        for (const std::string& line : split_lines(read_file(entry.path()))) {
            if (line.find("the mesh broke rule") != std::string::npos ||
                line.find("built again with exact decisions") != std::string::npos ||
                line.find("moved onto a path or contour") != std::string::npos || line == " **REPORTED BY** MESHCK" ||
                line == " **REPORTED BY** PTHFIX") {
                continue;
            }
            log += line + "\n";
        }
        for (const char* word : {"***ERROR***", "**WARNING**", "***SEVERE**", "ABNORMALLY", "too many annotations",
                                 "stack overflow", "not defined", "bad line style", "warning:"}) {
            EXPECT_EQ(log.find(word), std::string::npos) << entry.path().filename() << ": " << word << "\n" << log;
        }
    }

    // ptconv: every survey point in the command file, the crest as one break line, the boundary
    // through the eight corners.
    const std::string commands = read_file(demo / "site.cmd");
    int points = 0;
    for (const char* start : {"POINTS ", "PATH ", "* "}) points += count_lines(commands, start);
    EXPECT_EQ(points, 8 + 50 + 3000);
    EXPECT_EQ(count_lines(commands, "PATH "), 1);
    EXPECT_EQ(count_lines(commands, "* "), 3058 - 1 - 5);  // every point but the first of each file
    EXPECT_EQ(count_lines(commands, "DEFINE_BOUNDARY "), 1);
    EXPECT_EQ(count_lines(commands, "INVERSE "), 7);
    EXPECT_EQ(count_lines(commands, "BUILD_MODEL"), 1);
    EXPECT_EQ(split_lines(commands).back(), "BUILD_MODEL");

    // corridor: the profile and the design every 10 m from 0 to 1530 and at the ends of the
    // elements (6+94.89, 9+94.89, 12+04.33) and of the road (15+34.30); 4+20.00 and the ends of
    // the vertical curves fall on the 10 m stations. The whole centreline lies on SITE.
    const std::vector<std::string> profile = split_lines(read_file(demo / "profile.csv"));
    ASSERT_EQ(profile.size(), 1 + 158u);
    EXPECT_EQ(profile[0], "station,ground,grade,difference");
    for (std::size_t i = 1; i < profile.size(); ++i) EXPECT_EQ(profile[i].find(",,"), std::string::npos) << profile[i];
    // The design: the 158 rows and an apron row 3 m before and after, each of 5 points (the
    // centreline, the two edges and the two apron points beyond them), the centre one of them;
    // the centreline and the four lines beside it as break lines.
    const std::string design = read_file(demo / "design.cmd");
    EXPECT_NE(design.find("\n! 158 stations from 0+00.00 to 15+34.30, 800 points, 5 break lines\n"), std::string::npos);
    int triples = 0;
    for (const std::string& line : split_lines(design)) {
        std::istringstream card(line);
        std::string keyword;
        card >> keyword;
        if (keyword == "PATH" || keyword == "POINTS" || keyword == "*" || keyword == "CENTER") {
            int values = 0;
            for (double v; card >> v;) ++values;
            triples += values / 3;
        }
    }
    EXPECT_EQ(triples, 160 * 5);
    for (const char* line : {"CL", "LEFT EDGE", "LEFT apron", "RIGHT EDGE", "RIGHT apron"}) {
        EXPECT_NE(design.find(std::string("\n! ") + line + "\nPATH "), std::string::npos) << line;
    }

    // terrain and velkaro: two sound models, every survey point in the site model (the crest,
    // forced in, adds points), and the report giving the header's counts.
    for (const char* name : {"SITE", "ROAD"}) {
        const auto problems = model_check::model_problems(demo, name);
        EXPECT_TRUE(problems.empty()) << name << ": " << model_check::describe(problems);
    }
    const auto site = model_check::read_model(demo, "SITE");
    const auto road = model_check::read_model(demo, "ROAD");
    EXPECT_GT(site.mesh.points.size(), 3058u);
    EXPECT_EQ(road.mesh.points.size(), 160u * 5);  // every design point, none added
    for (const auto& [name, model] : {std::pair{"site", &site}, std::pair{"road", &road}}) {
        const std::string report = read_file(demo / (std::string("velkaro_") + name + ".log"));
        std::ostringstream line;
        line << "Number of points:" << std::setw(6) << model->mesh.points.size() << "   Number of triangles:"
             << std::setw(6) << model->mesh.triangles.size();
        EXPECT_NE(report.find(line.str()), std::string::npos) << name << "\n" << report;
    }

    // tolm: sections every 40 m from 0 to 1520 and at 420, 694.89, 994.89, 1204.33 and the end.
    std::vector<double> expected;
    for (int s = 0; s <= 1520; s += 40) expected.push_back(s);
    for (double s : {420.0, 694.89, 994.89, 1204.33, 1534.3}) expected.push_back(s);
    std::sort(expected.begin(), expected.end());
    const auto exist = stations(demo / "exist.xs", "EXIST");
    const auto finish = stations(demo / "finish.xs", "FINISH");
    ASSERT_EQ(exist.size(), expected.size());
    EXPECT_EQ(exist, finish);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(exist[i], expected[i], 0.005) << i;

    // sorvin: both sections of every station, existing first.
    const std::string merged = read_file(demo / "merged.xs");
    EXPECT_EQ(count_lines(merged, " EXIST "), 44);
    EXPECT_EQ(count_lines(merged, " FINISH "), 44);

    // xs2db: one record a station, both grounds, the template's data by station range.
    const std::vector<uint8_t> bytes = read_bytes(demo / "road.xsd");
    const std::size_t n = plotdata::DATABASE_RECORD_LENGTH;
    ASSERT_EQ(bytes.size(), (2 + 44) * n);
    const plotdata::DatabaseHeader header = plotdata::decode_header({bytes.data(), n});
    EXPECT_EQ(header.last_record, 46);
    EXPECT_EQ(header.first_station, 0.0f);
    EXPECT_NEAR(header.last_station, 1534.3, 0.005);
    for (std::size_t i = 0; i < 44; ++i) {
        const plotdata::SectionRecord s = plotdata::decode_section({bytes.data() + (2 + i) * n, n});
        EXPECT_NEAR(s.station, expected[i], 0.005);
        EXPECT_TRUE(s.has_existing && s.has_finish) << s.station;
        EXPECT_GE(s.existing_count, 10) << s.station;
        EXPECT_EQ(s.existing_offset[0], -60.0f);
        EXPECT_EQ(s.finish_offset[0], -8.0f);
        EXPECT_EQ(s.left_ditch.count, 2);
        EXPECT_EQ(s.right_ditch.count, 2);
        EXPECT_EQ(s.left_cut.rows, s.station >= 200 && s.station < 460 ? 3 : 1) << s.station;  // the ridge
        EXPECT_EQ(s.right_fill.ratio[0], -0.5f);
    }

    // mkstd: the sample's changes on the defaults.
    const std::string standards = read_file(demo / "road.fmt.txt");
    EXPECT_NE(standards.find("SHEET.frame_pen = 2\n"), std::string::npos);
    EXPECT_NE(standards.find("FGSTD.line_pen = 3\n"), std::string::npos);
    EXPECT_NE(standards.find("SHEET.width = 36\n"), std::string::npos);

    // murvo: every station plotted, in order, two or three to a sheet; one picture a sheet.
    const std::string plotting = read_file(demo / "murvo.log");
    std::vector<std::string> plotted;
    for (const std::string& line : split_lines(plotting)) {
        if (line.rfind("        --- Plotting station --- ", 0) == 0) plotted.push_back(line.substr(33));
    }
    ASSERT_EQ(plotted.size(), 44u);
    EXPECT_EQ(plotted.front(), "    0+ 0.00");
    EXPECT_EQ(plotted[11], "    4+20.00");
    EXPECT_EQ(plotted.back(), "   15+34.30");
    const int sheets = count_lines(plotting, " Beginning new sheet");
    EXPECT_GE(sheets, 44 / 3);
    EXPECT_LE(sheets, 44 / 2);
    EXPECT_NE(plotting.find("     >>> User requested TERMINATION <<<\n\n\n NORMALLY\n"), std::string::npos);
    EXPECT_GT(fs::file_size(demo / "road.plt"), static_cast<std::uintmax_t>(sheets) * 728);

    // quantities: every station of the database measured, both grounds and the lines overlapping.
    const std::vector<std::string> table = split_lines(read_file(demo / "quantities.csv"));
    ASSERT_EQ(table.size(), 1 + 44u);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_EQ(table[i].back(), ',') << table[i];  // no note
    EXPECT_NE(read_file(demo / "quantities.txt").find(" Balance stations "), std::string::npos);
    // The road's strip, 16 m wide and 1534.3 long, by its sections and by the two surfaces. The
    // average end area's error falls with the square of the interval: within 1 per cent at the
    // sections' 40 m, and cut again every 10 m, within a quarter of that.
    struct Volumes {
        double cut = 0, fill = 0;
    };
    auto volumes = [](const std::string& report, const std::string& what) {
        Volumes v;
        for (const std::string& line : split_lines(report)) {
            if (line.rfind("   " + what + " ", 0) == 0) std::istringstream(line.substr(3 + what.size())) >> v.cut >> v.fill;
        }
        return v;
    };
    const std::string strip = read_file(demo / "surfaces.txt");
    const Volumes by40 = volumes(strip, "by sections"), surfaces = volumes(strip, "by surfaces");
    double area = 0;
    for (const std::string& line : split_lines(strip)) {
        if (line.rfind("   plan area where both exist", 0) == 0) area = std::stod(line.substr(33));
    }
    EXPECT_NEAR(area, 16 * 1534.3, 1);
    EXPECT_GT(surfaces.cut, 10000);
    EXPECT_GT(surfaces.fill, 10000);
    EXPECT_LT(std::fabs(by40.cut - surfaces.cut), 0.01 * surfaces.cut) << strip;
    EXPECT_LT(std::fabs(by40.fill - surfaces.fill), 0.01 * surfaces.fill) << strip;
    for (const char* kind : {"exist", "finish"}) {
        std::string tlm = read_file(demo / (std::string("road_") + kind + ".tlm"));
        tlm.replace(tlm.find("INTERVAL 40"), 11, "INTERVAL 10");
        write_file(demo / (std::string("ten_") + kind + ".tlm"), tlm);
        const std::string model = std::string(kind) == "exist" ? "SITE" : "ROAD";
        const RunResult cut = run_program(
            "tolm", demo, std::string("ten_") + kind + ".tlm\nten_" + kind + ".xs\nn\n" + model + "\n");
        ASSERT_EQ(cut.status, 0) << cut.output;
    }
    const ToolResult ten = run_tool("quantities", demo, {"ten_exist.xs", "ten_finish.xs", "--alignment", "road_finish.tlm",
                                                         "--surfaces", "SITE", "ROAD", "--boundary", "road_strip.bnd"});
    ASSERT_EQ(ten.status, 0) << ten.err;
    // Every 10 m from 0 to 1530 and at the four element ends and the end: 154 + 4.
    EXPECT_NE(ten.out.find("0+00.00 to 15+34.30, 158 stations, 158 with cut and fill"), std::string::npos) << ten.out;
    const Volumes by10 = volumes(ten.out, "by sections");
    EXPECT_LT(std::fabs(by10.cut - surfaces.cut), std::fabs(by40.cut - surfaces.cut) / 4) << ten.out;
    EXPECT_LT(std::fabs(by10.fill - surfaces.fill), std::fabs(by40.fill - surfaces.fill) / 4) << ten.out;

    // The closing summary names every result with its counts.
    const std::vector<std::string> summary = {"the survey: 3058 points",
                                    "terrain command file: 3058 points, 1 break line, boundary of 8 corners",
                                    "ground and grade line along the centreline: 158 stations",
                                    "design surface for terrain: 158 stations from 0+00.00 to 15+34.30, 800 points",
                                    "design model: 800 points",
                                    "existing-ground model: " + std::to_string(site.mesh.points.size()) + " points",
                                    "44 existing-ground sections", "44 finish-ground sections",
                                    "88 sections, merged by station",
                                    "cross-section database: 44 sections, stations 0 to 1534.3",
                                    "plot file: 44 sections on " + std::to_string(sheets) + " sheets",
                                    "earthwork by the database's sections: 44 stations, cut ",
                                    "the road's strip: by sections cut "};
    for (const std::string& line : summary) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}
