// The sample job's design model (data/sample/) made by corridor as the demo makes it, built by
// terrain and cut by tolm along the road's finish alignment: every section on the typical
// section and the grade line, worked here by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/corridor_runs.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// road.grade: VIPs at 0 (358.20), 260 (365.30, a 240 m curve), 840 (328.40, a 200 m curve) and
// 1534.30 (337.60). The centreline by the parabola on the curves, straight grades between.
double centreline(double s) {
    struct Curve {
        double vip, z, length, before, after;  // grades in and out
    };
    const double g1 = (365.30 - 358.20) / 260, g2 = (328.40 - 365.30) / (840 - 260),
                 g3 = (337.60 - 328.40) / (1534.30 - 840);
    for (const Curve& c : {Curve{260, 365.30, 240, g1, g2}, Curve{840, 328.40, 200, g2, g3}}) {
        const double x = s - (c.vip - c.length / 2);
        if (x >= 0 && x <= c.length) {
            return c.z - c.before * c.length / 2 + c.before * x + (c.after - c.before) / (2 * c.length) * x * x;
        }
    }
    if (s <= 260) return 358.20 + g1 * s;
    if (s <= 840) return 365.30 + g2 * (s - 260);
    return 328.40 + g3 * (s - 840);
}

// road.section: 8 m each side falling 2 %; superelevation of 4 % falling to the right from 370
// (full 450 to 670) to 750, of 4 % falling to the left from 940 (full 1020 to 1180) to 1260.
// The crossfall of a side in per cent, rising outward: from -2 linearly to the full rate and
// back, the right side to the rate to the right, the left side to its opposite.
double crossfall(double s, bool right) {
    struct Super {
        double start, full_from, full_to, end, rate;  // per cent rising to the right
    };
    for (const Super& u : {Super{370, 450, 670, 750, -4}, Super{940, 1020, 1180, 1260, 4}}) {
        if (s < u.start || s > u.end) continue;
        const double share = s < u.full_from ? (s - u.start) / (u.full_from - u.start)
                             : s > u.full_to ? (u.end - s) / (u.end - u.full_to)
                                             : 1.0;
        const double full = right ? u.rate : -u.rate;
        return -2 + share * (full + 2);
    }
    return -2;
}

fs::path sample_dir() { return fs::path(EARTHWORK_FIXTURES) / ".." / ".." / "data" / "sample"; }

// Every 40 m from 0 to 1520, and at the ends of the curves (4+20.00, 6+94.89, 9+94.89,
// 12+04.33) and of the road (15+34.30).
std::vector<double> section_stations() {
    std::vector<double> stations;
    for (int s = 0; s <= 1520; s += 40) stations.push_back(s);
    for (double s : {420.0, 694.89, 994.89, 1204.33, 1534.3}) stations.push_back(s);
    std::sort(stations.begin(), stations.end());
    return stations;
}

// The sample's design made by corridor from `section` (the text of a typical section) as the
// demo makes it, built by terrain and cut by tolm: the finish sections.
std::vector<corridor_runs::Section> sample_sections(const TempDir& dir, const std::string& section) {
    for (const char* name : {"road_finish.tlm", "road.grade"}) fs::copy_file(sample_dir() / name, dir / name);
    testing_support::write_file(dir / "road.section", section);
    const auto r = corridor_runs::run_corridor(dir.path(), {"road_finish.tlm", "--grade", "road.grade", "--template",
                                                            "road.section", "--interval", "10", "-o", "design.cmd"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string terrain = corridor_runs::build_model(dir.path(), "design.cmd", "ROAD");
    EXPECT_NE(terrain.find(" NORMALLY"), std::string::npos) << terrain;
    corridor_runs::cut_sections(dir.path(), "road_finish.tlm", "ROAD", "finish.xs");
    return corridor_runs::read_sections(dir / "finish.xs");
}

// Every point of every section on the template, within a centimetre.
void expect_on_the_template(const std::vector<corridor_runs::Section>& sections) {
    const std::vector<double> stations = section_stations();
    ASSERT_EQ(sections.size(), stations.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& section = sections[i];
        EXPECT_NEAR(section.station, stations[i], 0.005);
        ASSERT_GE(section.points.size(), 3u) << section.station;
        EXPECT_EQ(section.points.front().first, -8.0) << section.station;
        EXPECT_EQ(section.points.back().first, 8.0) << section.station;
        const double z = centreline(section.station);
        for (const auto& [offset, elevation] : section.points) {
            const double expected = z + crossfall(section.station, offset > 0) / 100 * std::fabs(offset);
            EXPECT_NEAR(elevation, expected, 0.01) << "station " << section.station << " offset " << offset;
        }
    }
}

TEST(SampleRoad, SectionsThroughItsDesignModelLieOnTheTemplate) {
    TempDir dir;
    const auto sections = sample_sections(dir, testing_support::read_file(sample_dir() / "road.section"));
    expect_on_the_template(sections);
    const std::vector<double> stations = section_stations();
    ASSERT_EQ(sections.size(), stations.size());
    // Two of them worked through by hand. At 2+80.00, 140 m into the crest curve from 1+40.00,
    // with grades of 7.1 / 260 = 2.7308 % and -36.9 / 580 = -6.3621 %: 365.3 - 0.027308 x 120 +
    // 0.027308 x 140 - 0.090928 / 480 x 140^2 = 362.133, the edges 0.16 lower. At 5+60.00, on
    // the grade of -6.3621 % and the full superelevation: 365.3 - 0.063621 x 300 = 346.214, the
    // left edge 0.32 higher and the right edge 0.32 lower.
    const struct {
        double station, left, centre, right;
    } by_hand[] = {{280, 361.97, 362.13, 361.97}, {560, 346.53, 346.21, 345.89}};
    for (const auto& h : by_hand) {
        const auto at = std::find(stations.begin(), stations.end(), h.station) - stations.begin();
        const auto& section = sections[std::size_t(at)];
        EXPECT_NEAR(corridor_runs::elevation_at(section, -8), h.left, 0.005) << section.station;
        EXPECT_NEAR(corridor_runs::elevation_at(section, 0), h.centre, 0.005) << section.station;
        EXPECT_NEAR(corridor_runs::elevation_at(section, 8), h.right, 0.005) << section.station;
    }
}

// The same road with a verge 3 m wide falling 1.5 m beyond each edge, outside the sections.
// With the model's centre on the middle straight, every centreline point of the straight in
// line with it, TERRAIN's sweep leaves slivers there that put these sections 0.3 m off.
TEST(SampleRoad, AVergeBeyondTheSectionsLeavesThemOnTheTemplate) {
    TempDir dir;
    expect_on_the_template(sample_sections(dir, "LEFT EDGE 8 -2%\nLEFT - 3 -1.5\nRIGHT EDGE 8 -2%\nRIGHT - 3 -1.5\n"
                                                "SUPER 370 450 670 750 -4%\nSUPER 940 1020 1180 1260 4%\n"));
}

}  // namespace
