// The profile picture's chart: the ground through the stations that have it, the grade line
// sampled along its vertical curve against the parabola worked out by hand, the VIPs marked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corridor/profile_chart.hpp"
#include "toolkit/command_line.hpp"

namespace {

// VIPs at 0 (10), 50 (12, a 40 crest curve) and 100 (10): grades +4 % and -4 %; the curve runs
// from 30 to 70, where with x = station - 30 the grade line is 11.2 + 0.04 x - 0.001 x^2.
corridor::GradeLine crest() { return {"crest.grd", {{0, 10, 0, 1}, {50, 12, 40, 2}, {100, 10, 0, 3}}}; }

double crest_by_hand(double s) {
    if (s <= 30) return 10 + 0.04 * s;
    if (s >= 70) return 12 - 0.04 * (s - 50);
    const double x = s - 30;
    return 11.2 + 0.04 * x - 0.001 * x * x;
}

std::vector<corridor::ProfilePoint> profile() {
    return {{0, 10.0, {}}, {25, 10.5, {}}, {50, {}, {}}, {75, 11.5, {}}, {100, 12.0, {}}};
}

TEST(ProfileChart, GroundGradeLineAndVips) {
    const corridor::GradeLine g = crest();
    const render::Chart c = corridor::profile_chart(profile(), &g, "Profile");
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.x.min, 0.0);
    EXPECT_EQ(c.x.max, 100.0);

    // The ground, broken where station 50 has none.
    const auto& ground = c.series[0];
    EXPECT_EQ(ground.name, "existing ground");
    ASSERT_EQ(ground.points.size(), 5u);
    const double want[][2] = {{0, 10}, {25, 10.5}, {NAN, NAN}, {75, 11.5}, {100, 12}};
    for (std::size_t i = 0; i < 5; ++i) {
        if (std::isnan(want[i][0])) {
            EXPECT_TRUE(std::isnan(ground.points[i].x)) << i;
            continue;
        }
        EXPECT_EQ(ground.points[i].x, want[i][0]) << i;
        EXPECT_EQ(ground.points[i].y, want[i][1]) << i;
    }

    // The grade line: fine enough that the curve is drawn as one, through its start, VIP and
    // end, on the parabola everywhere.
    const auto& line = c.series[1];
    EXPECT_EQ(line.name, "grade line");
    EXPECT_GT(line.points.size(), 400u);
    int in_curve = 0;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        const render::Point p = line.points[i];
        EXPECT_NEAR(p.y, crest_by_hand(p.x), 1e-9) << p.x;
        if (i > 0) {
            EXPECT_GT(p.x, line.points[i - 1].x);
        }
        in_curve += p.x > 30 && p.x < 70 ? 1 : 0;
    }
    EXPECT_GT(in_curve, 100);
    for (double s : {0.0, 30.0, 50.0, 70.0, 100.0}) {
        bool found = false;
        for (const auto& p : line.points) found = found || p.x == s;
        EXPECT_TRUE(found) << s;
    }

    const auto& vips = c.series[2];
    EXPECT_FALSE(vips.lines);
    ASSERT_EQ(vips.points.size(), 3u);
    EXPECT_EQ(vips.points[1].x, 50);
    EXPECT_EQ(vips.points[1].y, 12);

    // Without a grade line, the ground alone.
    EXPECT_EQ(corridor::profile_chart(profile(), nullptr, "Profile").series.size(), 1u);
}

TEST(ProfileChart, FormatFromTheExtension) {
    EXPECT_EQ(corridor::chart_format("p.svg"), render::Format::svg);
    EXPECT_EQ(corridor::chart_format("dir.x/P.PDF"), render::Format::pdf);
    EXPECT_EQ(corridor::chart_format("p.Png"), render::Format::png);
    for (const char* bad : {"p.gif", "p", "-", "svg", "p.svg.txt"}) {
        EXPECT_THROW(corridor::chart_format(bad), toolkit::UsageError) << bad;
    }
}

}  // namespace
