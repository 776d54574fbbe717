// The break-line and boundary cards of a terrain command file, read as terrain reads them:
// the lines and the boundary they make, the cards kept as written, the boundary alone out of
// a whole command file, and every card terrain would refuse, refused with its line named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.hpp"
#include "terraincards/line_cards.hpp"
#include "toolkit/command_line.hpp"

namespace {

using namespace testing_support;
using terraincards::LineCards;
using terraincards::LineSet;
using terraincards::read_lines;

// The boundary's vertices 2..NB as (X, Y) pairs.
std::vector<std::pair<float, float>> boundary_vertices(const LineSet& set) {
    std::vector<std::pair<float, float>> v;
    for (int i = 2; i <= set.boundary.NB; ++i) v.push_back({set.boundary.XB[std::size_t(i)], set.boundary.YB[std::size_t(i)]});
    return v;
}

// The message of the fault read_lines reports, or "" when it reads the file.
std::string fault(const std::string& path, LineCards take = LineCards::lines_and_boundary) {
    try {
        read_lines(path, take);
    } catch (const toolkit::ToolError& e) {
        return e.what();
    }
    return "";
}

TEST(LineCards, BreakLinesAndTheBoundaryAreReadAndTheCardsKept) {
    TempDir dir;
    write_file(dir / "lines.cmd",
               "! break lines\n"
               "PATH 50 50 101.5 120 60 102\n"
               "* 200 80 103\n"
               "contour 40 200 104 100 230 160 200 ! a closed contour\n"
               "CLOSE\n"
               "\n"
               "DEFINE_BOUNDARY 20 20\r\n"
               "INVERSE 280 20\r"
               "NE 100 0\n"
               "INVERSE 20 120\n"
               "CLOSE\n"
               "PATH 0 0 1 5 5 2\n"
               "BUILD_MODEL\n"
               "POINTS 1 2 3\n");
    const LineSet set = read_lines((dir / "lines.cmd").string());
    ASSERT_EQ(set.lines.size(), 3u);
    const auto& path = set.lines[0];
    EXPECT_FALSE(path.contour);
    EXPECT_FALSE(path.closed);
    ASSERT_EQ(path.vertices.size(), 3u);
    EXPECT_EQ(path.vertices[1].x, 120);
    EXPECT_EQ(path.vertices[1].z, 102);
    EXPECT_EQ(path.vertices[2].x, 200);
    EXPECT_EQ(path.vertices[2].y, 80);
    EXPECT_EQ(path.vertices[2].z, 103);
    // A contour's vertices all stand at its one elevation.
    const auto& contour = set.lines[1];
    EXPECT_TRUE(contour.contour);
    EXPECT_TRUE(contour.closed);
    ASSERT_EQ(contour.vertices.size(), 3u);
    for (const auto& v : contour.vertices) EXPECT_EQ(v.z, 104);
    EXPECT_EQ(contour.vertices[2].x, 160);
    EXPECT_EQ(contour.vertices[2].y, 200);
    EXPECT_EQ(set.lines[2].vertices.size(), 2u);

    // The leg NE 100 0 runs 100 due north from (280, 20); the polygon closes by itself.
    ASSERT_TRUE(set.has_boundary);
    EXPECT_TRUE(set.boundary.defined);
    const auto b = boundary_vertices(set);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0], std::pair(20.0f, 20.0f));
    EXPECT_EQ(b[1], std::pair(280.0f, 20.0f));
    EXPECT_NEAR(b[2].first, 280, 1e-3);
    EXPECT_NEAR(b[2].second, 120, 1e-3);
    EXPECT_EQ(b[3], std::pair(20.0f, 120.0f));

    // Every card up to BUILD_MODEL as written, with its line and the break line it belongs to;
    // a carriage return alone ends a line as a line feed does.
    struct Expected {
        long line;
        std::string text;
        int group;
    };
    const std::vector<Expected> cards = {
        {1, "! break lines", -1},
        {2, "PATH 50 50 101.5 120 60 102", 0},
        {3, "* 200 80 103", 0},
        {4, "contour 40 200 104 100 230 160 200 ! a closed contour", 1},
        {5, "CLOSE", 1},
        {6, "", -1},
        {7, "DEFINE_BOUNDARY 20 20", -1},
        {8, "INVERSE 280 20", -1},
        {9, "NE 100 0", -1},
        {10, "INVERSE 20 120", -1},
        {11, "CLOSE", -1},
        {12, "PATH 0 0 1 5 5 2", 2},
    };
    ASSERT_EQ(set.cards.size(), cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(set.cards[i].line, cards[i].line) << i;
        EXPECT_EQ(set.cards[i].text, cards[i].text) << i;
        EXPECT_EQ(set.cards[i].group, cards[i].group) << i;
    }
}

TEST(LineCards, TheBoundaryAloneIsTakenFromAWholeCommandFile) {
    TempDir dir;
    // Cards the break-line reader would refuse are passed over outside the boundary; the end
    // of the file ends the boundary as CLOSE does.
    const std::string others = "! the site\nPOINTS 1000 2000 10\n* 1100 2000 10 x\nCENTER 1050 2050\nPATH 1 2\n" +
                               std::string(90, 'A') + "\n";
    write_file(dir / "site.cmd", others + "DEFINE_BOUNDARY 1000 2000\nINVERSE 1100 2000\nINVERSE 1100 2100\n");
    const LineSet set = read_lines((dir / "site.cmd").string(), LineCards::boundary_only);
    ASSERT_TRUE(set.has_boundary);
    EXPECT_TRUE(set.lines.empty());
    EXPECT_EQ(boundary_vertices(set), (std::vector<std::pair<float, float>>{{1000, 2000}, {1100, 2000}, {1100, 2100}}));

    // No boundary before BUILD_MODEL: none at all.
    write_file(dir / "none.cmd", others + "BUILD_MODEL\nDEFINE_BOUNDARY 0 0\nINVERSE 9 0\nINVERSE 9 9\nCLOSE\n");
    EXPECT_FALSE(read_lines((dir / "none.cmd").string(), LineCards::boundary_only).has_boundary);

    // Inside the boundary the cards are checked as ever.
    write_file(dir / "bad.cmd", others + "DEFINE_BOUNDARY 0 0\nINVERSE 9 0\nPOINTS 1 2 3\n");
    EXPECT_EQ(fault((dir / "bad.cmd").string(), LineCards::boundary_only),
              (dir / "bad.cmd").string() + ":9: 'POINTS' is not a boundary card (INVERSE, NE, NW, SE, SW or CLOSE)");
}

TEST(LineCards, CardsTerrainWouldRefuseAreRefusedWithTheirLine) {
    std::string vertices51 = "DEFINE_BOUNDARY 0 0\n";
    for (int i = 1; i <= 50; ++i) vertices51 += "INVERSE " + std::to_string(i) + " " + std::to_string(i * i) + "\n";
    std::string values26 = "PATH";
    for (int i = 0; i < 26; ++i) values26 += " 1";
    struct Case {
        std::string text;
        std::string message;  // after "FILE:"
    };
    const Case cases[] = {
        {"POINTS 1 2 3\n", "1: 'POINTS' cannot be passed through"},
        {"! lines\nPATH 1 2\n", "2: PATH needs X Y Z triples"},
        // A carriage return alone ends a line for terrain: what follows it is a card of its own.
        {"! a note\rPOINTS 1 2 3\n", "2: 'POINTS' cannot be passed through"},
        {"* 1 2 3\n", "1: a continuation card (*) with no PATH or CONTOUR before it"},
        {"CONTOUR 1 2 3 4 5\n* 1.5.2 3\n", "2: '1.5.2' in column 3 is not a number"},
        {"PATH" + std::string(80, ' ') + "1 2 3\n", "1: the card is longer than 80 columns"},
        {values26 + "\n", "1: more than 25 values on one card"},
        {"DEFINE_BOUNDARY 0 0\nNE 10 45\nCLOSE\n", "3: a boundary needs at least two cards between DEFINE_BOUNDARY and CLOSE"},
        {"DEFINE_BOUNDARY 0 0\nINVERSE 9 0\nPATH 1 2 3\n", "3: 'PATH' is not a boundary card"},
        {vertices51, "51: a boundary holds at most 50 vertices"},
        {"DEFINE_BOUNDARY 0 0\nINVERSE 9 0\nINVERSE 9 9\nCLOSE\nDEFINE_BOUNDARY 1 1\n",
         "5: a second DEFINE_BOUNDARY: a model has one boundary"},
    };
    TempDir dir;
    const std::string path = (dir / "l.cmd").string();
    for (const Case& c : cases) {
        write_file(path, c.text);
        const std::string expected = path + ":" + c.message;
        EXPECT_EQ(fault(path).rfind(expected, 0), 0u) << fault(path) << "\nnot " << expected;
    }
    EXPECT_EQ(fault((dir / "none.cmd").string()), (dir / "none.cmd").string() + ": cannot open the file");
    EXPECT_EQ(fault(dir.path().string()), dir.path().string() + ": cannot read the file: Is a directory");
}

}  // namespace
