// The plotting primitives: pens, pen moves and origins, dash patterns, the page mapping, text,
// numbers and station numbers, operator messages and the plot-file dialogue. Expected
// coordinate words are sheet units / 65.354 x 32767, truncated, worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/standards_file.hpp"
#include "suite/files.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;
using plotfile::Element;
using plotfile::split_elements;
using Words = std::vector<uint16_t>;

namespace {

constexpr int PLOT_UNIT = 30;
// The top bit of a y word marks a draw; a move leaves it clear.
constexpr uint16_t DRAW = 0x8000;

class PrimitivesTest : public murvo_fixtures::MurvoTest {
protected:
    PrimitivesTest()
        : MurvoTest(murvo_fixtures::STANDARDS | murvo_fixtures::PLOTTER | murvo_fixtures::METAFILE,
                    murvo_fixtures::Catalogue::closed) {}

    void prepare() override {
        // Styles are numbered from 1 and the tables from 0, so row 0 is style 1. Lengths are held
        // in thousandths of a sheet unit.
        standards().LSTYLE.count[0] = 2;  // 0.2 drawn, 0.1 skipped
        standards().LSTYLE.element[0][0] = 200;
        standards().LSTYLE.element[0][1] = 100;
    }

    // The words written since the last clear.
    static Words words() { return murvo_fixtures::buffered_words(); }
    // Empties the metafile buffer but leaves the pen position, origin and dash phase alone. The
    // dash tests depend on that when they clear between two strokes.
    static void clear() { reset_metafile(); }
    static std::vector<Element> elements() { return split_elements(words()); }
    static std::string texts() { return plotfile::joined_texts(elements()); }

    // The pen moved to (x, y) with dash pattern 1 selected.
    static void start_dashes(float x, float y) {
        // This move itself goes into the buffer, so a test that compares words has to clear after
        // calling the helper.
        PLOT(x, y, 3);
        LINSTL(1);
    }

    static void sheet_units() {
        // With both switches set, MAPPER hands back its point and angle unchanged, so coordinates
        // in the tests are sheet positions.
        xform().scaling_off = true;
        xform().no_rotation = true;
    }
};

// Positive pen numbers wrap as (n - 1) mod 4 + 1, so 5 gives 1 and 8 gives 4. Zero and -1 pass
// through unchanged, -1 being stored as 0xFFFF; the cast to int16_t turns it back into -1 for the
// comparison with the stored pen.
TEST_F(PrimitivesTest, PenNumbersCycleThroughFour) {
    struct Case { int pen; uint16_t written; };
    const Case cases[] = {{1, 1}, {4, 4}, {5, 1}, {8, 4}, {9, 1}, {0, 0}, {-1, 0xFFFF}};
    for (const Case& c : cases) {
        clear();
        NEWPEN(c.pen);
        EXPECT_EQ(words(), (Words{0xC501, c.written})) << c.pen;
        EXPECT_EQ(plotter().pen, static_cast<int16_t>(c.written)) << c.pen;
        clear();
        SETPEN(c.pen);
        EXPECT_EQ(words(), (Words{0xC501, c.written})) << c.pen;
    }
}

// A negative pen code makes the point reached the new origin. The clamped x of 0 is what counts,
// not -1, so the origin becomes (0, 2). Later coordinates, and those from WHERE, are relative to
// it: (1, 1) is drawn at (1, 3), words 501 and 1504.
TEST_F(PrimitivesTest, NegativePositionsAreDrawnAtZeroAndCanBecomeTheOrigin) {
    PLOT(-1.0f, 2.0f, -3);
    EXPECT_EQ(words(), (Words{0, 1002}));
    EXPECT_EQ(plotter().origin_x, 0.0f);
    EXPECT_EQ(plotter().origin_y, 2.0f);
    EXPECT_EQ(WHERE().x, 0.0f);
    clear();
    PLOT(1.0f, 1.0f, 2);  // absolute (1, 3)
    EXPECT_EQ(words(), (Words{501, DRAW | 1504}));
    const PenPosition p = WHERE();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.factor, 1.0f);
}

// CONTINUE keeps the pen's last value on that axis: after the move to (2, 4) the draws go to (2,
// 1) and then (1, 1).
TEST_F(PrimitivesTest, ContinueCoordinatesAndEndOfSheet) {
    PLOT(2.0f, 4.0f, 3);
    PLOT(CONTINUE, 1.0f, 2);
    PLOT(1.0f, CONTINUE, 2);
    EXPECT_EQ(words(), (Words{1002, 2005, 1002, DRAW | 501, 501, DRAW | 501}));

    ASSERT_FALSE(MFOPEN(PLOT_UNIT, "P.MF"));
    MFBPIC();
    // The move to (0, 0) is written before the picture ends, hence the two zero words ahead of
    // 9100. The record then goes out, so MFEND needs a third one for 8100.
    PLOT(0.0f, 0.0f, END_SHEET);
    EXPECT_FALSE(mfstat().picture_open);
    EXPECT_EQ(mfstat().used, 0);  // written out
    MFEND();
    const auto records = plotfile::read_records(dir / "P.MF");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Words(records[1].words.begin(), records[1].words.begin() + 6),
              (Words{0x9001, 1, 0, 0, 0x9100, 0x8400}));
}

// The index counts pattern elements from 1, and used is the length already spent in that element.
// After the first stroke 0.05 of the 0.1 gap is left, so the second one skips to y 1.05, draws to
// 1.25, skips to 1.35 and draws to 1.5. Gaps are written as moves, even the unfinished one at the
// end of the first stroke.
TEST_F(PrimitivesTest, DashPatternKeepsItsPhaseAcrossAVertex) {
    start_dashes(1.0f, 1.0f);
    clear();
    MPLOT(1.25f, 1.0f, 2);  // 0.2 drawn, then 0.05 into the gap
    EXPECT_EQ(words(), (Words{601, DRAW | 501, 626, 501}));
    EXPECT_EQ(standards().LSTYLE.index, 2);
    EXPECT_NEAR(standards().LSTYLE.used, 0.05f, 1e-6f);
    clear();
    MPLOT(1.25f, 1.5f, 2);  // the rest of the gap, 0.2 drawn, 0.1 gap, 0.15 drawn
    EXPECT_EQ(words(), (Words{626, 526, 626, DRAW | 626, 626, 676, 626, DRAW | 752}));
    EXPECT_EQ(standards().LSTYLE.index, 1);
    EXPECT_NEAR(standards().LSTYLE.used, 0.15f, 1e-6f);
}

// The pen stands inside a gap here, where an ordinary stroke would still write a move. The empty
// buffer and the unchanged phase show that segments this short, 0.00008 at most, are passed over
// altogether.
TEST_F(PrimitivesTest, TinyDashedSegmentDrawsNothing) {
    start_dashes(1.0f, 1.0f);
    MPLOT(1.25f, 1.0f, 2);
    clear();
    MPLOT(1.25f, 1.00008f, 2);
    MPLOT(1.25f, 1.0f, -2);
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(standards().LSTYLE.index, 2);
    EXPECT_NEAR(standards().LSTYLE.used, 0.05f, 1e-6f);
}

TEST_F(PrimitivesTest, MoveAndSolidLineRestartThePattern) {
    start_dashes(1.0f, 1.0f);
    MPLOT(1.25f, 1.0f, 2);
    // Pen code 3 starts the pattern again at the full first dash, so the stroke of 0.1 that
    // follows lies within its 0.2 and comes out as a single draw.
    MPLOT(2.0f, 1.0f, 3);
    EXPECT_EQ(standards().LSTYLE.index, 1);
    EXPECT_EQ(standards().LSTYLE.used, 0.0f);
    clear();
    MPLOT(2.1f, 1.0f, -2);  // inside the first dash: a draw, negated, so a new origin
    ASSERT_EQ(elements().size(), 1u);
    EXPECT_TRUE(elements()[0].is_draw());
    EXPECT_EQ(plotter().origin_x, 2.1f);
    LINSTL(0);
    clear();
    MPLOT(1.0f, 0.0f, 2);
    EXPECT_EQ(words(), (Words{1554, DRAW | 501}));  // solid: one draw to (3.1, 1)
}

// A usable pattern has 2 to 10 elements, none negative and not all zero; a pattern of zero total
// length would make no progress along a line. Anything else gives the message and falls back to
// style 0, solid. The last case is the control that must be accepted.
TEST_F(PrimitivesTest, PatternsThatCannotBeDrawnGiveSolidLines) {
    struct Case { const char* what; int16_t count; std::array<int16_t, 10> elements; bool message; };
    const Case cases[] = {
        {"one element", 1, {100}, true},
        {"no elements", 0, {}, true},
        {"eleven elements", 11, {100, 100}, true},
        {"negative element", 2, {100, -100}, true},
        {"all zero", 3, {0, 0, 0}, true},
        {"two elements", 2, {100, 100}, false},
    };
    for (const Case& c : cases) {
        // The screen is compared as a whole, so messages from the case before must be gone.
        restart("");
        standards().LSTYLE.count[2] = c.count;
        standards().LSTYLE.element[2] = c.elements;
        LINSTL(3);
        EXPECT_EQ(standards().LSTYLE.style, c.message ? 0 : 3) << c.what;
        EXPECT_EQ(screen, c.message ? " ***ERROR*** Line style  3 not defined\n" : "") << c.what;
    }
}

TEST_F(PrimitivesTest, StyleOutOfRangePausesThenDrawsSolid) {
    restart("\nnext answer\n");
    // Starting from style 1 shows that LINSTL really resets the style to 0 and does not just leave
    // it alone.
    standards().LSTYLE.style = 1;
    LINSTL(7);
    EXPECT_EQ(standards().LSTYLE.style, 0);
    EXPECT_EQ(screen, " bad line style in - LINSTL\n");
    std::string line;
    ASSERT_TRUE(suite::read_line(5, line));
    EXPECT_EQ(line, "next answer");  // the pause took one answer line
    LINSTL(-1);  // at end of input the pause returns at once
    EXPECT_EQ(standards().LSTYLE.style, 0);
}

// Near 1e9 neighbouring single-precision values are 64 apart, so adding a dash of 0.2 to such a
// position changes nothing, and a loop stepping that way would not finish. WHERE still reports the
// full position although the drawn coordinate is clamped.
TEST_F(PrimitivesTest, HugeDashedSegmentEnds) {
    start_dashes(0.0f, 0.0f);
    clear();
    MPLOT(1.0e9f, 0.0f, 2);
    const auto e = elements();
    ASSERT_FALSE(e.empty());
    EXPECT_TRUE(e.back().is_draw());
    EXPECT_EQ(e.back().x(), 32767);  // beyond the range: the largest coordinate
    EXPECT_EQ(WHERE().x, 1.0e9f);
}

// Found by fuzzing: a database point a million sheet units away made millions of dashes on
// the edge of the plot range (a 57 MB plot file for five sections). A segment longer than the
// diagonal of the range is one stroke; one within it keeps its dashes.
TEST_F(PrimitivesTest, DashedSegmentBeyondThePlotRangeIsOneStroke) {
    start_dashes(0.0f, 0.0f);
    clear();
    // The diagonal of the range is 65.354 x 1.4142, about 92.42. This segment is far longer and
    // gives one draw, while the 90.51 of the next one is just short enough to keep its dashes.
    MPLOT(1.0e6f, 0.0f, 2);
    ASSERT_EQ(elements().size(), 1u);
    EXPECT_TRUE(elements()[0].is_draw());
    EXPECT_EQ(elements()[0].x(), 32767);
    start_dashes(0.0f, 0.0f);
    clear();
    // 90.51 long: 301 dashes and gaps of 0.3, a dash of 0.2 and 0.0097 into the next gap.
    MPLOT(64.0f, 64.0f, 2);
    EXPECT_EQ(standards().LSTYLE.index, 2);
    EXPECT_NEAR(standards().LSTYLE.used, 0.0097f, 1e-3f);
}

// Scaling comes first and the rotation works on its result: (10, 20) scales to (7, 8), which turns
// into (8, 36 - 7). The inputs and factors are exact in binary, so the results can be compared for
// equality.
TEST_F(PrimitivesTest, PageMapping) {
    struct Case { bool scaling_off; bool no_rotation; Mapped expected; };
    const Case cases[] = {
        {false, true, {7, 8, 30}},     // x 10 x 0.5 + 2, y 20 x 0.25 + 3
        {false, false, {8, 29, -60}},  // then (y, 36 - x), angle - 90
        {true, true, {10, 20, 30}},
        {true, false, {20, 26, -60}},
    };
    for (const Case& c : cases) {
        // XFORM takes no_rotation before scaling_off, the reverse of the order in Case; swapping
        // them would exchange the first and last cases.
        xform() = XFORM{0.5f, 0.25f, 2.0f, 3.0f, 36.0f, c.no_rotation, c.scaling_off};
        const Mapped m = MAPPER(10.0f, 20.0f, 30.0f);
        EXPECT_EQ(m.x, c.expected.x) << c.scaling_off << c.no_rotation;
        EXPECT_EQ(m.y, c.expected.y) << c.scaling_off << c.no_rotation;
        EXPECT_EQ(m.angle, c.expected.angle) << c.scaling_off << c.no_rotation;
    }
    // A default XFORM rotates with a page length of 0, so x = 36 becomes y = 0 - 36.
    xform() = XFORM{};
    CLRSCL();
    const Mapped start = MAPPER(36.0f, 24.0f, 0.0f);
    EXPECT_EQ(start.x, 24.0f);
    EXPECT_EQ(start.y, -36.0f);
    SETSCL();
    EXPECT_FALSE(xform().scaling_off);
}

TEST_F(PrimitivesTest, MappedCallsDrawAtTheMappedPoint) {
    xform() = XFORM{0.5f, 0.25f, 2.0f, 3.0f, 36.0f, true, false};
    ZPLOT(10.0f, 20.0f, 3);  // (7, 8)
    EXPECT_EQ(words(), (Words{3509, 4011}));
}

// Halves round away from zero, so 12.5 gives 13 and -12.5 gives -13. A station number splits off
// the hundreds after rounding, so 1299.999 becomes 13+00.00 and not 12+100.00, and the sign is
// kept even when the hundreds are 0. With 0 decimals the drawn length is one more than the
// character count; with -1 it is equal to it.
TEST_F(PrimitivesTest, NumbersAndStationNumbers) {
    struct Case { float value; int decimals; const char* encoded; float drawn_length; const char* station; };
    const Case cases[] = {
        {-0.5f, 2, "-0.50", 5, "-0+00.50"},
        {1234.567f, 2, "1234.57", 7, "12+34.57"},
        {0.0f, 0, "0", 2, "0+00"},
        {1299.999f, 2, "1300.00", 7, "13+00.00"},
        {1205.5f, 2, "1205.50", 7, "12+05.50"},
        {99.996f, 2, "100.00", 6, "1+00.00"},
        {-1234.56f, 2, "-1234.56", 8, "-12+34.56"},
        {34.5f, 2, "34.50", 5, "0+34.50"},
        {1234.56f, 2, "1234.56", 7, "12+34.56"},
        {12.5f, 0, "13", 3, "0+13"},
        {-12.5f, -1, "-13", 3, "-0+13"},
        {-50.0f, 2, "-50.00", 6, "-0+50.00"},
        {199.5f, -1, "200", 3, "2+00"},     // the rounded remainder is carried
        {99.993f, 2, "99.99", 5, "1+00.00"},
    };
    sheet_units();
    for (const Case& c : cases) {
        const Encoded e = RENCOD(c.value, c.decimals);
        EXPECT_FALSE(e.failed) << c.value;
        // The text is padded with blanks to the default capacity of 20, while length counts only
        // the characters of the number.
        EXPECT_EQ(e.text, (std::string(c.encoded) + std::string(20, ' ')).substr(0, 20)) << c.value;
        EXPECT_EQ(e.length, static_cast<int16_t>(std::string(c.encoded).size())) << c.value;
        EXPECT_EQ(STRING(c.value, 0.5f, c.decimals), c.drawn_length * 0.5f) << c.value;
        clear();
        STASUN(10.0f, 5.0f, 0.35f, c.value, 0.0f, c.decimals, 1);
        EXPECT_EQ(texts(), c.station) << c.value;
        clear();
        NUMBER(1.0f, 1.0f, 0.35f, c.value, 0.0f, c.decimals);
        EXPECT_EQ(texts(), c.encoded) << c.value;
    }
}

// A value that does not fit fills the whole capacity with asterisks. -123 needs four places and
// fails in three, whereas -12 fits exactly; one place is too few even for the single digit 5.
TEST_F(PrimitivesTest, EncodingFailures) {
    struct Case { float value; int decimals; int capacity; };
    const Case cases[] = {{1.0e25f, 0, 20}, {1.0f, 30, 20}, {5.0f, 0, 1}, {-123.0f, 0, 3}};
    for (const Case& c : cases) {
        const Encoded e = RENCOD(c.value, c.decimals, c.capacity);
        EXPECT_TRUE(e.failed) << c.value;
        EXPECT_EQ(e.text, std::string(static_cast<std::size_t>(c.capacity), '*')) << c.value;
    }
    EXPECT_FALSE(RENCOD(-12.0f, 0, 3).failed);
    EXPECT_EQ(RENCOD(0.04f, 1, 3).text, "0.0");
    clear();
    // NUMBER writes nothing at all for a failed encoding, not even the asterisks.
    NUMBER(1.0f, 1.0f, 0.35f, 1.0e25f, 0.0f, 0);
    EXPECT_TRUE(words().empty());
}

TEST_F(PrimitivesTest, StationNumberPlacement) {
    sheet_units();
    STASUN(10.0f, 5.0f, 0.35f, 1234.56f, 0.0f, 2, 1);
    const auto at_point = elements();
    ASSERT_GE(at_point.size(), 4u);
    EXPECT_EQ(at_point[3].words, (Words{5013, 2506}));  // after up vector, spacing, size
    clear();
    // centred: back by (2 + 0.5) x 0.8571 x 0.35 = 0.7499625 to x 9.2500375
    STASUN(10.0f, 5.0f, 0.35f, 1234.56f, 0.0f, 2, 2);
    EXPECT_EQ(elements()[3].words, (Words{4637, 2506}));
    EXPECT_EQ(texts(), "12+34.56");
}

TEST_F(PrimitivesTest, TextAndMarkers) {
    // The count 2 limits the text to "AB". Characters are 0.7 high and 0.8571 of that wide, giving
    // 350 and 300. The closing move leaves the pen at the end of the text, 1 + 2 x 0.7 = 2.4, word
    // 1203.
    SYMBOL(1.0f, 2.0f, 0.7f, "ABCD", 0, 0.0f, 2);
    EXPECT_EQ(words(), (Words{0xB403, 0, 32767, 0, 0xB601, 100, 0xB202, 300, 350, 501, 1002,
                              0xB002, 2, 0x4142, 1203, 1002}));
    // After the character attributes (9 words): the move and the marker or character.
    const auto after_attributes = [] {
        const Words w = words();
        return Words(w.begin() + 9, w.end());
    };
    clear();
    // A negative count draws a marker numbered one above the code, so 3 gives 4; -1 moves to the
    // point and -2 draws a line to it. A count of 0 writes the one character chosen by the code.
    // After the marker the pen stays at the point.
    SYMBOL(1.0f, 2.0f, 0.7f, " ", 3, 0.0f, -1);
    EXPECT_EQ(after_attributes(), (Words{501, 1002, 0xA401, 4}));
    clear();
    SYMBOL(1.0f, 2.0f, 0.7f, " ", 17, 0.0f, 0);
    EXPECT_EQ(after_attributes(), (Words{501, 1002, 0xB002, 1, 0x2100}));
    clear();
    SYMBOL(1.0f, 2.0f, 0.7f, " ", 3, 0.0f, -2);
    EXPECT_EQ(after_attributes(), (Words{501, DRAW | 1002, 0xA401, 4}));
    EXPECT_EQ(WHERE().x, 1.0f);
}

TEST_F(PrimitivesTest, TextContinuesAlongItsAngle) {
    SYMBOL(1.0f, 1.0f, 0.5f, "AB", 0, 90.0f, 2);
    // The first text ends at y = 1 + 2 x 0.5 = 2, and CONTINUE starts the next character there.
    SYMBOL(CONTINUE, CONTINUE, 0.5f, "C", 0, 90.0f, 1);
    const PenPosition p = WHERE();
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 2.5f, 1e-6f);  // three characters of 0.5 upward
}

TEST_F(PrimitivesTest, TextAngleTakesTheCorrectlyRoundedSine) {
    // 8.11 degrees is 0x1.21e2f8p-3 radians as a single; its sine, worked out with 200-bit
    // arithmetic, rounds to 0x1.20eb68p-3 (the C library's single sine gives the next single
    // up). Two characters of 0.5 from y = 1 end at 1 + that sine, rounded once.
    SYMBOL(1.0f, 1.0f, 0.5f, "AB", 0, 8.11f, 2);
    // The comparison is exact because a tolerance would hide an error of one unit in the last
    // place; hexfloat makes such a difference visible.
    EXPECT_EQ(WHERE().y, 0x1.241d6cp+0f) << std::hexfloat << WHERE().y;
}

TEST_F(PrimitivesTest, OperatorMessages) {
    OPMES(0, "AB");
    OPMES(1, "C");
    EXPECT_EQ(words(), (Words{0x8602, 2, 0x4142, 0x8702, 1, 0x4300}));
}

TEST_F(PrimitivesTest, SheetBeginsWithAPictureAndPenOne) {
    ASSERT_FALSE(MFOPEN(PLOT_UNIT, "P.MF"));
    // This sets an origin of (3, 3), so the zero found after PLOTS proves a reset. Its words are
    // gone from the buffer because the picture starts a new record.
    PLOT(3.0f, 3.0f, -3);
    PLOTS(-1, -1, PLOT_UNIT);
    EXPECT_EQ(words(), (Words{0x9001, 1, 0xC501, 1}));
    EXPECT_EQ(plotter().origin_x, 0.0f);
    EXPECT_EQ(plotter().pen, 1);
    EXPECT_EQ(plotter().unit, PLOT_UNIT);
    PLEXIT(PLOT_UNIT);
    EXPECT_FALSE(suite::is_open(PLOT_UNIT));
}

// The tests look for this text as one piece, so every blank and line break counts.
std::string menu() {
    return "     SELECT OPTION\n\n     1 - overwrite file\n     2 - select new name\n"
           "     3 - QUIT\n\n\n Enter selection > \n";
}

// OPLTFL returns false when a file has been opened. The page of 36 by 24 is written turned, with
// the extent 24 in x (12033) and 36 in y (18049).
TEST_F(PrimitivesTest, PlotFileDialogueForANewFile) {
    restart("PLOT.MF\n");
    EXPECT_FALSE(OPLTFL(5, 6, PLOT_UNIT, 36.0f, 24.0f));
    EXPECT_EQ(screen, " Enter name of plot file ? \n");
    EXPECT_TRUE(xform().scaling_off);
    PLEXIT(PLOT_UNIT);
    const auto records = plotfile::read_records(dir / "PLOT.MF");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Words(records[0].words.begin(), records[0].words.begin() + 9),
              (Words{0x8001, 1, 0xA000, 0x8203, 12033, 18049, 0, 0x8100, 0x8400}));
}

TEST_F(PrimitivesTest, PlotFileMenu) {
    testing_support::write_file(dir / "OLD.MF", "old");
    const std::string warning = " Enter name of plot file ? \n **WARNING** the file \aOLD.MF" +
                                std::string(34, ' ') + "\n     exist as ";
    struct Case { const char* answers; bool end; const char* opened; std::vector<std::string> shown; };
    // A number outside the menu and an answer that is no number get different messages, and both
    // lead back to the menu. Running out of input ends the dialogue like option 3, with true and
    // no file opened.
    const Case cases[] = {
        {"OLD.MF\n7\n3\n", true, nullptr, {" ***ERROR*** invalid selection \a\n"}},
        {"OLD.MF\nx\n", true, nullptr, {" ***ERROR*** invalid answer\a\n"}},
        {"OLD.MF\n2\nNEW.MF\n", false, "NEW.MF", {}},
        {"OLD.MF\n1\n", false, "OLD.MF", {}},
        {"", true, nullptr, {}},
    };
    for (const Case& c : cases) {
        restart(c.answers);
        std::filesystem::remove(dir / "NEW.MF");
        // The overwrite case replaces OLD.MF, so the old contents have to be restored for the case
        // after it.
        testing_support::write_file(dir / "OLD.MF", "old");
        EXPECT_EQ(OPLTFL(5, 6, PLOT_UNIT, 36.0f, 24.0f), c.end) << c.answers;
        EXPECT_EQ(suite::is_open(PLOT_UNIT), c.opened != nullptr) << c.answers;
        // Closing must wait until the open unit has been checked, and it must come before reading,
        // since it writes the buffered record to the file.
        MFCLOS();
        if (c.opened) {
            EXPECT_EQ(plotfile::read_records(dir / c.opened).size(), 1u) << c.answers;
        } else {
            EXPECT_EQ(testing_support::read_file(dir / "OLD.MF"), "old") << c.answers;
        }
        // With no input at all no file name is given, so neither the warning nor the menu appears.
        if (*c.answers) {
            EXPECT_EQ(screen.substr(0, warning.size()), warning) << c.answers;
            EXPECT_NE(screen.find(menu()), std::string::npos) << c.answers;
        }
        for (const std::string& s : c.shown) {
            const std::size_t at = screen.find(s);
            ASSERT_NE(at, std::string::npos) << c.answers << screen;
            // The menu has to follow the error message directly, with nothing in between.
            EXPECT_EQ(screen.substr(at + s.size(), menu().size()), menu()) << c.answers;
        }
    }
}

}  // namespace
