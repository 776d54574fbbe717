// A whole run of the plotter on a database of four sections with ditches and cut slopes, driven
// through the dialogue with piped answers; the plot file is decoded and the ground lines,
// labels and strips are checked at their places on the sheets, in the order they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "murvo/standards_file.hpp"
#include "support/murvo_database_writer.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/murvo_standards_writer.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using plotfile::Element;

namespace {

constexpr float SHEET_UNITS_PER_WORD = 65.354f / 32767.0f;
constexpr float NEAR = 0.005f;  // a coordinate word is 0.002 sheet units

float sheet_x(const Element& e) { return static_cast<float>(e.x()) * SHEET_UNITS_PER_WORD; }
float sheet_y(const Element& e) { return static_cast<float>(e.y()) * SHEET_UNITS_PER_WORD; }
bool is_text(const Element& e) { return (e.header & 0xFF00) == 0xB000; }
bool is_move(const Element& e) { return e.is_pair() && !e.is_draw(); }

struct Point {
    float x, y;
};

bool at(const Element& e, Point p) {
    return e.is_pair() && std::fabs(sheet_x(e) - p.x) < NEAR && std::fabs(sheet_y(e) - p.y) < NEAR;
}

// Frame 2..34 x 2..22 (pen 3) on a 36 x 24 sheet; a left elevation strip (line at 1.5,
// numbers 0.2 high at 0.5); a bottom offset strip (line 1 above the sheet edge, ticks 0.8 to
// 1.2); the station number 0.3 high, 2 above the higher ground at the centreline; a ditch line
// from the higher ground to 0.5 below the lower one (pen 2); slope ratios without decimals,
// 0.2 high, 0.1 from the slope (pen 3). Existing ground pen 1, finish ground pen 2, solid.
murvo::Standards sheet_standards() {
    murvo::Standards s = murvo_fixtures::sample_standards();
    s.SHEET.frame = true;
    s.SHEET.frame_pen = 3;
    s.LFTVSC = {true, 1, 1.5f, false, 0, 0, 1, true, 1, 0.2f, 0.5f, true};
    s.BOTSCL = {true, 1, 1.0f, true, 1, 0.8f, 1.2f, false, 1, 0.2f, 0.3f, true};
    s.STALBL.station = true;
    s.STALBL.station_pen = 1;
    s.STALBL.station_height = 0.3f;
    s.STALBL.station_y = 2;
    s.DCHSTD.line = true;
    s.DCHSTD.line_y1 = 0;
    s.DCHSTD.line_y2 = -0.5f;
    s.DCHSTD.line_pen = 2;
    s.SLPSTD = {true, 0, 3, 0.2f, 0.1f};
    return s;
}

// Level ground at g from -30 to 30 and a road at g - 1 from -4 to 4 with a ditch 1 deep on
// each side ((-6, g-1) (-5, g-2) on the left, (5, g-2) (6, g-1) on the right) and cut slopes
// rising 1 in 2 that meet the ground at -8 and 8. The completed finish line:
// (-8,g) (-6,g-1) (-5,g-2) (-4,g-1) (4,g-1) (5,g-2) (6,g-1) (8,g).
murvo_fixtures::DatabaseSection road_section(float station, float g) {
    murvo_fixtures::DatabaseSection d;
    d.station = station;
    d.existing_offset = {-30, 30};
    d.existing_elevation = {g, g};
    d.finish_offset = {-4, 4};
    d.finish_elevation = {g - 1, g - 1};
    d.left_ditch = {{-2, -1}, {0, -1}, 2};  // from the outside in
    d.right_ditch = {{1, 2}, {-1, 0}, 2};   // from the inside out
    d.left_cut = {{0.5f}, {4}, 1};
    d.right_cut = {{0.5f}, {4}, 1};
    d.left_cut_tie = 1;
    d.right_cut_tie = 1;
    return d;
}

class MurvoSheet : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::vector<Element> e;  // every element of the plot file, fillers left out
    std::size_t cursor = 0;

    void SetUp() override {
        murvo_fixtures::write_standards_file(dir / "STD.FMT", sheet_standards());
        murvo_fixtures::write_database(dir / "DB.XS", murvo_fixtures::database_header(0, 150),
                                       {road_section(0, 10), road_section(50, 12),
                                        road_section(100, 10), road_section(150, 20)});
    }

    void load(const std::filesystem::path& path) { e = murvo_fixtures::plot_file_elements(path); }

    // The next move to p from the cursor on; the cursor then stands on it.
    ::testing::AssertionResult next_move(Point p) {
        for (std::size_t i = cursor; i < e.size(); ++i) {
            if (is_move(e[i]) && at(e[i], p)) {
                cursor = i;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no move to " << p.x << ", " << p.y
                                             << " after element " << cursor;
    }

    // The elements after the cursor draw through the points, and the pen selected last before
    // the cursor is `pen`.
    void expect_draws(const std::vector<Point>& points, int pen) {
        int selected = -1;
        for (std::size_t i = 0; i < cursor; ++i) {
            if (e[i].header == 0xC501) selected = e[i].words.at(0);
        }
        EXPECT_EQ(selected, pen);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::size_t i = cursor + 1 + k;
            ASSERT_LT(i, e.size());
            EXPECT_TRUE(e[i].is_draw() && at(e[i], points[k]))
                << "draw " << k << " to " << points[k].x << ", " << points[k].y << ": "
                << sheet_x(e[i]) << ", " << sheet_y(e[i]);
        }
        cursor += points.size();
    }

    // The next text elements from a move to p: their characters joined, `count` texts.
    std::string texts_from(Point p, int count) {
        EXPECT_TRUE(next_move(p));
        std::string joined;
        int found = 0;
        std::size_t i = cursor + 1;
        for (; i < e.size() && found < count; ++i) {
            if (is_text(e[i])) {
                joined += plotfile::element_text(e[i]);
                ++found;
            }
        }
        cursor = i;
        return joined;
    }

    // The elements of one section whose drawing has its bottom at sheet y b (ground at g), in
    // the order drawn: elevation strip, ditch lines, finish and existing ground, station label,
    // slope ratios. A ground offset x lies at sheet x = x / 2 + 18; the ground at b + 3.
    void expect_section(float b, int g, const std::string& station) {
        SCOPED_TRACE("section " + station);
        // Elevation strip from the top grid line (g) down to the lowest (g - 3), numbers
        // centred on the grid lines.
        ASSERT_TRUE(next_move({1.5f, b + 3}));
        expect_draws({{1.5f, b}}, 1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(texts_from({0.5f, b + 3 - static_cast<float>(k) - 0.1f}, 1),
                      std::to_string(g - k));
        }
        // Ditch lines at the bottoms -5 and 5, from the ground down to 0.5 below the bottom.
        ASSERT_TRUE(next_move({15.5f, b + 3}));
        expect_draws({{15.5f, b + 0.5f}}, 2);
        ASSERT_TRUE(next_move({20.5f, b + 3}));
        expect_draws({{20.5f, b + 0.5f}}, 2);
        // Finish ground from its left end through its eight points to its right end.
        ASSERT_TRUE(next_move({14, b + 3}));
        expect_draws({{14, b + 3},
                      {15, b + 2},
                      {15.5f, b + 1},
                      {16, b + 2},
                      {20, b + 2},
                      {20.5f, b + 1},
                      {21, b + 2},
                      {22, b + 3},
                      {22, b + 3}},
                     2);
        // Existing ground.
        ASSERT_TRUE(next_move({3, b + 3}));
        expect_draws({{3, b + 3}, {33, b + 3}, {33, b + 3}}, 1);
        // Station 2 above the ground at the centreline, its "+" centred there: the text starts
        // 1.5 characters of 0.8571 x 0.3 to the left.
        // Hundreds, "+", a "0" before a remainder below 10, the remainder.
        const int pieces = station.find("+0") == std::string::npos ? 3 : 4;
        EXPECT_EQ(texts_from({18.0f - 0.385695f, b + 5}, pieces), station);
        // Slope ratios on the cut slopes, from (-8, g) to (-6, g-1) and from (6, g-1) to (8, g):
        // each segment is sqrt(2) long on the sheet. On the left the ratio is 2 / -1 = -2,
        // whose label needs 3 + 2 heights (1.0): it starts (1.4142 - 1.0) / 2 along the segment
        // and 0.1 to its left. On the right the ratio 2 / 1 = 2 needs 2 + 2 heights (0.8) and
        // starts 0.3071 along; the value written there is -2.
        EXPECT_EQ(texts_from({14.217157f, b + 2.924264f}, 2), "-2:1");
        EXPECT_EQ(texts_from({21.146447f, b + 2.287868f}, 2), "-2:1");
    }

    // The sheet start: frame, then the bottom offset strip from x 2 to 34 with 33 ticks drawn
    // from the right.
    void expect_sheet_start(int picture, const std::string& station) {
        SCOPED_TRACE("sheet " + std::to_string(picture));
        std::size_t begin = cursor;
        while (begin < e.size() && e[begin].header != 0x9001) ++begin;
        ASSERT_LT(begin, e.size());
        EXPECT_EQ(e[begin].words, std::vector<uint16_t>{static_cast<uint16_t>(picture)});
        bool started = false;
        for (std::size_t i = begin; i < e.size() && i < begin + 12; ++i) {
            if ((e[i].header & 0xFF00) == 0x8600 &&
                plotfile::element_text(e[i]) ==
                    "Sheet starts at station " + station + std::string(25, ' ')) {
                started = true;
            }
        }
        EXPECT_TRUE(started);
        cursor = begin;
        ASSERT_TRUE(next_move({2, 2}));
        expect_draws({{34, 2}, {34, 22}, {2, 22}, {2, 2}}, 3);
        ASSERT_TRUE(next_move({2, 1}));
        expect_draws({{34, 1}}, 1);
        for (int x = 34; x >= 2; --x) {
            const float fx = static_cast<float>(x);
            ASSERT_TRUE(next_move({fx, 0.8f})) << x;
            expect_draws({{fx, 1.2f}}, 1);
        }
    }
};

// Horizontal scale 2, vertical 1, centreline typed at 18, up the page, both grounds, the whole
// database. Every section is 6 units tall (grid 7 to 13 for ground at 10): the first sits on
// the frame bottom (2), the second one unit above it (9), the third at 16 fills the 6 units
// left exactly, and the fourth starts a new sheet at the frame bottom.
TEST_F(MurvoSheet, SectionsStackUpTheSheetsInTheirPlaces) {
    const std::string answers = "STD.FMT\nDB.XS\n2\n1\n18\nn\ny\ny\n0\n0\nROAD.PLT\nn\n";
    const auto run = testing_support::run_program("murvo", dir.path(), answers);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_EQ(out.find("Automatic placement"), std::string::npos);
    for (const char* word : {"**WARNING**", "***ERROR***", "***SEVERE**"}) {
        EXPECT_EQ(out.find(word), std::string::npos) << out;  // no messages
    }
    const std::vector<std::string> lines = testing_support::split_lines(out);
    std::vector<std::string> progress;
    for (const std::string& l : lines) {
        if (l == " Beginning new sheet" || l.rfind("        --- Plotting station --- ", 0) == 0)
            progress.push_back(l);
    }
    EXPECT_EQ(progress, (std::vector<std::string>{
                            " Beginning new sheet",
                            "        --- Plotting station ---     0+ 0.00",
                            "        --- Plotting station ---     0+50.00",
                            "        --- Plotting station ---     1+ 0.00",
                            " Beginning new sheet",
                            "        --- Plotting station ---     1+50.00",
                        }));
    EXPECT_NE(out.find(" NORMALLY"), std::string::npos);

    load(dir / "ROAD.PLT");
    ASSERT_FALSE(e.empty());
    expect_sheet_start(1, "    0+ 0.00");
    expect_section(2, 10, "0+00.00");
    expect_section(9, 12, "0+50.00");
    expect_section(16, 10, "1+00.00");
    // Nothing more on the first sheet.
    std::size_t end = cursor;
    while (end < e.size() && e[end].header != 0x9100) ++end;
    ASSERT_LT(end, e.size());
    for (std::size_t i = cursor + 1; i < end; ++i) {
        EXPECT_FALSE(e[i].is_draw()) << "draw after the third section at element " << i;
    }
    expect_sheet_start(2, "    1+50.00");
    expect_section(2, 20, "1+50.00");
    EXPECT_EQ(e.back().header, 0x8100);
    int pictures = 0;
    for (const Element& x : e) pictures += x.header == 0x9001;
    EXPECT_EQ(pictures, 2);
}

// The same sections down the page: the first drawing's top at 20 (frame top - frame bottom),
// the next ones one unit below the one before.
TEST_F(MurvoSheet, DownThePage) {
    const std::string answers = "STD.FMT\nDB.XS\n2\n1\n18\ny\ny\ny\n0\n50\nROAD.PLT\nn\n";
    const auto run = testing_support::run_program("murvo", dir.path(), answers);
    ASSERT_EQ(run.status, 0) << run.output;
    load(dir / "ROAD.PLT");
    expect_sheet_start(1, "    0+ 0.00");
    expect_section(14, 10, "0+00.00");
    expect_section(7, 12, "0+50.00");
}

}  // namespace
