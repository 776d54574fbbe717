// What thinsurvey reads: point files in their forms, GeoTIFFs through GDAL, break lines and a
// boundary passed through; and every kind of bad input, refused with the file (and line)
// named and nothing written.
#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_srs_api.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "support/model_check.hpp"
#include "support/thinsurvey_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace thinsurvey_fixture;

// Drops the elevation and any repeat of a position, so comparisons are in plan only and a size
// counts distinct places. Coordinates are matched exactly as doubles, which is why the tests use
// whole or half values that survive being written to a card and read back.
std::set<std::pair<double, double>> positions(const std::vector<Point>& points) {
    std::set<std::pair<double, double>> s;
    for (const Point& p : points) s.insert({p.x, p.y});
    return s;
}

// Every case spells the same five points in another form, so a single set of expectations serves
// the whole table. A new case must describe these points too: the corners of a 100 by 100 square
// with elevations 1 to 4, and (50, 40) at 9.
TEST(PointFiles, AreReadInEveryForm) {
    // Five points: four corners and one inside, which becomes the model centre.
    struct Case {
        const char* name;
        const char* text;
    };
    // Between them the texts cover a comment line, CRLF ends, a blank line, a plus sign, a last
    // line without an end, quoted names, semicolons and extra columns. In the reordered file the
    // header decides what a column means: "9 50 40" under "z x y" is the point (50, 40) at
    // elevation 9.
    const Case cases[] = {
        {"plain.xyz", "0 0 1\n100 0 2\n100 100 3\n0 100 4\n50 40 9\n"},
        {"tabs.xyz", "# surveyed 2024\r\n0\t0\t1\r\n\r\n100\t0\t2\r\n100\t100\t3\r\n0\t100\t4\r\n+50\t40\t9.0"},
        {"named.csv", "id,Easting,Northing,Elevation,code\n1,0,0,1,a\n2,100,0,2,b\n3,100,100,3,c\n4,0,100,4,d\n5,50,40,9,e\n"},
        {"quoted.csv", "\"X\";\"Y\";\"Z\"\n0;0;1\n100;0;2\n100;100;3\n0;100;4\n50;40;9\n"},
        {"reordered.txt", "z x y\n1 0 0\n2 100 0\n3 100 100\n4 0 100\n9 50 40\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        write_file(dir / c.name, c.text);
        const ToolRun run = thin({(dir / c.name).string(), "-o", (dir / "out.cmd").string()});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(summary_value(run.out, "points read"), 5) << c.name;
        const Commands cmd = read_commands(dir / "out.cmd");
        // This has to stop the test, since the lines below dereference the centre.
        ASSERT_TRUE(cmd.centre) << c.name;
        EXPECT_EQ(cmd.centre->x, 50);
        EXPECT_EQ(cmd.centre->y, 40);
        EXPECT_EQ(cmd.centre->z, 9);
        // The centre is written apart from the other points, so only the four corners are expected
        // here.
        EXPECT_EQ(positions(cmd.points), (std::set<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}})) << c.name;
    }
}

// The input's name goes into a comment card: a line end in it must not start a card there.
TEST(PointFiles, ANameWithALineEndStaysInItsComment) {
    TempDir dir;
    // A carriage return is legal in a POSIX file name, and terrain ends a line at one. Copied as
    // it stands, this name would close the comment card early and leave BUILD_MODEL.xyz at the
    // start of a card of its own.
    write_file(dir / "a\rBUILD_MODEL.xyz", "0 0 1\n100 0 2\n100 100 3\n0 100 4\n50 40 9\n");
    const ToolRun run = thin({(dir / "a\rBUILD_MODEL.xyz").string(), "-o", (dir / "out.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = read_file(dir / "out.cmd");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The carriage return has become an underscore.
    EXPECT_EQ(text.rfind("! thinsurvey 1.0 from a_BUILD_MODEL.xyz\n", 0), 0u) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A GeoTIFF of single-precision cells, written through GDAL.
void write_geotiff(const fs::path& path, int columns, int rows, const double* transform, const std::vector<float>& values,
                   const char* srs, std::optional<double> no_data) {
    // The driver cannot be looked up by name until the drivers are registered. Registering again
    // on a later call does no harm.
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), columns, rows, 1, GDT_Float32, nullptr);
    // A fatal assertion returns from this helper only; the calling test goes on and then fails at
    // its own check of the tool's status.
    ASSERT_NE(ds, nullptr);
    // With a null transform nothing is set, which gives a raster without georeferencing. The cast
    // is there because the C interface takes a non-const pointer.
    if (transform) GDALSetGeoTransform(ds, const_cast<double*>(transform));
    if (srs) {
        OGRSpatialReferenceH s = OSRNewSpatialReference(nullptr);
        OSRSetFromUserInput(s, srs);
        // The dataset keeps its own copy of the reference system, so the handle is destroyed right
        // afterwards.
        GDALSetSpatialRef(ds, s);
        OSRDestroySpatialReference(s);
    }
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    if (no_data) GDALSetRasterNoDataValue(band, *no_data);
    // The values are taken row by row from the top, and the two zeros at the end mean tightly
    // packed, so the vector must hold columns times rows floats. Reading and writing share one
    // buffer parameter, hence the cast.
    ASSERT_EQ(GDALRasterIO(band, GF_Write, 0, 0, columns, rows, const_cast<float*>(values.data()), columns, rows, GDT_Float32, 0, 0),
              CE_None);
    // Closing flushes the cells to disk. The tool runs as soon as this returns and needs the
    // finished file.
    GDALClose(ds);
}

TEST(Rasters, AGeoTiffIsReadWithItsGeoreferencingAndNoData) {
    TempDir dir;
    // 4 x 3 cells of 2 by 3 units from (1000, 5000) at the top-left; one cell without value.
    const double transform[6] = {1000, 2, 0, 5000, 0, -3};
    // The -1 at index 5 is row 1, column 1 counted from 0. It equals the no-data value passed
    // below, which leaves 11 of the 12 cells.
    const std::vector<float> z = {10, 14, 11, 17, 20, -1, 19, 12, 16, 11, 18, 15};
    write_geotiff(dir / "cells.tif", 4, 3, transform, z, "EPSG:32617", -1.0);
    const ToolRun run = thin({(dir / "cells.tif").string(), "-o", (dir / "cells.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(summary_value(run.out, "points read"), 11);
    EXPECT_EQ(summary_value(run.out, "cells without value"), 1);
    // Rough values: every cell with a value is kept, at its centre.
    std::set<std::pair<double, double>> expected;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Index 5 is the cell without value. The half steps move from a cell's corner to its
            // centre, and y falls as rows go down: row 0, column 0 gives (1001, 4998.5), and row
            // 2, column 3 gives (1007, 4992.5).
            if (r * 4 + c != 5) expected.insert({1000 + (c + 0.5) * 2, 5000 - (r + 0.5) * 3});
        }
    }
    // The expected set includes the cell that became the model centre, so all the points are
    // compared and not just the ones outside it.
    EXPECT_EQ(positions(read_commands(dir / "cells.cmd").all()), expected);
}

TEST(BreakLines, ArePassedThroughAndTheBoundaryLimitsTheData) {
    TempDir dir;
    // Cells of 10 from the origin put the centres at 5, 15 and so on up to 295 in both directions.
    write_ascii_grid(dir / "site.asc", 30, 30, 0, 0, 10, [](double x, double y) {
        return 100 + 15 * std::sin(x / 45) * std::cos(y / 60);
    });
    // A path, a closed contour and a boundary 20 units inside the grid on every side; the
    // card after BUILD_MODEL is never read.
    const std::vector<std::string> cards = {
        "PATH 50 50 101.5 120 60 102", "* 200 80 103",          "CONTOUR 40 200 104 100 230 160 200", "CLOSE",
        "DEFINE_BOUNDARY 20 20",       "INVERSE 280 20",        "NE 100 0",
        "INVERSE 280 280",             "INVERSE 20 280",        "CLOSE",
    };
    std::string text = "! break lines of the test\n";
    for (const auto& c : cards) text += c + "\n";
    // POINTS is a card the line reader refuses, so the run could not end with status 0 if reading
    // went on past BUILD_MODEL.
    write_file(dir / "lines.cmd", text + "BUILD_MODEL\nPOINTS 1 2 3\n");
    const ToolRun run = thin({(dir / "site.asc").string(), "--max-points", "150", "--lines", (dir / "lines.cmd").string(), "-o",
                              (dir / "site.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Cell centres 25 to 275 in both directions lie inside: 26 x 26 of the 900.
    EXPECT_EQ(summary_value(run.out, "points read"), 900);
    // 900 - 676 = 224 cells lie outside: the two outermost rings of centres, at 5, 15, 285 and
    // 295.
    EXPECT_EQ(summary_value(run.out, "outside the boundary"), 900 - 26 * 26);
    // Three from PATH with its continuation card and three from the contour; the boundary's
    // corners are not counted.
    EXPECT_EQ(summary_value(run.out, "break-line vertices"), 6);
    const Commands c = read_commands(dir / "site.cmd");
    // The cards must come through word for word and in order, because a continuation or a CLOSE
    // belongs to whatever stands before it.
    EXPECT_EQ(c.other_cards, cards);
    EXPECT_EQ(c.comments.back(), "break lines of the test");
    EXPECT_TRUE(c.ends_with_build);
    for (const Point& p : c.all()) {
        EXPECT_TRUE(p.x > 20 && p.x < 280 && p.y > 20 && p.y < 280) << p.x << " " << p.y;
    }
    const RunResult built = build_model(dir.path(), "site.cmd", "SITE");
    // Stops here if terrain did not finish, since the checks below read the model files it leaves.
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
    // The limit is tested on the built model, whose count takes in break-line vertices and points
    // terrain adds while building, and not just the data points written to the command file.
    EXPECT_LE(model_check::read_model(dir.path(), "SITE").npnt, 150);
}

TEST(BreakLines, StandWhereTheyMeetDataPoints) {
    TempDir dir;
    // A path through three cell centres, two of them corners of the grid's outer edge: the
    // path's own points stand there, and the cells are not written again.
    write_ascii_grid(dir / "site.asc", 10, 10, 0, 0, 10, rough);
    write_file(dir / "lines.cmd", "PATH 5 5 100 55 45 101 95 95 102\n");
    const ToolRun run = thin({(dir / "site.asc").string(), "--lines", (dir / "lines.cmd").string(), "-o", (dir / "site.cmd").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Commands c = read_commands(dir / "site.cmd");
    const auto kept = positions(c.all());
    for (auto p : {std::pair(5.0, 5.0), {55.0, 45.0}, {95.0, 95.0}}) EXPECT_FALSE(kept.count(p)) << p.first << " " << p.second;
    // The grid has 10 x 10 cells and three give way to the path's vertices, so 97 remain. No other
    // cell may be thinned out, or the counts here and below no longer hold.
    EXPECT_EQ(kept.size(), 100u - 3);
    const RunResult built = build_model(dir.path(), "site.cmd", "SITE");
    ASSERT_NE(built.output.find("NORMALLY"), std::string::npos) << built.output;
    EXPECT_EQ(built.output.find("not in the point file"), std::string::npos) << built.output;
    // The 97 cells and the path's three vertices make 100 again. A cell written twice or a vertex
    // lost would shift the total, while points terrain adds by itself are taken from its own
    // listing.
    EXPECT_EQ(model_check::read_model(dir.path(), "SITE").npnt, 100 + summary_value(built.output, "-----Points added"));
}

TEST(BadInput, IsRefusedWithNoOutput) {
    // Hides the fixture's surface of the same name inside this test. These are five good points,
    // for cases where the fault lies elsewhere.
    const std::string rough = "0 0 1\n100 0 2\n100 100 3\n0 100 4\n50 40 9\n";
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;  // name, contents
        std::vector<std::string> args;                            // "@" stands for the directory
        // 2 when the command line itself is wrong, such as a bad option value or picture name; 1
        // when a file or its contents are.
        int status;
        // Looked for within the error output, so it may stop short of the end, as the /proc case
        // does where the system's reason can vary.
        std::string message;
    };
    // Every byte value once, the zero byte included, so it passes neither for a raster nor for
    // text.
    std::string junk;
    for (int i = 0; i < 256; ++i) junk += char(i);
    std::string no_data = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\nNODATA_value -9999\n";
    no_data += "-9999 -9999 -9999\n-9999 -9999 -9999\n";
    const std::string grid_head = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\nNODATA_value -9999\n";
    // Six hundred rows announced, two there: read through a window far on, GDAL would look for
    // the missing rows again from every row, in a time that doubles with each.
    const std::string short_grid = "ncols 3\nnrows 600\nxllcorner 0\nyllcorner 0\ncellsize 5\n1 2 3\n4 5 6\n";
    const Case cases[] = {
        {{}, {"@/nosuch.tif"}, 1, "@/nosuch.tif: cannot open the file"},
        {{}, {"@/."}, 1, "@/.: cannot read the file: Is a directory"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--lines", "@/none.cmd"}, 1, "@/none.cmd: cannot open the file"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--lines", "@/."}, 1, "@/.: cannot read the file: Is a directory"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "-o", "@/no/such/dir/out.cmd"}, 1,
         "@/no/such/dir/out.cmd: cannot be written: there is no directory @/no/such/dir"},
        {{{"junk.bin", junk}}, {"@/junk.bin"}, 1, "@/junk.bin: neither a raster GDAL reads nor a point file"},
        {{{"empty.asc", no_data}}, {"@/empty.asc"}, 1, "@/empty.asc: the raster has no cell with a value"},
        {{{"p.xyz", "0 0 1\n1 1 x\n"}}, {"@/p.xyz"}, 1, "@/p.xyz:2: 'x' is not a number"},
        {{{"p.xyz", "0 0 1\n\n5 6\n"}}, {"@/p.xyz"}, 1, "@/p.xyz:3: 2 fields, not the three numbers X Y Z"},
        {{{"p.xyz", "0 0 1\n1 2 nan\n"}}, {"@/p.xyz"}, 1, "@/p.xyz:2: 'nan' is not a finite number"},
        // Beyond what terrain takes, and beyond what the thinning's whole-number grid can hold.
        {{{"p.xyz", "0 0 1\n1 1E106 2\n5 0 1\n"}}, {"@/p.xyz"}, 1,
         "@/p.xyz:2: '1E106' is beyond 1E15, more than terrain takes"},
        {{{"big.asc", grid_head + "1 2 3\n4 1E20 6\n"}}, {"@/big.asc"}, 1,
         "@/big.asc: the cell in row 2, column 2 lies beyond 1E15 in a coordinate, more than terrain takes"},
        {{{"short.asc", short_grid}}, {"@/short.asc", "--tile", "10"}, 1, "@/short.asc: cannot read row 3"},
        {{{"p.csv", "x,y,height\n1,2,3\n4,5\n"}}, {"@/p.csv"}, 1, "@/p.csv:3: 2 fields, the header names 3"},
        {{{"p.xyz", "0 0 1\n1 1 2\n2 2 5\n7 7 1\n"}}, {"@/p.xyz"}, 1, "@/p.xyz: the points all lie on one line"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--tolerance", "0"}, 2, "--tolerance needs a number greater than 0, not '0'"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--tolerance=-0.5"}, 2, "--tolerance needs a number greater than 0, not '-0.5'"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--tolerance", "half"}, 2, "--tolerance needs a number greater than 0, not 'half'"},
        // No more than a model holds.
        {{{"p.xyz", rough}}, {"@/p.xyz", "--max-points", "16387"}, 2, "--max-points needs a whole number from 1 to 16386, not '16387'"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--tile", "50", "--overlap", "-1"}, 2, "--overlap needs a number of at least 0, not '-1'"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--thin"}, 2, "unknown option --thin"},
        // One card of --lines that terrain would refuse (the reader's own tests hold the rest).
        {{{"p.xyz", rough}, {"l.cmd", "POINTS 1 2 3\n"}}, {"@/p.xyz", "--lines", "@/l.cmd"}, 1,
         "@/l.cmd:1: 'POINTS' cannot be passed through"},
        {{{"p.xyz", rough}, {"l.cmd", "DEFINE_BOUNDARY 500 500\nINVERSE 600 500\nINVERSE 600 600\nCLOSE\n"}},
         {"@/p.xyz", "--lines", "@/l.cmd"}, 1, "@/p.xyz: no data point lies inside the boundary"},
        // Names of the picture, and outputs that would replace what the run reads.
        {{{"p.xyz", rough}}, {"@/p.xyz", "--report", "@/error.jpg"}, 2,
         "--report @/error.jpg: a picture's name must end in .svg, .pdf or .png"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--report", "@/svg"}, 2, "--report @/svg: a picture's name must end in .svg, .pdf or .png"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--report", "@/no/such/error.svg"}, 1,
         "@/no/such/error.svg: cannot be written: there is no directory @/no/such"},
        {{{"p.xyz", rough}}, {"@/p.xyz", "--report", "@/p.xyz/error.svg"}, 1,
         "@/p.xyz/error.svg: cannot be written: @/p.xyz is not a directory"},
        // Not writable even for root: the run's work is done and then nothing is written.
        {{{"p.xyz", rough}}, {"@/p.xyz", "--report", "/proc/error.svg"}, 1, "/proc/error.svg: cannot "},
        {{{"p.xyz", rough}}, {"@/p.xyz", "-o", "@/e.svg", "--report", "@/./e.svg"}, 1,
         "@/./e.svg: is the same file as @/e.svg, which the run also writes"},
        {{{"p.png", rough}}, {"@/p.png", "--report", "@/p.png"}, 1, "@/p.png: would replace @/p.png, which the run reads"},
        {{{"p.xyz", rough}, {"l.cmd", "PATH 1 2 3 4 5 6\n"}}, {"@/p.xyz", "--lines", "@/l.cmd", "-o", "@/l.cmd"}, 1,
         "@/l.cmd: would replace @/l.cmd, which the run reads"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto at = [&](std::string s) {
            // Replaces the "@" alone and keeps the slash, at each place it occurs, since some
            // messages name two paths. An absolute path such as /proc/error.svg has no "@/" and is
            // left as it is.
            for (auto i = s.find("@/"); i != std::string::npos; i = s.find("@/", i)) s.replace(i, 1, dir.path().string());
            return s;
        };
        for (const auto& [name, contents] : c.files) write_file(dir / name, contents);
        // An older output must survive a run that fails.
        write_file(dir / "out.cmd", "old\n");
        std::vector<std::string> args = {"-o", (dir / "out.cmd").string()};  // a case's own -o comes later and wins
        for (const auto& a : c.args) args.push_back(at(a));
        const ToolRun run = thin(args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find("thinsurvey: " + at(c.message)), std::string::npos) << run.err;
        // A failed run prints no summary, so a script cannot take its output for a result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_file(dir / "out.cmd"), "old\n") << c.message;
        EXPECT_TRUE(temporaries(dir.path()).empty()) << c.message;
        // No case supplies an .svg of its own, so one found here could only be a picture written
        // by the failed run.
        for (const auto& e : fs::directory_iterator(dir.path())) {
            EXPECT_NE(e.path().extension(), ".svg") << c.message;
        }
    }
}

TEST(BadInput, AnUnwritableDirectoryIsFoundBeforeTheWork) {
    // Permission bits do not hold root back, so the directory below would not be locked for it.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
    TempDir dir;
    write_file(dir / "p.xyz", "0 0 1\n100 0 2\n100 100 3\n0 100 4\n50 40 9\n");
    fs::create_directory(dir / "locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const ToolRun run = thin({(dir / "p.xyz").string(), "-o", (dir / "out.cmd").string(), "--report",
                              (dir / "locked/error.svg").string()});
    // Given back before the checks, so that the directory can be inspected and removed whatever
    // the outcome.
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "thinsurvey: " + (dir / "locked/error.svg").string() + ": cannot be written: the directory " +
                           (dir / "locked").string() + " is not writable\n");
    EXPECT_EQ(run.out, "");
    // This output's own directory is writable, yet the file must be absent: a fault in one output
    // keeps the other from being written.
    EXPECT_FALSE(fs::exists(dir / "out.cmd"));
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

TEST(BadInput, RastersWithoutProjectedCoordinatesAreRefused) {
    TempDir dir;
    // One value for each of the 4 x 3 cells. The surface is flat because only the georeferencing
    // is under test.
    const std::vector<float> z(12, 5.0f);
    const double degrees[6] = {-84.0, 0.001, 0, 36.4, 0, -0.001};
    // The first raster is fully georeferenced, but in degrees, which cannot be used as plan
    // distances beside elevations; the second has neither a transform nor a reference system. Each
    // must get its own message.
    write_geotiff(dir / "degrees.tif", 4, 3, degrees, z, "EPSG:4326", std::nullopt);
    write_geotiff(dir / "bare.tif", 4, 3, nullptr, z, nullptr, std::nullopt);
    const ToolRun geographic = thin({(dir / "degrees.tif").string(), "-o", (dir / "out.cmd").string()});
    EXPECT_EQ(geographic.status, 1);
    EXPECT_NE(geographic.err.find("degrees.tif: the raster is in geographic coordinates"), std::string::npos) << geographic.err;
    const ToolRun bare = thin({(dir / "bare.tif").string(), "-o", (dir / "out.cmd").string()});
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("bare.tif: the raster has no georeferencing"), std::string::npos) << bare.err;
    EXPECT_FALSE(fs::exists(dir / "out.cmd"));
}

TEST(CommandLine, HelpAndVersion) {
    const ToolRun help = thin({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: thinsurvey INPUT -o OUTPUT.cmd", 0), 0u);
    // The leading line end and spaces pin the option to the start of its line and to its column in
    // the help text.
    EXPECT_NE(help.out.find("\n      --report FILE     also draw where the error is, as SVG, PDF or PNG"), std::string::npos);
    // --help answers whatever else the line holds.
    EXPECT_EQ(thin({"--tolerance", "0", "--help"}).status, 0);
    const ToolRun version = thin({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "thinsurvey (earthwork design suite) 1.0\n");
    const ToolRun nothing = thin({});
    EXPECT_EQ(nothing.status, 2);
    // Compared whole, so that the fault and the hint are the only things printed.
    EXPECT_EQ(nothing.err, "thinsurvey: no input file\nTry 'thinsurvey --help' for more information.\n");
}

}  // namespace
