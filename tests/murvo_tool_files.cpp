// The plotter's files made by the suite's own tools: a FORMAT file written by mkstd and a
// database written by xs2db, read back by murvo's own readers field for field, and the
// sections tolm cuts plotted through xs2db where the section files put them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "murvo/section_database.hpp"
#include "murvo/standards_file.hpp"
#include "plotfile/plot_reader.hpp"
#include "suite/files.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;
using testing_support::run_program;
using testing_support::run_tool;
using testing_support::write_file;

namespace {

namespace fs = std::filesystem;

class ToolFiles : public murvo_fixtures::MurvoTest {
protected:
    ToolFiles() : MurvoTest(murvo_fixtures::ALL_RECORDS, murvo_fixtures::Catalogue::open) {}

    void tool(const std::string& name, const std::vector<std::string>& args) {
        const auto r = run_tool(name, dir.path(), args);
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    }
};

}  // namespace

TEST_F(ToolFiles, MurvoReadsTheStandardsMkstdWrites) {
    write_file(dir / "road.std",
               "SHEET.frame_left = 2.3\nSHEET.rotate = yes\nLSTYLE.pattern2 = 200 100\nEXGSTD.line_pen = 2\n"
               "DCHSTD.symbol_y = -0.75\nSECSCL.on = no\n");
    tool("mkstd", {"road.std", "ROAD.FMT"});
    ASSERT_FALSE(suite::BFOPEN(1, "ROAD.FMT", 0, false));
    ASSERT_FALSE(REDSTD(1));
    suite::FLCLOS(1, "ROAD.FMT", false);
    const Standards& s = standards();
    EXPECT_EQ(s.SHEET.frame_left, 2.3f);
    EXPECT_TRUE(s.SHEET.rotate);
    EXPECT_EQ(s.LSTYLE.count[1], 2);
    EXPECT_EQ(s.LSTYLE.element[1][0], 200);
    EXPECT_EQ(s.LSTYLE.element[1][1], 100);
    EXPECT_EQ(s.LSTYLE.element[1][2], 0);
    EXPECT_EQ(s.EXGSTD.line_pen, 2);
    EXPECT_EQ(s.DCHSTD.symbol_y, -0.75f);
    EXPECT_FALSE(s.SECSCL.on);
    EXPECT_EQ(s.SHEET.width, 36.0f);  // a default
    // Every field as written: the standards record holds what murvo loaded.
    const std::vector<uint8_t> file = testing_support::read_bytes(dir / "ROAD.FMT");
    ASSERT_EQ(file.size(), 12u + 672u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.end() - 4), plotdata::encode_standards(s));
    EXPECT_EQ(screen, "");
}

// Each field of the header and the sections as murvo reads it, the shifts applied.
TEST_F(ToolFiles, MurvoReadsTheDatabaseXs2dbWrites) {
    write_file(dir / "exist.xs",
               "EXIST       100.00    -10.00    100.00     -5.00    101.00      0.00    102.00\n"
               "*                       5.00    101.50     10.00    101.00\n"
               "EXIST       110.00    -10.00    100.50     10.00    101.50\n");
    write_file(dir / "finish.xs",
               " FINISH    100.00   -4.0  100.00    4.0  100.00\n"
               " FINISH    110.00   -4.0   99.50    0.0   99.60    4.0   99.50\n");
    write_file(dir / "road.tpl",
               "finish_shift = 0.5\nexisting_offset_shift = 2\n"
               "[stations 100 110]\nleft_ditch = -2 -1  -1 -1\nright_ditch = 1 -1  2 -1\n"
               "left_cut = 0.5 4  0 1\nright_fill = -0.5 30\nleft_cut_tie = 3\nright_fill_tie = 1\n"
               "finish_shift = 0.25\n");
    tool("xs2db", {"--template", "road.tpl", "exist.xs", "finish.xs", "-o", "ROAD.XSD"});
    ASSERT_FALSE(OPNXST("ROAD.XSD"));
    const DBPOS& p = database_position();
    EXPECT_EQ(p.database_first, 100.0f);
    EXPECT_EQ(p.database_last, 110.0f);
    EXPECT_EQ(p.finish_shift, 0.5f);
    EXPECT_EQ(p.existing_offset_shift, 2.0f);
    EXPECT_EQ(p.last_record, 4);

    database_position().first = 100;
    database_position().last = 110;
    ASSERT_FALSE(READX());  // read and shifted, not yet completed
    const XSECT& s = section();
    EXPECT_EQ(s.station, 100.0f);
    EXPECT_TRUE(s.has_existing);
    EXPECT_TRUE(s.has_finish);
    ASSERT_EQ(s.existing_count, 5);
    const float ex[] = {-12, -7, -2, 3, 8};  // offsets less the shift of 2
    const float ey[] = {100, 101, 102, 101.5f, 101};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(s.existing_offset[i], ex[i], 1e-4) << i;
        EXPECT_NEAR(s.existing_elevation[i], ey[i], 1e-4) << i;
    }
    ASSERT_EQ(s.finish_count, 2);
    EXPECT_EQ(s.finish_offset[0], -4.0f);
    EXPECT_NEAR(s.finish_elevation[0], 100.75f, 1e-4);  // raised by 0.5 + 0.25
    EXPECT_EQ(s.left_ditch.count, 2);
    EXPECT_EQ(s.left_ditch.offset[0], -2.0f);
    EXPECT_EQ(s.right_ditch.offset[1], 2.0f);
    EXPECT_EQ(s.right_ditch.elevation[1], -1.0f);
    EXPECT_EQ(s.left_cut.rows, 2);
    EXPECT_EQ(s.left_cut.ratio[0], 0.5f);
    EXPECT_EQ(s.left_cut.width[1], 1.0f);
    EXPECT_EQ(s.right_fill.rows, 1);
    EXPECT_EQ(s.right_fill.ratio[0], -0.5f);
    EXPECT_EQ(s.left_fill.rows, 0);
    EXPECT_EQ(s.left_cut_tie, 3.0f);
    EXPECT_EQ(s.right_fill_tie, 1.0f);
    EXPECT_EQ(s.finish_shift, 0.25f);

    ASSERT_FALSE(NEXTX());
    EXPECT_EQ(section().station, 110.0f);
    EXPECT_EQ(section().existing_count, 2);
    EXPECT_EQ(section().finish_count, 3);
    EXPECT_NEAR(section().finish_elevation[1], 100.35f, 1e-4);
    EXPECT_TRUE(NEXTX());  // the last station reached
    EXPECT_EQ(screen, "");
}

// The whole chain on a small site: sections cut by tolm, made into a database by xs2db, plotted
// by murvo on standards from mkstd that draw the existing ground and nothing else. Each
// section's line is drawn through its points: from one point to the next the pen moves by the
// offset step over the horizontal scale and the elevation step over the vertical scale.
TEST_F(ToolFiles, MurvoDrawsTheGroundWhereTolmsSectionsPutIt) {
    for (const auto& e : fs::directory_iterator(testing_support::fixture("small_site"))) {
        fs::copy_file(e.path(), dir / e.path().filename());
    }
    auto program = [&](const std::string& name, const std::string& answers) {
        const auto r = run_program(name, dir.path(), answers);
        ASSERT_EQ(r.status, 0) << name << "\n" << r.output;
    };
    // Every survey point into the model, no break line, no boundary.
    program("ptconv", "site.pts\nsite.cmd\n2\n5\n");
    program("terrain", "site.cmd\nn\nSITE\n");
    program("tolm", "road_exist.tlm\nexist.xs\nn\nSITE\n");
    tool("xs2db", {"exist.xs", "-o", "SITE.XSD"});
    std::string text;
    for (const char* group : {"LFTVSC", "RGTVSC", "BOTSCL", "TOPSCL", "SECSCL"}) {
        text += std::string(group) + ".on = no\n";
    }
    for (const char* field : {"SHEET.border", "SHEET.frame", "STALBL.station", "STALBL.word", "CLNSTD.line",
                              "CLNSTD.symbol", "CLNSTD.elevation", "SLPSTD.write", "DCHSTD.elevation",
                              "FBPSTD.offset", "FBPSTD.elevation", "EXGSTD.marks"}) {
        text += std::string(field) + " = no\n";
    }
    text += "EXGSTD.line_style = 0\n";
    write_file(dir / "ground.std", text);
    tool("mkstd", {"ground.std", "GROUND.FMT"});
    // Horizontal scale 5, vertical 1, the centreline placed by murvo, existing ground only,
    // the whole database.
    const auto plot = run_program("murvo", dir.path(), "GROUND.FMT\nSITE.XSD\n5\n1\ny\nn\nn\ny\n0\n0\nsite.plt\nn\n");
    ASSERT_EQ(plot.status, 0) << plot.output;

    const auto sections = testing_support::read_cross_sections(dir / "exist.xs");
    ASSERT_EQ(sections.size(), 11u);
    // The polylines of the plot file, in the order drawn: a move, then draws.
    std::vector<std::vector<std::pair<int, int>>> lines;
    for (const auto& e : plotfile::read_elements(dir / "site.plt")) {
        if (!e.is_pair()) continue;
        if (!e.is_draw()) lines.emplace_back();
        lines.back().emplace_back(e.x(), e.y());
    }
    std::erase_if(lines, [](const auto& l) { return l.size() < 2; });  // the moves to a sheet's origin
    ASSERT_EQ(lines.size(), sections.size());
    const double unit = 32767 / 65.354;  // plot coordinates per sheet unit
    for (std::size_t k = 0; k < sections.size(); ++k) {
        // A move to the left end, a draw through every point, a draw to the right end; the
        // whole line lies inside the frame, so its ends are its first and last point.
        const auto& points = sections[k].points;
        const auto& line = lines[k];
        ASSERT_EQ(line.size(), points.size() + 2) << sections[k].station;
        EXPECT_EQ(line.front(), line[1]);
        EXPECT_EQ(line.back(), line[line.size() - 2]);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double dx = (points[i].first - points[i - 1].first) / 5 * unit;
            const double dy = (points[i].second - points[i - 1].second) / 1 * unit;
            EXPECT_NEAR(line[i + 1].first - line[i].first, dx, 2.0) << sections[k].station << " " << i;
            EXPECT_NEAR(line[i + 1].second - line[i].second, dy, 2.0) << sections[k].station << " " << i;
        }
    }
}
