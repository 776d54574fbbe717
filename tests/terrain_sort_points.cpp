// Point file creation and the external sort: model coordinates, angles and distances about the
// centre, the order, and the removal of points near the centre and of near-duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/terrain_input_harness.hpp"
#include "terrain/dialogue.hpp"
#include "terrain/point_sort.hpp"

using terrain_input_harness::InputRun;
using terrain_input_harness::lines_starting;

namespace {

// After the sort PTRI still holds each point's input sequence number, so this list shows both
// which points were kept and in what order.
std::vector<int16_t> input_numbers(const std::vector<model::WorkPoint>& points) {
    std::vector<int16_t> numbers;
    for (const auto& p : points) numbers.push_back(p.PTRI);
    return numbers;
}

// The angle of a direction as the point file gives it: the decimal constants, in double, then
// rounded to a single.
float expected_angle(double radians) {
    // atan2 gives -pi to pi; adding two turns makes the sum positive, and the next line takes off
    // the whole turns. For -pi/2: 10.99557 less one turn is 4.71239. The constants are rounded, so
    // direction 0 comes out near 4e-9 instead of 0.
    const double a = radians + 12.56637062;
    return static_cast<float>(a - 6.283185308 * std::trunc(a / 6.283185308));
}

}  // namespace

TEST(TerrainSort, CentreFirstThenByAngle) {
    InputRun run;
    // CENTER takes sequence number 1 and the POINTS triples take 2 to 5 in the order given.
    ASSERT_FALSE(run.read("CENTER 100 200 10\nPOINTS 100 205 11 95 200 12 105 200 13 100 195 14\n"));
    const auto points = run.sort();
    ASSERT_EQ(points.size(), 5u);
    const model::WorkPoint& centre = points[0];
    EXPECT_EQ(centre.X, 0.0f);
    EXPECT_EQ(centre.Y, 0.0f);
    EXPECT_EQ(centre.Z, 0.0f);
    EXPECT_EQ(centre.ANGLE, 0.0f);
    EXPECT_EQ(centre.RADSQ, 0.0f);
    EXPECT_TRUE(centre.INFLAG);
    EXPECT_EQ(centre.PTRI, 1);  // the centre's input sequence number
    EXPECT_EQ(centre.PNEXT, 0);
    // +x axis, +y, -x, -y
    EXPECT_EQ(input_numbers(points), (std::vector<int16_t>{1, 4, 2, 3, 5}));
    EXPECT_EQ(points[1].ANGLE, static_cast<float>(12.56637062 - 2 * 6.283185308));
    // The small remainder of the rounded constants keeps the +x axis just above the centre's own
    // angle of 0.
    EXPECT_GT(points[1].ANGLE, 0.0f);
    EXPECT_EQ(points[2].ANGLE, expected_angle(std::atan2(5.0, 0.0)));
    EXPECT_EQ(points[3].ANGLE, expected_angle(std::atan2(0.0, -5.0)));
    EXPECT_EQ(points[4].ANGLE, expected_angle(std::atan2(-5.0, 0.0)));
    const model::WorkPoint& east = points[1];
    EXPECT_EQ(east.X, 5.0f);
    EXPECT_EQ(east.Y, 0.0f);
    // Elevations are relative to the centre as well: 13 - 10 = 3.
    EXPECT_EQ(east.Z, 3.0f);
    EXPECT_EQ(east.RADSQ, 25.0f);
    for (const auto& p : points) {
        EXPECT_TRUE(p.INFLAG);
        EXPECT_EQ(p.PNEXT, 0);
    }
    EXPECT_EQ(model::model_header().NPNT, 5);
    EXPECT_FALSE(std::filesystem::exists(run.dir() / "SCRTC1"));
    EXPECT_FALSE(std::filesystem::exists(run.dir() / "SCRTC2"));
}

TEST(TerrainSort, DroppedPoints) {
    struct Case {
        const char* label;
        const char* commands;
        std::vector<int16_t> kept;  // input sequence numbers, centre first
    };
    // Each point is compared with the last one kept in angle order, not with all others. In the
    // fourth case point 4, at (20, 0.9), sorts between points 2 and 3, so those two both stay
    // although they are 0.9 apart. On the single ray, 6 lies exactly 1.0 from 5 and goes, while
    // 7.5 is then measured from 5. Without a CENTER command the expected list has the middle
    // point, number 2, as the centre, with point 3 above it and point 1 below.
    const Case cases[] = {
        {"only the centre", "CENTER 0 0 0\n", {1}},
        {"within one unit of the centre", "CENTER 0 0 0\nPOINTS 0.6 0.6 0 0 0 5 3 0 0\n", {1, 4}},
        {"0.9 apart and adjacent in angle", "CENTER 0 0 0\nPOINTS 10 0 0 10 0.9 0\n", {1, 2}},
        {"0.9 apart with a point between", "CENTER 0 0 0\nPOINTS 10 0 0 10 0.9 0 20 0.9 0\n",
         {1, 2, 4, 3}},
        {"on one ray, 1.0 apart", "CENTER 0 0 0\nPOINTS 5 0 0 6 0 0 7.5 0 0\n", {1, 2, 4}},
        {"the centre's raw copy", "POINTS 0 0 0 0 5 0 0 10 0\n", {2, 3, 1}},
        // 2^23 from the centre is the farthest a single keeps points one unit apart.
        {"farther than 2^23 from the centre", "CENTER 0 0 0\nPOINTS 8388608 0 0 0 8388609 0 0 -9000000000 0\n",
         {1, 2}},
    };
    for (const Case& c : cases) {
        InputRun run;
        ASSERT_FALSE(run.read(c.commands)) << c.label;
        EXPECT_EQ(input_numbers(run.sort()), c.kept) << c.label;
    }
}

TEST(TerrainSort, IdenticalPointsLeaveOne) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\nPOINTS 3 4 1 3 4 2 6 8 3\n"));
    const auto numbers = input_numbers(run.sort());
    // The second copy is at distance 0 from the first and goes; (6, 8) lies on the same ray but 5
    // units further out and stays.
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_TRUE(numbers[1] == 2 || numbers[1] == 3);  // equal keys in one chunk: either order
    EXPECT_EQ(numbers[2], 4);
}

TEST(TerrainSort, RadiusOneKeptByCreationDroppedBySort) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\nPOINTS 1 0 0\n"));
    const terrain::TMUNIT& u = terrain::units();
    // The two stages are called one by one so that NPNT can be read between them. PNTHDL has to
    // name the work point unit, and that file has to be open, before CREPTF writes its points.
    model::model_header().PNTHDL = u.work_points;
    suite::DAOPEN(u.work_points, "TMPPTF", 28, true);
    terrain::CREPTF();
    // Creation drops only squared distances below 1, so a point at exactly 1 passes; the sort
    // drops distances up to and including 1 from the last point kept, which here is the centre.
    EXPECT_EQ(model::model_header().NPNT, 2);
    EXPECT_EQ(model::REDPNT(2).RADSQ, 1.0f);
    suite::FLCLOS(u.raw_points, "SCRATCH", true);
    terrain::ADZSRT();
    EXPECT_EQ(model::model_header().NPNT, 1);
}

TEST(TerrainSort, RawPointFileThatCannotBeDeletedIsSaidAndTheRunGoesOn) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\nPOINTS 10 0 0  0 10 0\n"));
    const terrain::TMUNIT& u = terrain::units();
    model::model_header().PNTHDL = u.work_points;
    suite::DAOPEN(u.work_points, "TMPPTF", 28, true);
    terrain::CREPTF();
    // The failure is forced only around the close, so the sort that follows deletes its own
    // scratch files as usual.
    suite::fail_removals_for_tests("SCRATCH");
    terrain::close_raw_points();
    suite::fail_removals_for_tests("");
    EXPECT_NE(run.screen.find(" **WARNING** could not delete the scratch file SCRATCH\n **REPORTED BY** TERRAIN\n"),
              std::string::npos)
        << run.screen;
    terrain::ADZSRT();
    // The centre and both points are still there: the warning costs no data.
    EXPECT_EQ(model::model_header().NPNT, 3);
}

TEST(TerrainSort, ElevationRangeCountsDroppedPoints) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 100 100 10\nPOINTS 100.5 100 2 110 100 25\n"));
    const auto points = run.sort();
    const model::TMHEAD& h = model::model_header();
    // -8 comes from the point at elevation 2, which lies half a unit from the centre and is
    // dropped. The range therefore covers points that are not in the final file.
    EXPECT_EQ(h.ZMIN, -8.0f);
    EXPECT_EQ(h.ZMAX, 15.0f);
    EXPECT_EQ(h.BSTART, 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].X, 10.0f);
    EXPECT_EQ(points[1].Z, 15.0f);
}

TEST(TerrainSort, ElevationRangeStartsAtZero) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\nPOINTS 5 5 3 7 7 4\n"));
    run.sort();
    // The listed points lie at 3 and 4, yet the minimum is 0, the level of the centre.
    EXPECT_EQ(model::model_header().ZMIN, 0.0f);
    EXPECT_EQ(model::model_header().ZMAX, 4.0f);
}

// 599 points besides the centre: a chunk of 512 and one of 87, merged. The result must be a
// plain sort of the keys with the near-duplicates removed; on equal keys the record of the
// earlier chunk comes first.
TEST(TerrainSort, ChunksMergeAsAPlainSort) {
    std::string commands = "CENTER 1000 1000 50\n";
    uint32_t seed = 12345;
    // A fixed seed gives the same points on every run. The unsigned product wraps by definition,
    // and the shift leaves out the low bits, which repeat soonest in such a generator. Divided by
    // 1000 the results run from 0 to 1999.999.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 2000000);
    };
    char line[81];
    for (int i = 0; i < 599; ++i) {
        // Sequence numbers are i + 2, since the centre has 1: this record is number 542 and its
        // twin at i = 10 is number 12. Chunks hold 512 points, so i = 540 falls in the second.
        if (i == 540) {
            // The same place as the 11th point (input number 12), in the second chunk.
            commands += "POINTS 1234.5 876.25 99\n";
            continue;
        }
        const double x = next() / 1000.0, y = next() / 1000.0;
        std::snprintf(line, sizeof line, "POINTS %.3f %.3f %d\n", x, y, i % 40);
        commands += i == 10 ? "POINTS 1234.5 876.25 7\n" : line;
    }
    InputRun run;
    ASSERT_FALSE(run.read(commands));
    const auto raw = run.raw_points();
    ASSERT_EQ(raw.size(), 600u);

    struct Key {
        float X, Y, ANGLE, RADSQ;
        int16_t number;
    };
    std::vector<Key> keys;
    // Record 0 is the centre's own raw copy and gets no key.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const double x = raw[i].X - 1000, y = raw[i].Y - 1000;
        // The sum is formed in double and rounded to single only when stored; rounding earlier
        // could change the order of close keys.
        const double r = y * y + x * x;
        if (r < 1.0) continue;
        keys.push_back({static_cast<float>(x), static_cast<float>(y), expected_angle(std::atan2(y, x)),
                        static_cast<float>(r), raw[i].number});
    }
    // None of the generated points may fall within one unit of the centre, or the chunks would no
    // longer be 512 and 87.
    ASSERT_EQ(keys.size(), 599u);
    // A stable sort leaves equal keys in input order, which puts the record of the earlier chunk
    // first, as the merge must.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.ANGLE < b.ANGLE || (a.ANGLE == b.ANGLE && a.RADSQ < b.RADSQ);
    });
    std::vector<int16_t> want{1};
    float px = 0, py = 0;
    for (const Key& k : keys) {
        const float dx = px - k.X, dy = py - k.Y;
        // px and py move on only when a point is kept, so a run of close points is measured from
        // its first member.
        if (std::sqrt(dx * dx + dy * dy) <= 1.0f) continue;
        want.push_back(k.number);
        px = k.X;
        py = k.Y;
    }
    const auto points = run.sort();
    EXPECT_EQ(input_numbers(points), want);
    const auto twin = std::find_if(points.begin(), points.end(), [](const auto& p) { return p.PTRI == 12; });
    ASSERT_NE(twin, points.end());
    EXPECT_EQ(twin->Z, 7.0f - 50.0f);
    EXPECT_EQ(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.PTRI == 542; }), 0);
    // Starting at 2 leaves the centre out of the comparison. LCHANG is true when the first key is
    // greater, so it must be false for each neighbouring pair.
    for (std::size_t i = 2; i < points.size(); ++i)
        EXPECT_FALSE(terrain::LCHANG(points[i - 1].ANGLE, points[i - 1].RADSQ, points[i].ANGLE, points[i].RADSQ));
}

// Three chunks (512, 512 and 75 points): a place repeated in a later chunk keeps the record
// of the earliest chunk that holds it, whichever chunks they are.
TEST(TerrainSort, EqualKeysKeepTheEarliestChunksRecord) {
    std::string commands = "CENTER 5000 5000 0\n";
    char line[81];
    for (int i = 0; i < 1099; ++i) {
        // Chunk k (from 0) holds the points i = 512 k .. 512 k + 511.
        if (i == 700 || i == 1050) {
            std::snprintf(line, sizeof line, "POINTS 5300.25 4800.5 %d\n", i == 700 ? 2 : 3);
        } else if (i == 100 || i == 1090) {
            std::snprintf(line, sizeof line, "POINTS 4700.75 5100.5 %d\n", i == 100 ? 1 : 3);
        } else {
            // The filler points form a grid of 7 by 9 units within about 140 of the centre, so
            // none comes near the two repeated places.
            std::snprintf(line, sizeof line, "POINTS %d %d 0\n", 5000 + 7 * (i % 37) - 120, 5000 + 9 * (i / 37) - 140);
        }
        commands += line;
    }
    InputRun run;
    ASSERT_FALSE(run.read(commands));
    const auto points = run.sort();
    // Returns the elevation of every point at the place, so a duplicate that was kept would show
    // as a second entry. Comparing floats for equality works because the quarters and halves used
    // are exact in single precision.
    auto kept_at = [&points](float x, float y) {
        std::vector<float> z;
        for (const auto& p : points)
            if (p.X == x && p.Y == y) z.push_back(p.Z);
        return z;
    };
    // The notes at the line ends count chunks from 1, while the loop above counts from 0: i = 700
    // is in the second chunk and i = 1050 in the third.
    EXPECT_EQ(kept_at(300.25f, -199.5f), std::vector<float>{2.0f});  // chunks 2 and 3
    EXPECT_EQ(kept_at(-299.25f, 100.5f), std::vector<float>{1.0f});  // chunks 1 and 3
}

TEST(TerrainSort, HeapSortOrdersTheIndexOnly) {
    terrain::SortBuffer b;
    const float angles[] = {3, 1, 2, 1, 0.5f, 3, 2};
    const float radii[] = {1, 5, 2, 4, 9, 0, 2};
    const int n = 7;
    // The buffer is used from entry 1, and IX starts as the numbers 1 to n. The sort permutes IX
    // alone, so IX[1] ends as the entry with the smallest key.
    for (int i = 1; i <= n; ++i) {
        b.ANGLE[static_cast<std::size_t>(i)] = angles[i - 1];
        b.RADSQ[static_cast<std::size_t>(i)] = radii[i - 1];
        b.IX[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
    }
    const terrain::SortBuffer before = b;
    terrain::HPSORT(b, n);
    EXPECT_EQ(b.ANGLE, before.ANGLE);
    EXPECT_EQ(b.RADSQ, before.RADSQ);
    // keys (0.5,9) (1,4) (1,5) (2,2) (2,2) (3,0) (3,1); entries 3 and 7 are equal
    const std::vector<int16_t> got(b.IX.begin() + 1, b.IX.begin() + n + 1);
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got[1], 4);
    EXPECT_EQ(got[2], 2);
    // Heap sort is not stable, so two equal keys may come out either way round.
    EXPECT_TRUE((got[3] == 3 && got[4] == 7) || (got[3] == 7 && got[4] == 3));
    EXPECT_EQ(got[5], 6);
    EXPECT_EQ(got[6], 1);
}

TEST(TerrainSort, KeyComparison) {
    struct Case {
        float a1, r1, a2, r2;
        bool greater;
    };
    const Case cases[] = {
        {2, 0, 1, 9, true}, {1, 9, 2, 0, false}, {1, 2, 1, 1, true}, {1, 1, 1, 2, false}, {1, 1, 1, 1, false},
        {1.0f, 1, std::nextafter(1.0f, 2.0f), 0, false},  // angles compared exactly
    };
    // The angle decides first and the squared distance only on equal angles; equal keys are not
    // greater. In the last case the angles differ by one single-precision step, and a tolerance
    // would let the larger distance win.
    for (const Case& c : cases) EXPECT_EQ(terrain::LCHANG(c.a1, c.r1, c.a2, c.r2), c.greater);
}

TEST(TerrainSort, PlanDistance) {
    EXPECT_EQ(terrain::DIST2(0, 0, 3, 4), 5.0f);
    EXPECT_EQ(terrain::DIST2(3, 4, 0, 0), 5.0f);
    EXPECT_EQ(terrain::DIST2(-1, -1, -1, -1), 0.0f);
    // The difference of 2e20 squares to 4e40, above the largest single of about 3.4e38, so the
    // result is infinity.
    EXPECT_EQ(terrain::DIST2(1.0e20f, 0, -1.0e20f, 0), INFINITY);
}

TEST(TerrainSort, TooManyPointsKeepsTheFirst32765) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\n"));
    const terrain::TMUNIT& u = terrain::units();
    for (int i = 0; i < 32770; ++i) {
        suite::RecordWriter w;
        // The points form a grid 181 wide with a spacing of 2, starting at (10, 10), so none is
        // dropped for being close to the centre or to another point. From i = 32766 the sequence
        // number no longer fits 16 bits, but those records come after the 32765 that are kept.
        w.f64(10 + i % 181 * 2).f64(10 + i / 181 * 2).f64(1).i16(static_cast<int16_t>(i + 2));
        suite::write_record(u.raw_points, w.bytes());
    }
    model::model_header().PNTHDL = u.work_points;
    suite::DAOPEN(u.work_points, "TMPPTF", 28, true);
    terrain::CREPTF();
    // 32765 points and the centre; the last point kept has i = 32764 and so number 32766.
    EXPECT_EQ(model::model_header().NPNT, 32766);
    EXPECT_EQ(model::REDPNT(32766).PTRI, 32766);  // the centre's raw copy was dropped
    // Five points are too many, but the warning appears once.
    EXPECT_EQ(lines_starting(run.screen, " **REPORTED BY** CREPNT"), 1) << run.screen;
    EXPECT_EQ(lines_starting(run.screen, " **WARNING** more than 32765 points besides the centre"), 1);
}

TEST(TerrainSort, ScratchFileThatCannotBeOpenedEndsTheRun) {
    InputRun run;
    ASSERT_FALSE(run.read("CENTER 0 0 0\nPOINTS 5 5 5\n"));
    // A directory with the scratch file's name makes opening that file fail.
    std::filesystem::create_directory(run.dir() / "SCRTC1");
    try {
        run.sort();
        FAIL() << "the sort went on";
    } catch (const suite::ProgramStop& stop) {
        EXPECT_EQ(stop.text, "ABNORMALLY");
    }
    EXPECT_EQ(lines_starting(run.screen, " **REPORTED BY** ADZSRT"), 1) << run.screen;
}
