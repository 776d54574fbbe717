// The geometry of quantities worked by hand: cut and fill between two lines (crossing once and
// twice, vertical steps, no overlap), lines halfway between two, the mass diagram's balance
// stations and free haul, and plan polygons cut into triangles and clipped.
#include <gtest/gtest.h>

#include <cmath>

#include "quantities/mass_haul.hpp"
#include "quantities/plan_polygons.hpp"
#include "quantities/section_areas.hpp"

using namespace quantities;

namespace {

Line line(const std::vector<std::pair<double, double>>& points) {
    Line l;
    for (const auto& [x, y] : points) {
        l.offset.push_back(x);
        l.elevation.push_back(y);
    }
    return l;
}

const Line flat = line({{-10, 10}, {10, 10}});

}  // namespace

TEST(SectionAreas, CutAndFillSplitWhereTheLinesCross) {
    struct Case {
        const char* what;
        Line finish;
        double cut, fill, cut_width, fill_width, cut_moment, fill_moment;
        std::optional<double> centre;
    };
    const Case cases[] = {
        // Rising through the ground at the centreline: a triangle of cut on the left (1 deep at
        // -10, centroid at -20/3), one of fill on the right.
        {"crossing once", line({{-10, 9}, {10, 11}}), 5, 5, 10, 10, 5 * -20.0 / 3, 5 * 20.0 / 3, 0.0},
        // A crown 1 above the ground at 0 falling to 1 below at the ends: crossings at -5 and 5.
        {"crossing twice", line({{-10, 9}, {0, 11}, {10, 9}}), 5, 5, 10, 10, 0, 0, 1.0},
        // A box cut 2 deep and 10 wide with vertical sides, narrower than the ground.
        {"vertical steps", line({{-5, 10}, {-5, 8}, {5, 8}, {5, 10}}), 20, 0, 10, 0, 0, 0, -2.0},
        // A box 10 wide 1 deep on the right: its centroid 5 to the right.
        {"eccentric box", line({{-10, 10}, {0, 10}, {0, 9}, {10, 9}}), 10, 0, 10, 0, 50, 0, 0.0},
        // Only half of the finish line over the ground: fill 2 high over 10 m of width.
        {"half over the ground", line({{0, 12}, {20, 12}}), 0, 20, 0, 10, 0, 100, 2.0},
        // On the ground all the way: nothing.
        {"on the ground", line({{-10, 10}, {10, 10}}), 0, 0, 0, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        const Difference d = difference(flat, c.finish);
        ASSERT_FALSE(d.empty()) << c.what;
        const Areas a = areas(d);
        EXPECT_NEAR(a.cut, c.cut, 1e-12) << c.what;
        EXPECT_NEAR(a.fill, c.fill, 1e-12) << c.what;
        EXPECT_NEAR(a.cut_width, c.cut_width, 1e-12) << c.what;
        EXPECT_NEAR(a.fill_width, c.fill_width, 1e-12) << c.what;
        EXPECT_NEAR(a.cut_moment, c.cut_moment, 1e-9) << c.what;
        EXPECT_NEAR(a.fill_moment, c.fill_moment, 1e-9) << c.what;
        ASSERT_EQ(a.centre.has_value(), c.centre.has_value()) << c.what;
        if (c.centre) {
            EXPECT_NEAR(*a.centre, *c.centre, 1e-12) << c.what;
        }
    }
}

TEST(SectionAreas, LinesThatDoNotOverlapHaveNoDifference) {
    EXPECT_TRUE(difference(flat, line({{10, 5}, {20, 5}})).empty());   // touching at one offset
    EXPECT_TRUE(difference(flat, line({{20, 5}, {30, 5}})).empty());   // apart
    EXPECT_TRUE(difference(flat, line({{0, 5}})).empty());             // a single point
    EXPECT_TRUE(difference(flat, line({{0, 5}, {0, 7}})).empty());     // no width
    // Beyond its ends a finish line follows the ground: no cut or fill there, the whole ground's width.
    const Difference d = difference_on_ground(flat, line({{0, 12}, {5, 12}}));
    EXPECT_EQ(d.front().a, -10);
    EXPECT_EQ(d.back().b, 10);
    EXPECT_NEAR(areas(d).fill, 10, 1e-12);
}

TEST(SectionAreas, LinesHalfwayBetweenTwo) {
    // Over the common width; a vertical step of one line is a step of the mean.
    const Line m = mean_line(line({{-10, 0}, {10, 20}}), line({{-5, 10}, {0, 10}, {0, 0}, {20, 0}}));
    const Line want = line({{-5, 7.5}, {0, 10}, {0, 5}, {10, 10}});
    EXPECT_EQ(m.offset, want.offset);
    EXPECT_EQ(m.elevation, want.elevation);
    // The mean of two differences: a cut of 2 and a fill of 2 over the same width cancel.
    const Difference cut = difference(flat, line({{-10, 8}, {10, 8}}));
    const Difference fill = difference(flat, line({{-10, 12}, {10, 12}}));
    const Areas a = areas(mean(cut, fill));
    EXPECT_EQ(a.cut, 0);
    EXPECT_EQ(a.fill, 0);
}

TEST(MassHaul, BalanceStationsWhereTheOrdinateChangesSign) {
    struct Case {
        std::vector<MassPoint> diagram;
        std::vector<double> balance;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 1000}, {200, 500}, {300, -1500}, {400, -1500}, {500, 500}}, {225, 475}},
        // Touching zero and going back up is no balance; staying at zero and then going down
        // is one, at the first station at zero.
        {{{0, 0}, {100, 100}, {200, 0}, {300, 100}, {400, 0}, {500, 0}, {600, -100}}, {400}},
        {{{0, 0}, {100, 0}, {200, 0}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> b = balance_stations(c.diagram);
        ASSERT_EQ(b.size(), c.balance.size());
        for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], c.balance[i], 1e-9);
    }
}

TEST(MassHaul, FreeHaulIsTheLargestLoopOverAChordOfTheDistance) {
    // A crest to 1000 at 100 and a sag flat at -1500 from 300 to 400.
    const std::vector<MassPoint> d = {{0, 0}, {100, 1000}, {200, 500}, {300, -1500}, {400, -1500}, {500, 500}};
    // 100: the crest's chord from 66.67 (ordinate 10 a) to 166.67 (1000 - 5 (a - 100)), 333.33
    // below the top; the sag's bottom is flat and 100 wide, so it carries nothing that far.
    auto f = free_haul(d, 100);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->forward);
    EXPECT_NEAR(f->from, 200.0 / 3, 1e-9);
    EXPECT_NEAR(f->to, 200.0 / 3 + 100, 1e-9);
    EXPECT_NEAR(f->level, 2000.0 / 3, 1e-9);
    EXPECT_NEAR(f->volume, 1000.0 / 3, 1e-9);
    // 200: the crest gives 833.33 (chord at 166.67), the sag 1000 (chord from 250 to 450 at -500).
    f = free_haul(d, 200);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->forward);
    EXPECT_NEAR(f->from, 250, 1e-9);
    EXPECT_NEAR(f->to, 450, 1e-9);
    EXPECT_NEAR(f->level, -500, 1e-9);
    EXPECT_NEAR(f->volume, 1000, 1e-9);
    // A diagram that only rises has no loop; a distance longer than the diagram none either.
    EXPECT_FALSE(free_haul({{0, 0}, {100, 10}, {200, 30}}, 50));
    EXPECT_FALSE(free_haul(d, 600));
}

TEST(PlanPolygons, AnLShapeInTrianglesAndAPieceClipped) {
    // Given clockwise; the ears come out counter-clockwise and cover its area.
    const Polygon l = {{0, 100}, {50, 100}, {50, 50}, {100, 50}, {100, 0}, {0, 0}};
    const std::vector<Polygon> t = triangulate(l);
    ASSERT_EQ(t.size(), 4u);
    double area = 0;
    for (const Polygon& p : t) {
        EXPECT_GT(twice_area(p), 0);
        area += twice_area(p) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 7500);
    // A vertex on a straight edge: no triangle without area.
    area = 0;
    for (const Polygon& p : triangulate({{0, 0}, {50, 0}, {100, 0}, {100, 100}})) {
        EXPECT_GT(twice_area(p), 0);
        area += twice_area(p) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 5000);
    // A square clipped by a triangle over its corner: the corner's triangle of 1/2 x 5 x 5.
    const Polygon square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(twice_area(clip_to_triangle(square, {5, 10}, {5, 5}, {10, 10})) / 2, 12.5);
    EXPECT_TRUE(clip_to_triangle(square, {20, 0}, {30, 0}, {20, 10}).empty());
}
