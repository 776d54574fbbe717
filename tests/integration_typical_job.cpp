// The typical job on a small site (a 10 x 10 grid of survey points), program after program, each
// driven by piped answers.
#include <gtest/gtest.h>

#include <cmath>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

const std::filesystem::path kSample = std::filesystem::path(EARTHWORK_FIXTURES) / "small_site";

using Section = CrossSection;

class TypicalJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        for (const auto& entry : std::filesystem::directory_iterator(kSample)) {
            std::filesystem::copy(entry.path(), dir_->path() / entry.path().filename());
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static TempDir* dir_;
};

TempDir* TypicalJob::dir_ = nullptr;

TEST_F(TypicalJob, RunsFromSurveyPointsToMergedSections) {
    const auto& dir = dir_->path();

    // Converter: boundary round the corners, a break line, the remaining points, quit.
    const RunResult conv = run_program(
        "ptconv", dir,
        "site.pts\nsite.cmd\n4\n1\n-1 -1\n10\n-1 1\n100\n1 1\n91\n1 -1\n0\n1\n5\n15\n25\n35\n45\n0\n2\n5\n");
    ASSERT_EQ(conv.status, 0) << conv.output;
    const std::string commands = read_file(dir / "site.cmd");
    EXPECT_EQ(commands.substr(commands.size() - 11), "BUILD_MODEL");
    // The second point numbered 57 became 1057.
    EXPECT_NE(read_file(dir / "PTREC").find("Point # 57 changed to 1057"), std::string::npos);

    // Existing-ground model and the design model.
    RunResult site = run_program("terrain", dir, "site.cmd\nn\nSITE\n");
    ASSERT_EQ(split_lines(site.output).back(), " NORMALLY") << site.output;
    EXPECT_EQ(site.status, 0);
    const auto site_model = model_check::read_model(dir, "SITE");
    EXPECT_TRUE(model_check::model_problems(dir, "SITE").empty())
        << model_check::describe(model_check::model_problems(dir, "SITE"));
    RunResult road = run_program("terrain", dir, "design.cmd\nn\nROAD\n");
    ASSERT_EQ(split_lines(road.output).back(), " NORMALLY") << road.output;
    EXPECT_TRUE(model_check::model_problems(dir, "ROAD").empty());
    // Both models are byte for byte those made before the models were checked and, when broken,
    // built again (digests recorded then).
    const auto digest = [&](const std::string& file) {
        uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
        for (const uint8_t b : read_bytes(dir / file)) h = (h ^ b) * 0x100000001b3ull;
        return h;
    };
    EXPECT_EQ(digest("SITE.HED"), 0xcd8d51b1a1342a8dull);
    EXPECT_EQ(digest("SITE.PNT"), 0x2d076fa06e6fcd70ull);
    EXPECT_EQ(digest("SITE.TRI"), 0x1da9dfda580f2f5eull);
    EXPECT_EQ(digest("ROAD.HED"), 0x6fd335ba42cea9abull);
    EXPECT_EQ(digest("ROAD.PNT"), 0xf78cad467435190eull);
    EXPECT_EQ(digest("ROAD.TRI"), 0x46615555d463ff53ull);
    // No scratch file is left behind.
    for (const char* scratch : {"SCRATCH", "TMPPTF", "SCRTC1", "SCRTC2", "SCRTC3", "SCRTC4", "SCRTC5",
                                "CONLST", "PTHLST", "OPTSCR"}) {
        EXPECT_FALSE(std::filesystem::exists(dir / scratch)) << scratch;
    }

    // The report: the sample spans 5000-5180 east and 10000-10180 north.
    const RunResult report = run_program("velkaro", dir, "SITE\n");
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.output.find("     X coordinate      5000.0                       5180.0"), std::string::npos)
        << report.output;
    EXPECT_NE(report.output.find("     Y coordinate     10000.0                      10180.0"), std::string::npos);

    // Sections: existing ground through SITE, finish ground through ROAD.
    ASSERT_EQ(run_program("tolm", dir, "road_exist.tlm\nexist.xs\nn\nSITE\n").status, 0);
    ASSERT_EQ(run_program("tolm", dir, "road_finish.tlm\nfinish.xs\nn\nROAD\n").status, 0);
    const auto exist = read_cross_sections(dir / "exist.xs");
    const auto finish = read_cross_sections(dir / "finish.xs");
    ASSERT_FALSE(exist.empty());
    ASSERT_EQ(exist.size(), finish.size());
    // Stations every 20 m from 0 plus the selected 50 and 130, to the end of the alignment
    // (80 + 200 x 15 degrees + 30 = 162.36).
    const std::vector<double> stations = {0, 20, 40, 50, 60, 80, 100, 120, 130, 140, 160};
    ASSERT_GE(exist.size(), stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        EXPECT_NEAR(exist[i].station, stations[i], 0.005) << i;
        EXPECT_EQ(exist[i].label, "EXIST");
        EXPECT_EQ(finish[i].label, "FINISH");
        ASSERT_FALSE(exist[i].points.empty());
        EXPECT_NEAR(exist[i].points.front().first, -40, 0.005);
        EXPECT_NEAR(exist[i].points.back().first, 40, 0.005);
    }
    // On the first straight (due north from 5090, 10010) the design plane rises 3 % to the
    // north, so every finish elevation is 102 + 0.03 x (10 + station).
    for (const Section& s : finish) {
        if (s.station > 80.001) break;
        for (const auto& [offset, z] : s.points) EXPECT_NEAR(z, 102 + 0.03 * (10 + s.station), 0.006) << s.station;
    }

    // Merged by station: at every station the existing section, then the finish section.
    const RunResult merge = run_program("sorvin", dir, "exist.xs\nfinish.xs\nmerged.xs\n");
    EXPECT_EQ(merge.status, 0);
    EXPECT_EQ(split_lines(merge.output).back(), " NORMALLY");
    const auto merged = read_cross_sections(dir / "merged.xs");
    ASSERT_EQ(merged.size(), 2 * exist.size());
    for (std::size_t i = 0; i < exist.size(); ++i) {
        EXPECT_EQ(merged[2 * i].label, "EXIST");
        EXPECT_EQ(merged[2 * i + 1].label, "FINISH");
        EXPECT_NEAR(merged[2 * i].station, exist[i].station, 0.005);
        EXPECT_NEAR(merged[2 * i + 1].station, exist[i].station, 0.005);
        EXPECT_EQ(merged[2 * i].points.size(), exist[i].points.size());
    }
}

}  // namespace
