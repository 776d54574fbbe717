// Tiles: a survey cut into overlapping tiles, each thinned into a command file and model of
// its own, the break lines cut at the tiles' edges; the same files whatever the number of
// threads; every tile a model terrain builds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "support/model_check.hpp"
#include "support/thinsurvey_fixture.hpp"
#include "thinsurvey/data_limits.hpp"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace thinsurvey_fixture;

struct ManifestLine {
    std::string file, model;
    double west, south, east, north;
    int points;
};

std::vector<ManifestLine> read_manifest(const fs::path& path) {
    std::vector<ManifestLine> out;
    for (const std::string& line : split_lines(read_file(path))) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        ManifestLine m;
        in >> m.file >> m.model >> m.west >> m.south >> m.east >> m.north >> m.points;
        out.push_back(m);
    }
    return out;
}

double ground(double x, double y) { return 100 + 20 * std::sin(x / 70) * std::cos(y / 90) + 0.01 * x; }

TEST(Tiles, EachTileIsACommandFileAndAModel) {
    TempDir dir;
    // Cell centres 5 to 995 east and 5 to 795 north: tiles of 400 make 3 columns and 2 rows.
    write_ascii_grid(dir / "area.asc", 100, 80, 0, 0, 10, ground);
    // A path along y = 300 from x = 50 (z 100) to x = 950 (z 110), through three tiles.
    write_file(dir / "lines.cmd", "PATH 50 300 100 950 300 110\n");
    const ToolRun run = thin({(dir / "area.asc").string(), "--tile", "400", "--overlap", "20", "--max-points", "300",
                              "--lines", (dir / "lines.cmd").string(), "-o", (dir / "area.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ManifestLine> tiles = read_manifest(dir / "area.tiles");
    ASSERT_EQ(tiles.size(), 6u);
    const char* names[] = {"area_1_1", "area_2_1", "area_3_1", "area_1_2", "area_2_2", "area_3_2"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const ManifestLine& t = tiles[i];
        const int column = int(i % 3) + 1, row = int(i / 3) + 1;
        EXPECT_EQ(fs::path(t.file).filename(), std::string(names[i]) + ".cmd");
        EXPECT_EQ(t.model, "AREA_" + std::to_string(column) + "_" + std::to_string(row));
        // The tile and its overlap: from the first cell centre, 400 units a tile, 20 more on
        // every side.
        EXPECT_EQ(t.west, 5 + (column - 1) * 400 - 20);
        EXPECT_EQ(t.south, 5 + (row - 1) * 400 - 20);
        EXPECT_EQ(t.east, 5 + column * 400 + 20);
        EXPECT_EQ(t.north, 5 + row * 400 + 20);
        const Commands c = read_commands(t.file);
        EXPECT_LE(t.points, 300);
        for (const Point& p : c.all()) {
            EXPECT_TRUE(p.x >= t.west && p.x <= t.east && p.y >= t.south && p.y <= t.north) << t.file << ": " << p.x << " " << p.y;
        }
        EXPECT_NE(c.comments[1].find("model " + t.model), std::string::npos);
        // The path, cut where it leaves the tile's window, the elevation interpolated there.
        if (row == 1) {
            const double x0 = std::max(50.0, t.west), x1 = std::min(950.0, t.east);
            auto z = [](double x) { return 100 + 10 * (x - 50) / 900; };
            ASSERT_EQ(c.other_cards.size(), 2u) << t.file;
            std::istringstream first(c.other_cards[0]), second(c.other_cards[1]);
            std::string word;
            double x, y, zz;
            first >> word >> x >> y >> zz;
            EXPECT_EQ(word, "PATH");
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, 300);
            EXPECT_NEAR(zz, z(x0), 0.005);
            second >> word >> x >> y >> zz;
            EXPECT_EQ(word, "*");
            EXPECT_EQ(x, x1);
            EXPECT_NEAR(zz, z(x1), 0.005);
        } else {
            EXPECT_TRUE(c.other_cards.empty()) << t.file;
        }
        // Each tile is a model of its own, built in a directory of its own.
        const fs::path job = dir / t.model;
        fs::create_directory(job);
        fs::copy_file(t.file, job / "tile.cmd");
        const RunResult built = build_model(job, "tile.cmd", t.model);
        ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
        EXPECT_EQ(model_check::describe(model_check::model_problems(job, t.model)), "") << t.model;
    }
}

TEST(Tiles, ATileOfTwoRowsIsSkippedAndNotListed) {
    TempDir dir;
    // Cell centres 5 to 415 north: the first tile (5 to 405) holds 41 rows, the second only the
    // rows at 405 and 415, every point of which is on its outer edge.
    write_ascii_grid(dir / "area.asc", 40, 42, 0, 0, 10, ground);
    const ToolRun run = thin({(dir / "area.asc").string(), "--tile", "400", "--overlap", "0", "-o",
                              (dir / "area.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<ManifestLine> tiles = read_manifest(dir / "area.tiles");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].model, "AREA_1_1");
    EXPECT_NE(run.out.find("  1 2      (none: every data point lies on the outer edge: terrain needs one inside it)\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(fs::exists(dir / "area_1_2.cmd"));
}

TEST(Tiles, AreTheSameWhateverTheNumberOfThreads) {
    TempDir dir;
    write_ascii_grid(dir / "area.asc", 60, 50, 0, 0, 10, ground);
    std::string points;
    for (int i = 0; i < 3000; ++i) {
        const double x = (i * 7919 % 6000) / 10.0, y = (i * 104729 % 5000) / 10.0;
        points += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(ground(x, y)) + "\n";
    }
    write_file(dir / "cloud.xyz", points);
    for (const std::string input : {"area.asc", "cloud.xyz"}) {
        std::vector<std::string> texts[2];
        for (int k = 0; k < 2; ++k) {
            const fs::path out = dir / ("run" + std::to_string(k));
            fs::create_directory(out);
            const ToolRun run = thin({(dir / input).string(), "--tile", "200", "--max-points", "80", "--jobs", k ? "4" : "1",
                                      "-o", (out / "t.cmd").string()});
            ASSERT_EQ(run.status, 0) << run.err;
            for (const ManifestLine& t : read_manifest(out / "t.tiles")) texts[k].push_back(read_file(t.file));
        }
        EXPECT_EQ(texts[0].size(), 9u) << input;
        EXPECT_EQ(texts[0], texts[1]) << input;
    }
}

TEST(Tiles, ClippingCutsLinesAtTheWindow) {
    using thinsurvey::BreakLine;
    // A closed square ring, half in the window: one open piece from where it enters to where
    // it leaves, starting from the first vertex outside.
    BreakLine ring;
    ring.closed = true;
    ring.vertices = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
    const auto pieces = thinsurvey::clip_lines({ring}, {5, -5, 20, 20});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(pieces[0].closed);
    const std::vector<std::array<double, 3>> expected = {{5, 0, 1.5}, {10, 0, 2}, {10, 10, 3}, {5, 10, 3.5}};
    ASSERT_EQ(pieces[0].vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pieces[0].vertices[i].x, expected[i][0]);
        EXPECT_EQ(pieces[0].vertices[i].y, expected[i][1]);
        EXPECT_EQ(pieces[0].vertices[i].z, expected[i][2]);
    }
    // A line that leaves and comes back gives two pieces; one wholly inside stays as it is.
    BreakLine zigzag;
    zigzag.vertices = {{0, 0, 0}, {30, 0, 3}, {30, 10, 4}, {0, 10, 7}};
    const auto two = thinsurvey::clip_lines({zigzag, ring}, {-1, -1, 20, 11});
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].vertices.size(), 2u);
    EXPECT_EQ(two[0].vertices[1].x, 20);
    EXPECT_EQ(two[0].vertices[1].z, 2);
    EXPECT_EQ(two[1].vertices.front().x, 20);
    EXPECT_EQ(two[1].vertices.front().z, 5);
    EXPECT_EQ(two[2].vertices.size(), 4u);
    EXPECT_TRUE(two[2].closed);
}

}  // namespace
