// Sizing, placement, annotations and drawing of one section, worked by hand. Frame 2..34 across
// and 2..22 up (the sample standards); offsets x lie at sheet x = x / hs + shift.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "murvo/annotations.hpp"
#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_drawing.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/murvo_test_fixture.hpp"

using namespace murvo;

namespace {

class LayoutTest : public murvo_fixtures::SectionTest {
protected:
    static std::vector<plotfile::Element> elements() {
        return plotfile::split_elements(murvo_fixtures::buffered_words());
    }
    static std::vector<std::string> texts() {
        std::vector<std::string> t;
        for (const auto& e : elements()) {
            if ((e.header & 0xFF00) == 0xB000) t.push_back(plotfile::element_text(e));
        }
        return t;
    }
};

TEST_F(LayoutTest, HorizontalPlacement) {
    struct Case {
        const char* what;
        float centreline, previous;
        bool automatic;
        std::vector<float> x, y;
        float shift;
        int first, last;
        float left_y, right_y;
    };
    const Case cases[] = {
        // Inside at the typed distance: kept even with automatic placement.
        {"typed kept", 18, 5, true, {-10, 10}, {1, 1}, 18, 1, 2, 1, 1},
        // Not inside at 5 (the frame's left edge is offset -3), inside at the previous 20.
        {"previous reused", 5, 20, true, {-10, 10}, {1, 1}, 20, 1, 2, 1, 1},
        // Neither: -trunc((2 - 34) / 2 + 0) = 16.
        {"computed", 5, 5, true, {-10, 10}, {1, 1}, 16, 1, 2, 1, 1},
        // Beyond both edges (-16 and 16) without automatic placement: clipped, the ends
        // interpolated, no point inside.
        {"clipped", 18, 0, false, {-20, 0, 20}, {0, 2, 4}, 18, 2, 2, 0.4f, 3.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart("");
        standards().SHEET.centreline = c.centreline;
        standards().SHEET.automatic_centreline = c.automatic;
        layout().shift = c.previous;
        existing(c.x, c.y);
        ASSERT_FALSE(CMPSIZ());
        const LAYOUT& l = layout();
        EXPECT_TRUE(l.placed);
        EXPECT_EQ(l.shift, c.shift);
        EXPECT_EQ(l.existing_first, c.first);
        EXPECT_EQ(l.existing_last, c.last);
        EXPECT_NEAR(l.existing_left_y, c.left_y, 1e-5);
        EXPECT_NEAR(l.existing_right_y, c.right_y, 1e-5);
    }
}

TEST_F(LayoutTest, ASectionOutsideTheFrameIsNotDrawn) {
    existing({100, 120}, {1, 1});
    layout().shift = 7;
    EXPECT_FALSE(CMPSIZ());
    EXPECT_FALSE(layout().placed);
    EXPECT_NE(screen.find("outside the frame"), std::string::npos);
    ASSERT_TRUE(murvo::MFOPEN(30, "T.MF") == false);
    const int used = mfstat().used;
    PLTXS();
    EXPECT_EQ(mfstat().used, used);  // nothing drawn
    EXPECT_EQ(layout().height_left, 20.0f);
}

TEST_F(LayoutTest, NothingPlottedIsReportedAndNotDrawn) {
    existing({-10, 10}, {1, 1});
    standards().EXGSTD.plot = false;
    EXPECT_FALSE(CMPSIZ());
    EXPECT_FALSE(layout().placed);
    EXPECT_NE(screen.find("no ground line to plot"), std::string::npos);
}

TEST_F(LayoutTest, ADrawingTallerThanAHundredFramesIsNotDrawn) {
    // The sample frame is 20 units tall: at vs 1 a drawing of 2000 units is the most.
    struct Case {
        float top;
        bool drawn;
    };
    const Case cases[] = {
        {1995.5f, true},  // from -1 (0.5 is not above the grid line 0 + vs / 2) to 1996: 1997 units
        {2001.0f, false},
        {3.0e38f, false},
    };
    for (const Case& c : cases) {
        restart("");
        existing({-10, 10}, {0.5f, c.top});
        CMPSIZ();
        EXPECT_EQ(layout().placed, c.drawn) << c.top;
        EXPECT_EQ(screen.find("too tall to plot") == std::string::npos, c.drawn) << c.top << screen;
        EXPECT_EQ(layout().height_left, 20.0f);
    }
}

TEST_F(LayoutTest, GridSnappingAndTheHeightLeft) {
    struct Case {
        float vs, low, high, height_left;
        bool new_sheet;
        float min, max, lowest_grid, top_grid;
    };
    const Case cases[] = {
        // -15 is -3 vs: the lowest grid drops to -4 vs; max 7 snaps to 10; 30 / 5 = 6 units.
        {5, -15, 7, 6, false, -20, 10, -20, 5},
        {5, -15, 7, 5.9f, true, -20, 10, -20, 5},
        // 1.2 to 3.7 at vs 1: the lowest grid drops to 0 (1 + 0.5 is not below 1.2), max 4.
        {1, 1.2f, 3.7f, 20, false, 0, 4, 0, 3},
        {1, 1.7f, 3.0f, 20, false, 1, 4, 1, 3},
    };
    for (const Case& c : cases) {
        restart("");
        standards().SHEET.vertical_scale = c.vs;
        layout().height_left = c.height_left;
        existing({-10, 10}, {c.low, c.high});
        EXPECT_EQ(CMPSIZ(), c.new_sheet);
        EXPECT_FLOAT_EQ(layout().min, c.min);
        EXPECT_FLOAT_EQ(layout().max, c.max);
        EXPECT_FLOAT_EQ(layout().lowest_grid, c.lowest_grid);
        EXPECT_FLOAT_EQ(layout().top_grid, c.top_grid);
    }
}

// With shift 18 and hs 1 the frame spans offsets -16 to 16.
TEST_F(LayoutTest, PushedLabelsAndLines) {
    layout().shift = 18;
    layout().max = 0;
    layout().min = 0;
    // 123.45 with 2 decimals counts 6 characters: from 9 it ends at 15, from 14 at 20.
    PSHANN(14, 50, 123.45f, 1, 1, 2, 0, ANN_NUMBER);
    EXPECT_EQ(annotations().count, 0);
    EXPECT_EQ(layout().max, 0.0f);
    PSHANN(9, 50, 123.45f, 1, 1, 2, 0, ANN_NUMBER);
    ASSERT_EQ(annotations().count, 1);
    EXPECT_EQ(layout().max, 51.0f);
    EXPECT_EQ(annotations().entry[0].x, 27.0f);
    EXPECT_EQ(annotations().entry[0].code, 0x100B);  // pen 1, type bit 3, decimals 2 + 1
    // A centred station label of 12+34.56 counts 7 characters.
    PSHANN(9, 0, 1234.56f, 1, 2, 2, 0, ANN_STATION_CENTRED);
    EXPECT_EQ(annotations().count, 2);
    PSHANN(9.5f, 0, 1234.56f, 1, 2, 2, 0, ANN_STATION_CENTRED);
    EXPECT_EQ(annotations().count, 2);
    EXPECT_EQ(annotation_decimals(annotations().entry[1].code), 2);
    EXPECT_EQ(annotation_pen(annotations().entry[1].code), 2);
    EXPECT_TRUE(annotation_is(annotations().entry[1].code, ANN_STATION_CENTRED));

    // Lines are judged by their first end only.
    PSHLIN(15, 0, 40, -3, 1, 0);
    PSHLIN(17, 0, 0, 0, 1, 0);
    ASSERT_EQ(line_stack().count, 1);
    EXPECT_EQ(line_stack().line[0].x1, 33.0f);
    EXPECT_EQ(line_stack().line[0].x2, 58.0f);
    EXPECT_EQ(layout().min, -3.0f);
}

TEST_F(LayoutTest, FullStoresPause) {
    restart("\n\n");
    layout().shift = 18;
    for (int i = 0; i < 6; ++i) PSHLIN(0, 0, 0, 1, 1, 0);
    EXPECT_EQ(line_stack().count, 5);
    EXPECT_NE(screen.find(" stack overflow - PSHLIN\n"), std::string::npos);
    for (int i = 0; i < 31; ++i) PSHANN(0, 0, 1, 0.1f, 1, 0, 0, ANN_NUMBER);
    EXPECT_EQ(annotations().count, 30);
    EXPECT_NE(screen.find(" too many annotations\n"), std::string::npos);
}

TEST_F(LayoutTest, DitchBottoms) {
    struct Case {
        std::vector<float> y;
        int start, count;
        bool failed;
        float x;
    };
    const Case cases[] = {
        {{5, 3, 3, 4, 6}, 1, 4, false, 1.5f},  // a flat of two points: their middle
        {{5, 1, 4}, 1, 2, false, 1},
        {{2, 3, 4}, 1, 2, true, 0},            // lowest at the first point: no bottom
        {{6, 5, 4}, 1, 2, true, 0},            // and at the last
        {{9, 9, 5, 1, 4}, 2, 3, false, 3},
    };
    for (const Case& c : cases) {
        std::vector<float> x;
        for (std::size_t i = 0; i < c.y.size(); ++i) x.push_back(static_cast<float>(i));
        const DitchBottom b = FINDCL(x, c.y, c.start, c.count);
        EXPECT_EQ(b.failed, c.failed);
        if (!c.failed) {
            EXPECT_FLOAT_EQ(b.x, c.x);
        }
    }
}

// A segment 1.5 long rising 0.9 over 1.2; the ratio 1.33 with 2 decimals counts 4 heights,
// and the label needs 2 more.
TEST_F(LayoutTest, SlopeLabels) {
    standards().SLPSTD.decimals = 2;
    standards().SLPSTD.height = 0.3f;  // needs 1.8
    EXPECT_FALSE(GETSLP(0, 0, 1.2f, 0.9f).ok);
    standards().SLPSTD.height = 0.2f;  // needs 1.2: starts 0.15 along the segment
    SlopeLabel l = GETSLP(0, 0, 1.2f, 0.9f);
    ASSERT_TRUE(l.ok);
    EXPECT_NEAR(l.ratio, 1.33333f, 1e-4);
    EXPECT_NEAR(l.x, 0.12f, 1e-5);
    EXPECT_NEAR(l.y, 0.09f, 1e-5);
    EXPECT_NEAR(l.angle, 36.8699f, 1e-3);
    standards().SLPSTD.distance = 0.5f;  // half a unit to the left of the direction
    l = GETSLP(0, 0, 1.2f, 0.9f);
    EXPECT_NEAR(l.x, -0.18f, 1e-5);
    EXPECT_NEAR(l.y, 0.49f, 1e-5);
    EXPECT_FALSE(GETSLP(0, 0, 5, 0.01f).ok);  // too flat
}

TEST_F(LayoutTest, SectionScaleBase) {
    standards().SHEET.vertical_scale = 5;
    standards().SECSCL.on = true;
    layout().min = -7.5f;
    layout().max = 0;
    HORSIZ();
    EXPECT_EQ(layout().section_scale_base, -5.0f);
}

TEST_F(LayoutTest, ElevationStripNumbers) {
    ASSERT_FALSE(MFOPEN(30, "T.MF"));
    standards().SHEET.vertical_scale = 5;
    VerticalStripStd& v = standards().LFTVSC;
    v.on = true;
    v.numbers = true;
    v.number_height = 0.2f;
    v.number_x = 1;
    v.number_pen = 1;
    layout().lowest_grid = 100;
    layout().top_grid = 120;
    layout().min = 100;
    layout().max = 120;
    TRN2PG();
    PLTVRT();
    EXPECT_EQ(texts(), (std::vector<std::string>{"120", "115", "110", "105", "100"}));
}

TEST_F(LayoutTest, SlopeRatioAnnotation) {
    ASSERT_FALSE(MFOPEN(30, "T.MF"));
    layout().shift = 18;
    layout().min = 0;
    layout().max = 1;
    PSHANN(0, 0, 2, 0.2f, 1, 2, 0, ANN_SLOPE);
    TRN2PG();
    PLTANN();
    EXPECT_EQ(annotations().count, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"2.00", ":1"}));
}

// The cut section of the database tests, completed to (-14,10) (-11,9) (-7,7) (-6,7) (-5,8)
// (5,8) (6,7) (7,7) (8,8) (12,10). The left ditch's lowest point is the first of its range
// (points 3 to 5): no labels. The right ditch (points 6 to 8) has a flat bottom at 6.5, 7 with
// the ground at 10 above it: the elevation label 0.5 below, at 7 - (0.8 + 0.5) = 5.7, and half
// its height left of the bottom. Slope ratios with no decimals: -3 and -2 on the left, -1 and
// -2 on the right (3 over -1, 4 over -2, 1 over 1, 4 over 2).
TEST_F(LayoutTest, DitchAndSlopeLabelsOfACompletedSection) {
    ASSERT_FALSE(open_database(murvo_fixtures::database_header(200, 200),
                               {murvo_fixtures::cut_section()}));
    ASSERT_FALSE(position(200, 200));

    DitchStd& dch = standards().DCHSTD;
    dch.elevation = true;
    dch.elevation_height = 0.2f;
    dch.elevation_pen = 2;
    dch.elevation_y = -0.5f;
    dch.elevation_x = 0;
    SlopeStd& slp = standards().SLPSTD;
    slp.write = true;
    slp.height = 0.2f;
    slp.decimals = 0;
    slp.pen = 3;

    ASSERT_FALSE(CMPSIZ());
    const ANNTBL& t = annotations();
    ASSERT_EQ(t.count, 5);
    EXPECT_TRUE(annotation_is(t.entry[0].code, ANN_NUMBER));
    EXPECT_EQ(t.entry[0].value, 7.0f);
    EXPECT_NEAR(t.entry[0].x, 6.4f + 18.0f, 1e-5);
    EXPECT_NEAR(t.entry[0].y, 5.7f, 1e-5);
    EXPECT_NEAR(t.entry[0].angle, 90.0f, 1e-3);
    const float ratios[] = {-3, -2, -1, -2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(annotation_is(t.entry[i + 1].code, ANN_SLOPE));
        EXPECT_FLOAT_EQ(t.entry[i + 1].value, ratios[i]);
        EXPECT_EQ(annotation_pen(t.entry[i + 1].code), 3);
    }
    EXPECT_EQ(layout().finish_first, 1);
    EXPECT_EQ(layout().finish_last, 10);
}

}  // namespace
