// Whole TERRAIN runs through the mesh stages: the model written is consistent, and a run
// that cannot make a mesh leaves no model.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

using testing_support::TempDir;

namespace {

std::string run_terrain(const TempDir& dir, const std::string& commands, int& status) {
    testing_support::write_file(dir / "in.txt", commands);
    const auto result = testing_support::run_program("terrain", dir.path(), "in.txt\nn\nSITE\n");
    status = result.status;
    return result.output;
}

// Points on whole units in a 100 x 100 square about (500, 700), as POINTS cards.
std::string scattered_points(int count) {
    std::ostringstream out;
    std::set<std::pair<int, int>> used;
    unsigned seed = 987;
    while (static_cast<int>(used.size()) < count) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 16) % 101);
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 16) % 101);
        if (!used.insert({x, y}).second) continue;
        out << "POINTS " << 450 + x << " " << 650 + y << " " << 100 + (x * y) % 7 << "\n";
    }
    return out.str();
}

}  // namespace

TEST(MeshRun, ScatteredPointsMakeAConsistentModel) {
    TempDir dir;
    int status = 0;
    const std::string output = run_terrain(dir, scattered_points(300) + "BUILD_MODEL\n", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
    const auto model = model_check::read_model(dir.path(), "SITE");
    EXPECT_GT(model.ntri, model.npnt - 1);  // the notches of the fan were filled
}

TEST(MeshRun, NeedleThinLayoutsMakeAConsistentModel) {
    // Coordinates so far apart that single precision misjudges needle-thin quadrilaterals
    // (the shape optimisation) and turns of the outer edge (the concavity filling): no edge may
    // end up with three triangles. In the second layout the centre falls among the points
    // biased by 1E12, the rest lie too far from it to be kept, and the two left cannot
    // surround it: no model at all rather than a broken one.
    // At its first build, the first layout folds (a triangle lies over its three neighbours):
    // the model is built again with exact decisions, and the listing says so.
    struct Case {
        const char* input;
        bool model;
        const char* rebuilt;
    };
    const Case cases[] = {
        {"POINTS 1000019 1000018 1\n* 1000025 2 1\n* 1000000 1000004 1\n* 1000012 29 5\n"
         "* 1000000 1000028 1\n* 1000004 24 3\n* 1000007 26 0\n",
         true, "the mesh broke rule fold at triangle 2:\n             built again with exact decisions"},
        {"POINTS -831469.6 555570.23302 3.956084 382683.43 -923879.53 2\n"
         "* -6.6913 7.431448 1.23 -382683.4 -923879.5 1 1.05 9.945219 1.895\n"
         "* -1.05 -9.95 2.039 -10 2.1 3 9.135455 4 1.235 -1000000 0 3.6125\n"
         "* -1.05 9.945219 2.7\nSET_BIAS 0.5 1000000000000 1000000000000\n"
         "POINTS -195090.322 980785.3 2\nPOINTS 9.8 2.079117 4.485 0 -1000000 3.691\n",
         false, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        int status = 0;
        const std::string output = run_terrain(dir, c.input, status);
        EXPECT_EQ(status == 0, c.model) << output;
        if (c.model) {
            EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "") << c.input;
            EXPECT_NE(output.find(c.rebuilt), std::string::npos) << output;
        } else {
            EXPECT_NE(output.find("points do not surround the centre"), std::string::npos) << output;
            EXPECT_FALSE(std::filesystem::exists(dir / "SITE.HED"));
        }
    }
}

TEST(MeshRun, BoundaryKeepsOutsideNotchesOpen) {
    // A fan with a notch at (503, 697), far outside a small boundary about the centre.
    const std::string points =
        "CENTER 500 700 10\n"
        "POINTS 510 700 10  500 710 10  490 700 10  500 690 10  503 697 10\n";
    struct Case {
        const char* boundary;
        int triangles;
    };
    const Case cases[] = {
        {"", 6},
        {"DEFINE_BOUNDARY 499 699\nINVERSE 501 699\nINVERSE 501 701\nINVERSE 499 701\nCLOSE\n", 5},
    };
    for (const auto& c : cases) {
        TempDir dir;
        int status = 0;
        const std::string output =
            run_terrain(dir, std::string(c.boundary) + points + "BUILD_MODEL\n", status);
        EXPECT_EQ(status, 0) << output;
        const auto model = model_check::read_model(dir.path(), "SITE");
        EXPECT_EQ(model.ntri, c.triangles) << c.boundary;
        EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
    }
}

TEST(MeshRun, NoMeshNoModel) {
    struct Case {
        const char* points;
        const char* message;
    };
    const Case cases[] = {
        {"POINTS 100 100 5\n", "only 0 point(s) besides the centre"},
        {"POINTS 100 100 5  110 100 6\n", "only 1 point(s) besides the centre"},
        {"CENTER 100 100 5\nPOINTS 110 100 6  120 100 7  130 100 8\n",
         "all points lie on one ray from the centre"},
        {"CENTER 100 100 5\nPOINTS 110 100 6  100 110 7\n",
         "points do not surround the centre"},
        {"CENTER 100 100 5\nPOINTS 110 100 6  110 110 7  100 110 8\n",
         "points do not surround the centre"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        int status = 0;
        const std::string output =
            run_terrain(dir, std::string(c.points) + "BUILD_MODEL\n", status);
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(output.find("ABNORMALLY"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(dir / "SITE.HED"));
        EXPECT_FALSE(std::filesystem::exists(dir / "SITE.TRI"));
        EXPECT_FALSE(std::filesystem::exists(dir / "SITE.PNT"));
    }
}

TEST(MeshRun, PointsLeftOutOrMovedAreReported) {
    // 510.5 lies 0.5 beyond 510 on the same ray from the centre, 500.5 700.2 within one unit
    // of the centre: both are left out, and said so once. The path's second point lies 0.4 from
    // its first: it is left out of the path, by name. The path from (510, 710) to (490, 690)
    // passes 0.5 from the centre, which takes the path's elevation there.
    TempDir dir;
    int status = 0;
    const std::string output = run_terrain(
        dir,
        "CENTER 500 700 10\n"
        "POINTS 510 700 1  510.5 700 2  500.5 700.2 3  500 710 4  490 700 5  500 690 6\n"
        "PATH 520 720 5  520.4 720 5  530 730 5\n"
        "PATH 510 711.7 8  490 689.7 8\n"
        "BUILD_MODEL\n",
        status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("     2 point(s) within 1 unit of another point: left out"), std::string::npos) << output;
    EXPECT_NE(output.find("path 1 point 520.40 720.00\n             is too near the last point: left out"), std::string::npos)
        << output;
    EXPECT_NE(output.find("     1 point(s) moved onto a path or contour within snap distance"), std::string::npos)
        << output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
}

TEST(MeshRun, PointsMovedAreReportedOnceForTheModelKept) {
    // The first build of this needle-thin layout folds and is built again exactly. The path
    // from (1000003, 20) to (1000020, 1000025) passes about 1.0 from (1000004, 24) and from
    // (1000019, 1000018), both within the snap distance of 1.5: the model kept moves those two
    // onto it. The thrown-away build's own count is not said.
    TempDir dir;
    int status = 0;
    const std::string output = run_terrain(
        dir,
        "POINTS 1000019 1000018 1\n* 1000025 2 1\n* 1000000 1000004 1\n* 1000012 29 5\n"
        "* 1000000 1000028 1\n* 1000004 24 3\n* 1000007 26 0\n"
        "PATH 1000003 20 7 1000020 1000025 7\nBUILD_MODEL\n",
        status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("built again with exact decisions"), std::string::npos) << output;
    const std::string moved = " point(s) moved onto a path or contour within snap distance";
    const auto first = output.find(moved);
    EXPECT_EQ(output.rfind(moved), first) << output;
    EXPECT_NE(output.find("     2" + moved + "\n **REPORTED BY** PTHFIX\n NORMALLY"), std::string::npos) << output;
    EXPECT_EQ(model_check::describe(model_check::model_problems(dir.path(), "SITE")), "");
}

TEST(MeshRun, PointLeftOutOfALineIsNamedWithoutASignedZero) {
    // The path's second point lies 0.304 from its first: left out, by name. Its x, -0.004,
    // shows as zero, and zero has no sign.
    TempDir dir;
    int status = 0;
    const std::string output = run_terrain(
        dir,
        "CENTER 0 0 10\nPOINTS 10 0 1  0 10 1  -10 0 1  0 -10 1\n"
        "PATH 0.3 5 5  -0.004 5 5  -5 5 5\nBUILD_MODEL\n",
        status);
    EXPECT_NE(output.find("path 1 point 0.00 5.00\n             is too near the last point: left out"), std::string::npos)
        << output;
}
