// The labels and extra lines of a section (station, centreline, finish-line ends, ditch items),
// the character counts and code words of pushed labels, the offset scale strips, and the
// stacking of sections up and down the page; every expected value worked by hand. The sample
// standards: a 36 x 24 sheet, frame 2..34 across and 2..22 up; with shift 18 and hs 1 the frame
// spans offsets -16 to 16.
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
using plotfile::Element;

namespace {

constexpr float SHEET_UNITS_PER_WORD = 65.354f / 32767.0f;

// The section fixture with offset 0 drawn at sheet x 18 (shift 18).
class LabelTest : public murvo_fixtures::SectionTest {
protected:
    void prepare() override {
        SectionTest::prepare();
        layout().shift = 18;
    }

    // Existing ground level at 5 from -10 to 10, finish ground from (-5, 8) down to (5, 6):
    // at offset 0 the finish lies at 7, at -2 at 7.4, at 3 at 6.4.
    static void two_grounds() {
        existing({-10, 10}, {5, 5});
        finish({-5, 5}, {8, 6});
    }

    // Everything written to the plot file "T.MF", split into elements.
    static std::vector<Element> drawn() {
        MFCLOS();
        return murvo_fixtures::plot_file_elements("T.MF");
    }

    static float sheet(int word) { return static_cast<float>(word) * SHEET_UNITS_PER_WORD; }
};

const Annotation& entry(int i) { return annotations().entry.at(static_cast<std::size_t>(i)); }

// The station at offset -2 sits 1 above the higher ground (7.4); the word at offset 3 sits 1.5
// below the lower ground (5), moved left by 3 heights.
TEST_F(LabelTest, StationNumberAndWord) {
    two_grounds();
    section().station = 1234.56f;
    layout().max = 8;
    layout().min = 5;
    StationLabelStd& sl = standards().STALBL;
    sl = {true, 2, 0.5f, -2, 1, true, 3, 0.4f, 3, -1.5f};
    STASIZ();
    ASSERT_EQ(annotations().count, 2);
    EXPECT_NEAR(entry(0).x, -2.0f + 18.0f, 1e-5);
    EXPECT_NEAR(entry(0).y, 8.4f, 1e-5);
    EXPECT_EQ(entry(0).value, 1234.56f);
    EXPECT_EQ(entry(0).height, 0.5f);
    EXPECT_EQ(entry(0).code, 0x2103);  // pen 2, type 6, 2 decimals
    EXPECT_NEAR(entry(1).x, 1.8f + 18.0f, 1e-5);
    EXPECT_NEAR(entry(1).y, 3.5f, 1e-5);
    EXPECT_EQ(entry(1).value, 0.0f);
    EXPECT_EQ(entry(1).code, 0x3081);  // pen 3, type 5, 0 decimals
    // The station reaches one height above its start; the word's start is the lowest point.
    EXPECT_NEAR(layout().max, 8.9f, 1e-5);
    EXPECT_NEAR(layout().min, 3.5f, 1e-5);
}

// At offset 6 there is no ground: the label goes 1 above the extent's top (12) and the word 1
// below its bottom (2).
TEST_F(LabelTest, StationLabelWithoutGroundUsesTheExtent) {
    existing({-4, 4}, {5, 5});
    section().station = 50;
    layout().max = 12;
    layout().min = 2;
    standards().STALBL = {true, 1, 0.5f, 6, 1, true, 1, 0.4f, 6, -1};
    STASIZ();
    ASSERT_EQ(annotations().count, 2);
    EXPECT_NEAR(entry(0).y, 13.0f, 1e-5);
    EXPECT_NEAR(entry(1).y, 1.0f, 1e-5);
    EXPECT_NEAR(entry(1).x, 6.0f - 1.2f + 18.0f, 1e-5);
}

// At the centreline the finish lies at 7 and the existing ground at 5. The elevation 7.00
// counts 4 characters of 0.25: 1.0 long, so a label 0.5 below the lower ground starts at
// 5 - (1.0 + 0.5) = 3.5.
TEST_F(LabelTest, CentrelineLineSignAndElevation) {
    two_grounds();
    CentrelineStd& c = standards().CLNSTD;
    c = {true, -0.5f, 2, 4, 1, true, 5, 0.6f, 1, true, 6, 0.25f, -0.5f, 0};
    CLNSIZ();
    ASSERT_EQ(line_stack().count, 1);
    const StackedLine& l = line_stack().line[0];
    EXPECT_EQ(l.x1, 18.0f);
    EXPECT_EQ(l.x2, 18.0f);
    EXPECT_NEAR(l.y1, 4.5f, 1e-5);
    EXPECT_NEAR(l.y2, 9.0f, 1e-5);
    EXPECT_EQ(l.pen, 4);
    EXPECT_EQ(l.style, 1);
    ASSERT_EQ(annotations().count, 2);
    EXPECT_EQ(entry(0).x, 18.0f);
    EXPECT_NEAR(entry(0).y, 8.0f, 1e-5);
    EXPECT_EQ(entry(0).height, 0.6f);
    EXPECT_EQ(entry(0).code, 0x5041);  // pen 5, type 4, 0 decimals
    EXPECT_EQ(entry(1).value, 7.0f);
    EXPECT_NEAR(entry(1).y, 3.5f, 1e-5);
    EXPECT_NEAR(entry(1).x, 0.125f + 18.0f, 1e-5);  // on the line: half a height
    EXPECT_NEAR(entry(1).angle, 90.0f, 1e-3);
    EXPECT_EQ(entry(1).code, 0x600B);  // pen 6, type 1, 2 decimals
    // The sign is 1.6 heights tall: its top reaches 8.96.
    EXPECT_NEAR(layout().max, 9.0f, 1e-5);
    EXPECT_NEAR(layout().min, 3.5f, 1e-5);
}

TEST_F(LabelTest, CentrelineElevationSides) {
    struct Case {
        float x_offset, y_offset;
        bool finish_plotted;
        float value, x, y;
    };
    const Case cases[] = {
        {-0.4f, -0.5f, true, 7, -0.4f, 3.5f},   // left of the line by the offset
        {0.3f, -0.5f, true, 7, 0.55f, 3.5f},    // right of it by the offset and a height
        {0.3f, 0.7f, true, 7, 0.55f, 7.7f},     // above the higher ground
        {0, 0.7f, false, 5, 0.125f, 5.7f},      // the existing ground when the finish is off
        {0, -1, false, 5, 0.125f, 3.0f},        // 5.00 also counts 4: 5 - (1 + 1)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x_offset);
        SCOPED_TRACE(k.y_offset);
        reset_annotations();
        two_grounds();
        standards().FGSTD.plot = k.finish_plotted;
        CentrelineStd& c = standards().CLNSTD;
        c = {};
        c.elevation = true;
        c.elevation_pen = 1;
        c.elevation_height = 0.25f;
        c.elevation_x = k.x_offset;
        c.elevation_y = k.y_offset;
        CLNSIZ();
        ASSERT_EQ(annotations().count, 1);
        EXPECT_EQ(entry(0).value, k.value);
        EXPECT_NEAR(entry(0).x, k.x + 18.0f, 1e-5);
        EXPECT_NEAR(entry(0).y, k.y, 1e-5);
    }
}

TEST_F(LabelTest, NoCentrelineItemsWithoutGroundAtTheCentreline) {
    existing({2, 10}, {5, 5});
    CentrelineStd& c = standards().CLNSTD;
    c = {true, -0.5f, 2, 4, 1, true, 5, 0.6f, 1, true, 6, 0.25f, -0.5f, 0};
    CLNSIZ();
    EXPECT_EQ(line_stack().count, 0);
    EXPECT_EQ(annotations().count, 0);
}

// Lines and labels at both ends of the finish line, (-5, 8) and (5, 6), each measured from the
// point's own elevation. -5.00 counts 5 characters of 0.2 (1.0), 5.00 counts 4 (0.8); 8.00
// and 6.00 count 4 of 0.25 (1.0).
TEST_F(LabelTest, FinishLineEnds) {
    two_grounds();
    standards().FBPSTD = {true, -1, 2, 0, 0.5f, true, 0.2f, -0.3f, 0.2f, 3,
                          true, -0.4f, 0.1f, 0.25f, 4};
    ASSERT_FALSE(XSIZE());
    ASSERT_EQ(line_stack().count, 2);
    const StackedLine& first = line_stack().line[0];
    EXPECT_EQ(first.x1, 13.0f);
    EXPECT_EQ(first.x2, 13.0f);
    EXPECT_NEAR(first.y1, 7.0f, 1e-5);
    EXPECT_NEAR(first.y2, 8.5f, 1e-5);
    EXPECT_EQ(first.pen, 2);
    const StackedLine& last = line_stack().line[1];
    EXPECT_EQ(last.x1, 23.0f);
    EXPECT_NEAR(last.y1, 5.0f, 1e-5);
    EXPECT_NEAR(last.y2, 6.5f, 1e-5);

    struct Want {
        float value, x, y;
        uint16_t code;
    };
    const Want want[] = {
        {-5, -5.3f, 8.2f, 0x3013},   // offset: left by 0.3, 0.2 above (pen 3, type 2)
        {8, -4.65f, 6.6f, 0x400B},   // elevation: right by 0.1 + 0.25, 0.4 + 1.0 below
        {5, 4.7f, 6.2f, 0x3013},
        {6, 5.35f, 4.6f, 0x400B},
    };
    ASSERT_EQ(annotations().count, 4);
    for (const Want& w : want) {
        SCOPED_TRACE(w.value);
        int found = -1;
        for (int i = 0; i < annotations().count; ++i) {
            if (entry(i).value == w.value) found = i;
        }
        ASSERT_GE(found, 0);
        EXPECT_NEAR(entry(found).x, w.x + 18.0f, 1e-5);
        EXPECT_NEAR(entry(found).y, w.y, 1e-5);
        EXPECT_EQ(entry(found).code, w.code);
        EXPECT_NEAR(entry(found).angle, 90.0f, 1e-3);
    }
    // -5.00 as a station form counts 6 characters of 0.2 upward from 8.2; the lowest start is
    // the last elevation label's.
    EXPECT_NEAR(layout().max, 9.4f, 1e-4);
    EXPECT_NEAR(layout().min, 4.6f, 1e-5);
}

// The ends of the completed finish line count even when they lie beyond the frame: there the
// push routines drop them.
TEST_F(LabelTest, FinishLineEndsBeyondTheFrameAreDropped) {
    existing({-30, 30}, {5, 5});
    finish({-20, 3}, {8, 6});
    standards().FBPSTD = {true, -1, 2, 0, 0.5f, true, 0.2f, -0.3f, 0.2f, 3,
                          true, -0.4f, 0.1f, 0.25f, 4};
    ASSERT_FALSE(XSIZE());
    ASSERT_EQ(line_stack().count, 1);
    EXPECT_EQ(line_stack().line[0].x1, 21.0f);
    ASSERT_EQ(annotations().count, 2);
    EXPECT_EQ(entry(0).value, 3.0f);
    EXPECT_EQ(entry(1).value, 6.0f);
}

// Ditch items at a bottom at 6.5 with the grounds at 10 (hi) and 7 (lo).
TEST_F(LabelTest, DitchLineLabelsAndSign) {
    DitchStd& d = standards().DCHSTD;
    d = {};
    d.line_y1 = -0.5f;
    d.line_y2 = 1;
    d.line_pen = 2;
    d.line_style = 1;
    d.elevation_height = 0.25f;
    d.elevation_pen = 3;
    d.elevation_x = -0.3f;
    d.elevation_y = 0.4f;
    d.offset_height = 0.2f;
    d.offset_pen = 4;
    d.offset_x = 0.5f;
    d.offset_y = -0.3f;
    d.symbol_y = -1;
    DCHLIN(6.5f, 10, 7);
    DCHELV(6.5f, 7, 10, 7);
    DCHOFF(6.5f, 10, 7);
    DCHLAB(6.5f, 10, 7);
    ASSERT_EQ(line_stack().count, 1);
    EXPECT_EQ(line_stack().line[0].x1, 24.5f);
    EXPECT_NEAR(line_stack().line[0].y1, 6.5f, 1e-5);
    EXPECT_NEAR(line_stack().line[0].y2, 11.0f, 1e-5);
    EXPECT_EQ(line_stack().line[0].style, 1);
    ASSERT_EQ(annotations().count, 3);
    // Elevation 7.00 above hi, left of the bottom by 0.3.
    EXPECT_NEAR(entry(0).x, 6.2f + 18.0f, 1e-5);
    EXPECT_NEAR(entry(0).y, 10.4f, 1e-5);
    EXPECT_EQ(entry(0).code, 0x300B);
    // Offset 6.50 (4 characters of 0.2: 0.8 long) 0.3 below lo: 7 - (0.8 + 0.3); right of the
    // bottom by 0.5 and a height.
    EXPECT_EQ(entry(1).value, 6.5f);
    EXPECT_NEAR(entry(1).x, 7.2f + 18.0f, 1e-5);
    EXPECT_NEAR(entry(1).y, 5.9f, 1e-5);
    EXPECT_EQ(entry(1).code, 0x4013);
    // The sign 1 below lo, with the elevation label's height and pen.
    EXPECT_EQ(entry(2).x, 24.5f);
    EXPECT_NEAR(entry(2).y, 6.0f, 1e-5);
    EXPECT_EQ(entry(2).height, 0.25f);
    EXPECT_EQ(entry(2).code, 0x3041);
}

// A label is kept when its right end (start + n heights) lies 0.01 inside the frame's right
// edge (offset 16) and dropped 0.01 beyond it; a dropped one changes neither max nor min.
TEST_F(LabelTest, CharacterCountsAgainstTheRightEdge) {
    struct Case {
        const char* what;
        int type, decimals;
        float value, height, length;  // length of the text: n x height (1.6 heights for type 4)
    };
    const Case cases[] = {
        {"number 123.45", ANN_NUMBER, 2, 123.45f, 1, 6},
        {"negative -123.45", ANN_NUMBER, 2, -123.45f, 1, 7},
        {"no decimals 5", ANN_NUMBER, -1, 5, 1, 1},
        {"decimals 0 counts one more", ANN_NUMBER, 0, 0.004f, 1, 2},
        {"station 12+34.56", ANN_STATION, 2, 1234.56f, 1, 8},
        {"slope 2.00:1", ANN_SLOPE, 2, 2, 1, 6},
        {"slope -1.5:1", ANN_SLOPE, 1, -1.5f, 0.5f, 3},
        {"centreline sign", ANN_CENTRELINE, 0, 0, 1, 3.2f},
        {"word, moved left 3 heights", ANN_WORD, 0, 0, 0.5f, 2},
        {"centred station 12+34.56", ANN_STATION_CENTRED, 2, 1234.56f, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const float beyond : {-0.01f, 0.01f}) {
            reset_annotations();
            layout().max = 0;
            layout().min = 0;
            PSHANN(16.0f - c.length + beyond, 100, c.value, c.height, 1, c.decimals, 0, c.type);
            if (beyond < 0) {
                EXPECT_EQ(annotations().count, 1);
                EXPECT_GE(layout().max, 100.0f);
            } else {
                EXPECT_EQ(annotations().count, 0);
                EXPECT_EQ(layout().max, 0.0f);
                EXPECT_EQ(layout().min, 0.0f);
            }
        }
    }
}

// The left edge (offset -16): the word's start is moved left by 3 heights before the test, and
// a label reading upward (angle 90) reaches one height left of its start (x - B).
TEST_F(LabelTest, LeftEdgeCorners) {
    struct Case {
        float x, height, angle;
        int type;
        bool kept;
    };
    const Case cases[] = {
        {-12.99f, 1, 0, ANN_WORD, true},
        {-13.01f, 1, 0, ANN_WORD, false},
        {-15.5f, 0.4f, 90, ANN_NUMBER, true},
        {-15.5f, 0.6f, 90, ANN_NUMBER, false},
        {-16.01f, 0.1f, 0, ANN_NUMBER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        reset_annotations();
        PSHANN(c.x, 0, 5, c.height, 1, 0, c.angle, c.type);
        EXPECT_EQ(annotations().count, c.kept ? 1 : 0);
    }
}

TEST_F(LabelTest, CodeWords) {
    struct Case {
        int pen, decimals, type;
        uint16_t code;
        int read_decimals, read_pen;
    };
    const Case cases[] = {
        {1, 2, ANN_NUMBER, 0x100B, 2, 1},
        {9, -1, ANN_STATION_CENTRED, 0x2100, -1, 2},  // pen 9 modulo 7
        {7, 6, ANN_SLOPE, 0x0027, 6, 0},
        {13, 0, ANN_WORD, 0x6081, 0, 6},
        {4, 1, ANN_STATION, 0x4012, 1, 4},
        {2, 0, ANN_CENTRELINE, 0x2041, 0, 2},
        {3, 7, ANN_NUMBER, 0x3008, -1, 3},  // decimals + 1 modulo 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        reset_annotations();
        PSHANN(0, 0, 1, 0.1f, c.pen, c.decimals, 0, c.type);
        ASSERT_EQ(annotations().count, 1);
        EXPECT_EQ(entry(0).code, c.code);
        EXPECT_EQ(annotation_decimals(entry(0).code), c.read_decimals);
        EXPECT_EQ(annotation_pen(entry(0).code), c.read_pen);
        EXPECT_TRUE(annotation_is(entry(0).code, c.type));
    }
}

// Sections of 100..105 and 50..53 at vs 1, then the same at vs 2, with 20 units free between
// frame bottom 2 and top 22: up the page the first sits on the frame bottom and the second one
// unit above it; down the page the first's top is at 20 and the second's one unit below its
// bottom.
TEST_F(LabelTest, StackingUpAndDownThePage) {
    struct Case {
        bool down;
        float vs;
        float origin1, left_after1, origin2, left_after2;
    };
    const Case cases[] = {
        {false, 1, -98, 14, -42, 10},
        {true, 1, -85, 14, -39, 10},
        {false, 2, -48, 16.5f, -19.5f, 14},
        {true, 2, -32.5f, 16.5f, -10, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        SCOPED_TRACE(c.vs);
        standards().SHEET.vertical_scale = c.vs;
        layout().down = c.down;
        layout().height_left = 20;
        layout().min = 100;
        layout().max = 105;
        TRN2PG();
        EXPECT_FLOAT_EQ(xform().y_origin, c.origin1);
        EXPECT_FLOAT_EQ(xform().y_factor, 1.0f / c.vs);
        NXTPLT();
        EXPECT_FLOAT_EQ(layout().height_left, c.left_after1);
        layout().min = 50;
        layout().max = 53;
        TRN2PG();
        EXPECT_FLOAT_EQ(xform().y_origin, c.origin2);
        NXTPLT();
        EXPECT_FLOAT_EQ(layout().height_left, c.left_after2);
    }
}

TEST_F(LabelTest, RotationOfThePageMapping) {
    TRN2PG();
    EXPECT_TRUE(xform().no_rotation);
    EXPECT_EQ(xform().rotation_width, 0.0f);
    standards().SHEET.rotate = true;
    TRN2PG();
    EXPECT_FALSE(xform().no_rotation);
    EXPECT_EQ(xform().rotation_width, 36.0f);
    EXPECT_EQ(xform().x_origin, 0.0f);
    EXPECT_EQ(xform().x_factor, 1.0f);
}

// One strip's line, its ticks (x positions, in the order drawn) and the number of "+" signs of
// its offsets.
struct Strip {
    float line_from = 0, line_to = 0, line_y = 0;
    std::vector<float> ticks;
    int pluses = 0;
};

Strip strip_of(const std::vector<Element>& elements, float sheet_per_word) {
    Strip s;
    std::vector<std::pair<float, float>> moves, draws;
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        const Element& e = elements[i];
        const Element& next = elements[i + 1];
        if ((e.header & 0xFF00) == 0xB000 && plotfile::element_text(e) == "+") ++s.pluses;
        if (e.is_pair() && !e.is_draw() && next.is_draw()) {
            const float x = static_cast<float>(e.x()) * sheet_per_word;
            const float x2 = static_cast<float>(next.x()) * sheet_per_word;
            if (std::fabs(x - x2) > 0.01f) {
                s.line_from = x;
                s.line_to = x2;
                s.line_y = static_cast<float>(e.y()) * sheet_per_word;
            } else {
                s.ticks.push_back(x);
            }
        }
    }
    return s;
}

// Frame 2.3 to 30.0: the frame strips run from sheet x 3 to 30, the section's offset scale
// from 3 to 29, ticks drawn from the right.
TEST_F(LabelTest, OffsetScaleStripsOfAFrame) {
    SheetStd& sh = standards().SHEET;
    sh.frame_left = 2.3f;
    sh.frame_right = 30.0f;
    const HorizontalStripStd strip{true, 1, 1.0f, true, 2, 0.8f, 1.2f, true, 3, 0.2f, 0.5f, true};
    standards().BOTSCL = strip;
    standards().TOPSCL = strip;
    standards().SECSCL = strip;
    std::vector<float> frame_ticks, section_ticks;
    for (int x = 30; x >= 3; --x) frame_ticks.push_back(static_cast<float>(x));
    for (int x = 29; x >= 3; --x) section_ticks.push_back(static_cast<float>(x));

    struct Case {
        const char* what;
        void (*draw)();
        float from, to, y;
        const std::vector<float>* ticks;
    };
    const Case cases[] = {
        {"bottom", PLTBHS, 3, 30, 1.0f, &frame_ticks},
        {"top", PLTTHS, 3, 30, 25.0f, &frame_ticks},
        // Base 100, 20 units free below the frame top 22: the base sits at sheet y 2, the line
        // 1 above it. hs 2 and shift 16 for the offsets.
        {"section", PLTHOR, 3, 29, 3.0f, &section_ticks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_plotter();
        reset_metafile();
        sh.horizontal_scale = 2;
        layout().shift = 16;
        layout().section_scale_base = 100;
        layout().min = 100;
        layout().max = 110;
        layout().height_left = 20;
        ASSERT_FALSE(MFOPEN(30, "T.MF"));
        TRN2PG();
        c.draw();
        const Strip s = strip_of(drawn(), SHEET_UNITS_PER_WORD);
        EXPECT_NEAR(s.line_from, c.from, 0.005);
        EXPECT_NEAR(s.line_to, c.to, 0.005);
        EXPECT_NEAR(s.line_y, c.y, 0.005);
        ASSERT_EQ(s.ticks.size(), c.ticks->size());
        for (std::size_t i = 0; i < s.ticks.size(); ++i) EXPECT_NEAR(s.ticks[i], (*c.ticks)[i], 0.005);
        EXPECT_EQ(s.pluses, static_cast<int>(c.ticks->size()));
    }
}

// The frame strips label the dialogue's centreline distance (18 at hs 2: sheet x 3 is -30);
// the section scale its own shift (16: sheet x 3 is -26).
TEST_F(LabelTest, OffsetScaleNumbers) {
    SheetStd& sh = standards().SHEET;
    sh.frame_left = 2.3f;
    sh.frame_right = 30.0f;
    sh.horizontal_scale = 2;
    const HorizontalStripStd strip{false, 1, 1.0f, false, 2, 0.8f, 1.2f, true, 3, 0.2f, 0.5f, true};
    standards().BOTSCL = strip;
    standards().SECSCL = strip;
    layout().shift = 16;
    layout().min = 0;
    layout().max = 10;
    struct Case {
        void (*draw)();
        const char* first;
    };
    for (const Case& c : {Case{PLTBHS, "-0+30"}, Case{PLTHOR, "-0+26"}}) {
        reset_plotter();
        reset_metafile();
        ASSERT_FALSE(MFOPEN(30, "T.MF"));
        TRN2PG();
        c.draw();
        const std::string texts = plotfile::joined_texts(drawn());
        EXPECT_EQ(texts.substr(0, 5), c.first);
    }
}

// A database may hold any bit pattern: a section whose elevations are not numbers has no
// extent to place, and is neither drawn nor allowed to stall the grid loops.
TEST_F(LabelTest, NonNumericElevationsAreNotDrawn) {
    existing({-10, 10}, {5, 5});
    finish({-5, 5}, {std::nanf(""), 5});
    VerticalStripStd& v = standards().LFTVSC;
    v = {true, 1, 1, true, 0.5f, 1, 1, true, 1, 0.2f, 0.5f, true};
    ASSERT_FALSE(MFOPEN(30, "T.MF"));
    EXPECT_FALSE(CMPSIZ());
    EXPECT_FALSE(layout().placed);
    EXPECT_NE(screen.find("has points that are not numbers"), std::string::npos) << screen;
    const int used = mfstat().used;
    PLTXS();
    EXPECT_EQ(mfstat().used, used);
    EXPECT_EQ(layout().height_left, 20.0f);
    // A bad offset inside the frame too.
    reset_section_database();
    existing({-10, std::nanf(""), 10}, {5, 5, 5});
    EXPECT_FALSE(CMPSIZ());
    EXPECT_FALSE(layout().placed);
}

// Pairs drawn after the metafile's opening: "m" or "d" with the sheet x, and the pens selected.
struct Trace {
    std::vector<std::pair<char, float>> pairs;
    std::vector<int> pens;
};

Trace trace_of(const std::vector<Element>& elements) {
    Trace t;
    for (const Element& e : elements) {
        if (e.is_pair()) {
            t.pairs.emplace_back(e.is_draw() ? 'd' : 'm',
                                 static_cast<float>(e.x()) * SHEET_UNITS_PER_WORD);
        } else if (e.header == 0xC501) {
            t.pens.push_back(e.words.at(0));
        }
    }
    return t;
}

// Existing ground from offset -1 through 0.1 to 1 (sheet x 17, 18.1, 19) in dash pattern 2
// (0.5 drawn, 0.1 skipped, 0.1 drawn, 0.1 skipped): the pattern runs on across the middle
// point instead of starting again there.
TEST_F(LabelTest, DashedGroundLineRunsOnAcrossItsPoints) {
    existing({-1, 0.1f, 1}, {0, 0, 0});
    standards().EXGSTD.line_style = 2;
    ASSERT_FALSE(MFOPEN(30, "T.MF"));
    ASSERT_FALSE(CMPSIZ());
    PLTXS();
    const Trace t = trace_of(drawn());
    const std::vector<std::pair<char, float>> want = {
        {'m', 17.0f}, {'d', 17.5f}, {'m', 17.6f}, {'d', 17.7f}, {'m', 17.8f}, {'d', 18.1f},
        {'d', 18.3f}, {'m', 18.4f}, {'d', 18.5f}, {'m', 18.6f}, {'d', 19.0f},
    };
    ASSERT_EQ(t.pairs.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.pairs[i].first, want[i].first);
        EXPECT_NEAR(t.pairs[i].second, want[i].second, 0.005);
    }
    EXPECT_EQ(t.pens, std::vector<int>{1});
}

// Finish ground plotted and the existing ground absent: only the finish line (pen 2) is drawn.
TEST_F(LabelTest, FinishGroundAloneDrawsOnlyTheFinishLine) {
    finish({-2, 2}, {5, 5});
    ASSERT_FALSE(MFOPEN(30, "T.MF"));
    ASSERT_FALSE(CMPSIZ());
    PLTXS();
    const Trace t = trace_of(drawn());
    const std::vector<std::pair<char, float>> want = {
        {'m', 16.0f}, {'d', 16.0f}, {'d', 20.0f}, {'d', 20.0f}};
    ASSERT_EQ(t.pairs.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.pairs[i].first, want[i].first);
        EXPECT_NEAR(t.pairs[i].second, want[i].second, 0.005);
    }
    EXPECT_EQ(t.pens, std::vector<int>{2});
}

}  // namespace
