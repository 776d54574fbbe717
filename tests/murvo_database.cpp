// The cross-section database reader: positioning in a range, stepping, shifts, counts out of
// range, and the completion of the finish line with ditches and side slopes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "murvo/section_database.hpp"
#include "suite/files.hpp"
#include "support/murvo_database_writer.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;
using murvo_fixtures::DatabaseHeader;
using murvo_fixtures::DatabaseSection;
using murvo_fixtures::database_header;

namespace {

class DatabaseTest : public murvo_fixtures::MurvoTest {
protected:
    DatabaseTest()
        : MurvoTest(murvo_fixtures::SECTION_DATABASE, murvo_fixtures::Catalogue::open) {}

    void open(const DatabaseHeader& header, const std::vector<DatabaseSection>& sections) {
        ASSERT_FALSE(open_database(header, sections));
    }

    static DatabaseSection plain(float station) {
        DatabaseSection s;
        s.station = station;
        s.existing_offset = {-10, 10};
        s.existing_elevation = {0, 0};
        s.finish_offset = {-2, 2};
        s.finish_elevation = {1, 1};
        s.has_finish = false;  // no assembly: the lists stay as stored
        return s;
    }

    // Three sections at 100, 110 and 120.
    void open_three() { open(database_header(100, 120), {plain(100), plain(110), plain(120)}); }

    std::vector<std::pair<float, float>> finish_points() const {
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i < section().finish_count; ++i) {
            points.emplace_back(section().finish_offset[i], section().finish_elevation[i]);
        }
        return points;
    }
};

void expect_points(const std::vector<std::pair<float, float>>& got,
                   const std::vector<std::pair<float, float>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-4) << "point " << i + 1;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-4) << "point " << i + 1;
    }
}

}  // namespace

TEST_F(DatabaseTest, OpenReadsTheHeader) {
    DatabaseHeader h = database_header(100, 120);
    h.finish_shift = 1.5f;
    h.existing_offset_shift = -2.0f;
    open(h, {plain(100), plain(110), plain(120)});
    const DBPOS& p = database_position();
    EXPECT_EQ(p.database_first, 100.0f);
    EXPECT_EQ(p.database_last, 120.0f);
    EXPECT_EQ(p.finish_shift, 1.5f);
    EXPECT_EQ(p.existing_offset_shift, -2.0f);
    EXPECT_EQ(p.last_record, 5);
}

TEST_F(DatabaseTest, OpenFailsForAMissingOrEmptyFile) {
    EXPECT_TRUE(OPNXST("NOSUCH.XS"));
    testing_support::write_file(dir / "EMPTY.XS", "");
    EXPECT_TRUE(OPNXST("EMPTY.XS"));
}

TEST_F(DatabaseTest, RangeMustStartAndEndAtTheDatabase) {
    struct Case {
        float first, last;
        bool failed;
        const char* message;  // expected in the screen output, or nullptr
        float station;        // the section reached
    };
    const Case cases[] = {
        {120.0f, 120.0f, false, nullptr, 120},     // a range of the last section alone
        {100.0f, 100.0f, false, nullptr, 100},     // and of the first alone
        {99.2f, 120.0f, false, nullptr, 100},      // 0.8 below the first station
        {99.0f, 120.0f, true, "FIRST station", 0},  // 1.0 below
        {105.0f, 120.0f, true, "FIRST station", 0}, // between two sections, 5 from both
        {110.9f, 120.0f, false, nullptr, 110},     // within 1.0 of a section
        {120.5f, 120.0f, true, "FIRST station", 0}, // beyond the last station
        {100.0f, 99.5f, true, "LAST station", 0},   // before the first station
        {100.0f, 120.8f, false, nullptr, 100},     // within 0.9 after the last
        {100.0f, 121.0f, true, "LAST station", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " .. " + std::to_string(c.last));
        restart();
        open_three();
        EXPECT_EQ(position(c.first, c.last), c.failed);
        EXPECT_EQ(database_position().read_failed, c.failed);
        if (c.message) {
            EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
            EXPECT_NE(screen.find("READX"), std::string::npos);
        } else {
            EXPECT_EQ(screen, "");
            EXPECT_EQ(section().station, c.station);
        }
    }
}

TEST_F(DatabaseTest, NextStepsToTheEndOfTheRange) {
    struct Case {
        float first, last;
        std::vector<float> stations;
    };
    const Case cases[] = {
        {100, 120, {100, 110, 120}},
        {100, 110, {100, 110}},
        {100, 115, {100, 110}},  // 120 lies more than 1.0 beyond LAST
        {110, 120, {110, 120}},
    };
    for (const Case& c : cases) {
        restart();
        open_three();
        ASSERT_FALSE(position(c.first, c.last));
        std::vector<float> seen{section().station};
        while (!RDNXT()) seen.push_back(section().station);
        EXPECT_EQ(seen, c.stations);
    }
}

TEST_F(DatabaseTest, TheEndOfTheDatabaseBeforeLastIsReported) {
    // The header promises more than the file holds.
    open(database_header(100, 130), {plain(100), plain(110), plain(120)});
    ASSERT_FALSE(position(100, 130));
    EXPECT_FALSE(RDNXT());
    EXPECT_FALSE(RDNXT());
    EXPECT_TRUE(RDNXT());
    EXPECT_TRUE(database_position().read_failed);
    EXPECT_NE(screen.find("LAST station"), std::string::npos);
    EXPECT_NE(screen.find("NEXTX"), std::string::npos);
}

TEST_F(DatabaseTest, AHeaderNamingRecordsBeyondTheFileIsLimited) {
    DatabaseHeader h = database_header(100, 120);
    h.last_record = 40;
    open(h, {plain(100), plain(110), plain(120)});
    EXPECT_EQ(database_position().last_record, 5);
    EXPECT_NE(screen.find("WARNING"), std::string::npos);
    ASSERT_FALSE(position(100, 120));
    int sections = 1;
    while (!RDNXT()) ++sections;
    EXPECT_EQ(sections, 3);
}

TEST_F(DatabaseTest, NoMoreIsReadThanAHeaderCanCount) {
    // Record numbers are 16-bit: of a file longer than 32767 records of 1856 bytes the rest is
    // never reached, and is not read. The file here runs on (sparse) past that.
    murvo_fixtures::write_database(dir / "DB.XS", database_header(100, 120), {plain(100), plain(110), plain(120)});
    constexpr std::uintmax_t most = 32767u * 1856u;
    std::filesystem::resize_file(dir / "DB.XS", most + 1000u * 1856u);
    ASSERT_FALSE(OPNXST("DB.XS"));
    EXPECT_EQ(suite::direct_byte_count(2), most);  // the database's unit
    EXPECT_EQ(database_position().last_record, 5);
    ASSERT_FALSE(position(100, 120));
    int sections = 1;
    while (!RDNXT()) ++sections;
    EXPECT_EQ(sections, 3);
}

TEST_F(DatabaseTest, ShiftsMoveFinishElevationsAndExistingOffsets) {
    DatabaseHeader h = database_header(100, 100);
    h.finish_shift = 1.5f;
    h.existing_offset_shift = 2.0f;
    DatabaseSection s = plain(100);
    s.finish_shift = 0.25f;
    open(h, {s});
    ASSERT_FALSE(position(100, 100));
    expect_points(finish_points(), {{-2, 2.75f}, {2, 2.75f}});
    EXPECT_EQ(section().existing_offset[0], -12.0f);
    EXPECT_EQ(section().existing_offset[1], 8.0f);
    EXPECT_EQ(section().existing_elevation[0], 0.0f);
}

TEST_F(DatabaseTest, CountsBeyondTheirTablesAreClamped) {
    DatabaseHeader h = database_header(100, 100);
    DatabaseSection s = plain(100);
    s.existing_count = 150;
    s.finish_count = -3;
    s.left_ditch.count = 7;
    s.right_ditch.count = -1;
    s.left_cut.rows = 9;
    s.right_fill.rows = -2;
    open(h, {s});
    ASSERT_FALSE(position(100, 100));
    EXPECT_EQ(section().existing_count, 100);
    EXPECT_EQ(section().finish_count, 0);
    EXPECT_EQ(section().left_ditch.count, 5);
    EXPECT_EQ(section().right_ditch.count, 0);
    EXPECT_EQ(section().left_cut.rows, 4);
    EXPECT_EQ(section().right_fill.rows, 0);
    EXPECT_NE(screen.find("point count"), std::string::npos);
    EXPECT_NE(screen.find("ditch point count"), std::string::npos);
    EXPECT_NE(screen.find("slope table rows"), std::string::npos);
}

// Flat ground at 10, the design 2 below it with a ditch on each side, cut slopes. Worked by
// hand:
//   left ditch (-2,-1), (-1,-1) from (-5,8): (-7,7), (-6,7); its first point lies below the
//   ground, so it is added; right ditch (1,-1), (2,-1) from (5,8): (6,7), (7,7).
//   Left: ground 10 at -7 is above 7, cut: row 0.5 x 4 gives (-11,9), no crossing (the line
//   reaches 10 at -13); tie 3 gives (-14,10).
//   Right: cut: row 1.0 x 1 gives (8,8); row 0.5 x 6 toward (14,11) meets the ground at (12,10).
TEST_F(DatabaseTest, CutSectionGetsDitchesAndSlopes) {
    DatabaseSection s = murvo_fixtures::cut_section();
    s.left_fill = {{-9}, {9}, 1};  // not used: the left end is in cut
    s.right_cut_tie = 50;  // not reached: the second row meets the ground
    open(database_header(200, 200), {s});
    ASSERT_FALSE(position(200, 200));
    expect_points(finish_points(), {{-14, 10}, {-11, 9}, {-7, 7}, {-6, 7}, {-5, 8}, {5, 8},
                                    {6, 7}, {7, 7}, {8, 8}, {12, 10}});
    const XSECT& x = section();
    EXPECT_TRUE(x.left_ditch_added);
    EXPECT_TRUE(x.right_ditch_added);
    EXPECT_EQ(x.left_ditch_start, 3);
    EXPECT_EQ(x.left_hinge, 3);
    EXPECT_EQ(x.right_ditch_start, 6);
    EXPECT_EQ(x.right_hinge, 8);
    EXPECT_EQ(screen, "");
}

// Ground rising 0.1 per unit from (-10,-1) to (10,1), the design at 2 from -3 to 3 (fill).
//   The left ditch's first point (-4,1.5) lies above the ground: no ditch.
//   Left fill row -0.5 x 2 gives (-5,1) (the line meets the ground only at -8.75); tie 2 gives
//   (-7,-0.7) on the ground.
//   Right fill row -0.05 x 10 gives (13,1.5), beyond the existing ground: message 121, no
//   right hinge.
TEST_F(DatabaseTest, FillSectionEndsAtTheTieOrFails) {
    DatabaseHeader h = database_header(300, 300);
    DatabaseSection s;
    s.station = 300;
    s.existing_offset = {-10, 10};
    s.existing_elevation = {-1, 1};
    s.finish_offset = {-3, 3};
    s.finish_elevation = {2, 2};
    s.left_ditch = {{-1}, {-0.5f}, 1};
    s.left_fill = {{-0.5f}, {2}, 1};
    s.left_fill_tie = 2;
    s.right_fill = {{-0.05f}, {10}, 1};
    s.right_fill_tie = 1;
    open(h, {s});
    ASSERT_FALSE(position(300, 300));
    expect_points(finish_points(), {{-7, -0.7f}, {-5, 1}, {-3, 2}, {3, 2}, {13, 1.5f}});
    const XSECT& x = section();
    EXPECT_FALSE(x.left_ditch_added);
    EXPECT_FALSE(x.right_ditch_added);
    EXPECT_EQ(x.left_hinge, 3);
    EXPECT_EQ(x.right_hinge, 0);
    EXPECT_NE(screen.find("right side slope beyond"), std::string::npos);
    EXPECT_NE(screen.find("RGHSLP"), std::string::npos);
}

TEST_F(DatabaseTest, SectionWithoutExistingGroundIsNotCompleted) {
    DatabaseHeader h = database_header(400, 400);
    DatabaseSection s;
    s.station = 400;
    s.has_existing = false;
    s.finish_offset = {-3, 3};
    s.finish_elevation = {2, 2};
    s.left_ditch = {{-1}, {-0.5f}, 1};
    s.left_fill = {{-0.5f}, {2}, 1};
    open(h, {s});
    ASSERT_FALSE(position(400, 400));
    expect_points(finish_points(), {{-3, 2}, {3, 2}});
    EXPECT_EQ(section().left_hinge, 0);
    EXPECT_EQ(section().right_hinge, 0);
}

TEST(DatabaseGeometry, Crossings) {
    struct Case {
        float g[4], s[4];
        bool found;
        float x, y;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, true, 5, 5},
        {{0, 0, 10, 0}, {10.04f, -1, 10.04f, 1}, true, 10.04f, 0},  // within the 0.05 margin
        {{0, 0, 10, 0}, {10.06f, -1, 10.06f, 1}, false, 0, 0},
        {{5, -10, 5, 10}, {0, 0, 10, 5}, true, 5, 2.5f},             // vertical ground
        {{5, -10, 5, 10}, {6, -10, 6, 10}, false, 0, 0},             // both vertical
        {{0, 0, 10, 10}, {0, 1, 10, 11}, false, 0, 0},               // parallel
        {{0, 0, 10, 0}, {20, 5, 30, -5}, false, 0, 0},               // beyond the ground
    };
    for (const Case& c : cases) {
        const Crossing r = CROSS(c.g[0], c.g[1], c.g[2], c.g[3], c.s[0], c.s[1], c.s[2], c.s[3]);
        EXPECT_EQ(r.found, c.found);
        if (c.found) {
            EXPECT_NEAR(r.x, c.x, 1e-5);
            EXPECT_NEAR(r.y, c.y, 1e-5);
        }
    }
}

TEST(DatabaseGeometry, BracketsAndElevations) {
    const float offsets[] = {0, 10, 20};
    const float elevations[] = {5, 7, 3};
    struct Case {
        float x;
        int index;
        bool outside;
        float y;
    };
    const Case cases[] = {
        {0, 2, false, 5}, {10, 2, false, 7}, {15, 3, false, 5}, {20, 3, false, 3},
        {-1, 0, true, -99}, {21, 0, true, -99},
    };
    for (const Case& c : cases) {
        const Bracket b = BRACKT(offsets, c.x, 3);
        EXPECT_EQ(b.outside, c.outside);
        if (!c.outside) {
            EXPECT_EQ(b.index, c.index);
        }
        float y = -99;
        EXPECT_EQ(GETPNT(offsets, elevations, 3, c.x, y), c.outside);
        EXPECT_FLOAT_EQ(y, c.y);
    }
    EXPECT_TRUE(BRACKT(offsets, 5, 1).outside);  // one point holds no segment
    EXPECT_EQ(GELV(5, 3, 5.005f, 1, 5), 1.0f);   // offsets too close: the lower elevation
    EXPECT_FLOAT_EQ(GELV(0, 0, 4, 2, 1), 0.5f);
}
