// corridor's own inputs: the grade line (grades, parabolic vertical curves, K values, the
// checks on coverage and overlap) and the template (points, crossfalls, superelevation).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "corridor/grade_line.hpp"
#include "corridor/template_section.hpp"
#include "corridor/text_input.hpp"
#include "support/test_support.hpp"

namespace {

using corridor::InputError;
using testing_support::TempDir;
using testing_support::write_file;

// A crest at 80 and a sag at 140, each 40 long, between grades of +5 %, -5 % and +5 %.
const char* const crest_and_sag =
    "! station elevation curve\n"
    "0    100\n"
    "80   104   40   ! crest\n"
    "140  101   40\n"
    "200  104\n";

// Runs a read that is expected to fail and hands back the text of its InputError. A read that
// succeeds gives "no error", so a search for the expected message then fails and prints that. Any
// other exception passes through and fails the test.
std::string error_of(const std::function<void()>& read) {
    try {
        read();
    } catch (const InputError& e) {
        return e.what();
    }
    return "no error";
}

// The stations cover both straight grades and both curves, including points where a curve meets a
// grade. At 70, 10 past the start of the crest at 60 (elevation 103): 103 + 0.05 x 10 - 0.10 / 80
// x 10^2 = 103.375.
TEST(GradeLine, FollowsTheGradesAndTheParabolas) {
    TempDir dir;
    write_file(dir / "g.grd", crest_and_sag);
    const auto g = corridor::read_grade_line((dir / "g.grd").string());
    ASSERT_EQ(g.vips.size(), 4u);
    // Worked by hand: z = z(BVC) + g1 x + (g2 - g1) / (2 L) x^2 inside a curve.
    const std::pair<double, double> cases[] = {
        {0, 100},      {30, 101.5},    {60, 103},      {70, 103.375}, {80, 103.5},
        {90, 103.375}, {100, 103},     {110, 102.5},   {120, 102},    {130, 101.625},
        {140, 101.5},  {150, 101.625}, {160, 102},     {185, 103.25}, {200, 104},
    };
    for (const auto& [station, z] : cases) {
        EXPECT_NEAR(corridor::grade_elevation(g, station), z, 1e-9) << "station " << station;
    }
    // Each curve gives its start, its VIP and its end, half the length to either side: 80 - 20,
    // 80, 80 + 20, then the same about 140. The VIPs without a curve, at 0 and 200, are not in the
    // list.
    EXPECT_EQ(corridor::curve_stations(g), (std::vector<double>{60, 80, 100, 120, 140, 160}));

    // "#" comments, as in the other tools' texts, read as "!" comments are.
    std::string hashed = crest_and_sag;
    for (char& c : hashed) c = c == '!' ? '#' : c;
    // The added last line is a comment as a whole. Were "#" not recognised, it would be refused or
    // become a fifth VIP at 300, which the count of four rules out.
    write_file(dir / "h.grd", hashed + "# 300 110\n");
    const auto h = corridor::read_grade_line((dir / "h.grd").string());
    ASSERT_EQ(h.vips.size(), 4u);
    // Station 70 lies inside the crest, so this value also shows that the length 40 was read from
    // the line whose comment now starts with "#". Without the curve it would be 103.5.
    EXPECT_NEAR(corridor::grade_elevation(h, 70), 103.375, 1e-9);
}

TEST(GradeLine, ReportsGradesAndKValues) {
    TempDir dir;
    write_file(dir / "g.grd", crest_and_sag);
    const auto report = corridor::grade_report(corridor::read_grade_line((dir / "g.grd").string()));
    // The report comes as separate lines; joined into one text, they can be searched without
    // fixing their number or order.
    const std::string text = [&] {
        std::string t;
        for (const auto& l : report) t += l + "\n";
        return t;
    }();
    // Grades are reported from VIP to VIP, not between the ends of the curves: this one runs to 80
    // although the crest begins at 60.
    EXPECT_NE(text.find("grade +5.000 % from 0+00.00 to 0+80.00"), std::string::npos) << text;
    EXPECT_NE(text.find("grade -5.000 % from 0+80.00 to 1+40.00"), std::string::npos) << text;
    // K = L / |A| = 40 / 10.
    EXPECT_NE(text.find("crest curve at 0+80.00: length 40.00, grades +5.000 % to -5.000 %, change -10.000 %, K 4.00, "
                        "high point 0+80.00 at 103.500"),
              std::string::npos)
        << text;
    // The low point is where the slope reaches zero: 0.05 x 40 / 0.10 = 20 past the curve's start
    // at 120. The elevation there is 102 - 0.05 x 20 + 0.10 / 80 x 20^2 = 101.5.
    EXPECT_NE(text.find("sag curve at 1+40.00: length 40.00, grades -5.000 % to +5.000 %, change +10.000 %, K 4.00, "
                        "low point 1+40.00 at 101.500"),
              std::string::npos)
        << text;
}

TEST(GradeLine, RefusesBadFilesNamingLineAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Curve ends in the messages are the VIP's station less and plus half the length. The lengths
    // of 40 at 50 and 80 give 30 to 70 and 60 to 100, which overlap, and the later VIP's line is
    // named. The length of 80 at 30 starts at -10, before the first VIP. 1e999 is too large for a
    // double, and nan is refused although C's own number parsing accepts it.
    const Case cases[] = {
        {"0 100\n10 abc\n", "g.grd:2: field 2 (abc): not a number"},
        {"0 100\n10\n", "g.grd:2: a VIP is a station, an elevation and an optional curve length, but the line has 1 fields"},
        {"0 100\n10 101 5 6\n", "but the line has 4 fields"},
        {"0 100\n50 101 -10\n100 100\n", "g.grd:2: field 3 (-10): a curve length cannot be negative"},
        {"0 100\n50 101\n50 102\n", "g.grd:3: field 1 (50): stations must increase: the VIP before is at 0+50.00"},
        {"0 100 20\n50 101\n", "g.grd:1: the first and the last VIP cannot carry a vertical curve"},
        {"0 100\n", "g.grd: a grade line needs at least two VIPs"},
        {"! nothing\n", "g.grd: a grade line needs at least two VIPs"},
        {"0 100\n50 101 40\n80 99 40\n150 100\n",
         "g.grd:3: the vertical curve from 0+60.00 to 1+00.00 overlaps the one from 0+30.00 to 0+70.00"},
        {"0 100\n30 101 80\n150 100\n", "g.grd:2: the vertical curve from -0+10.00 to 0+70.00 reaches past the VIP at 0+00.00"},
        {"0 100\n10 1e999\n", "g.grd:2: field 2 (1e999): not a number"},
        {"0 100\n10 nan\n", "g.grd:2: field 2 (nan): not a number"},
    };
    TempDir dir;
    const std::string path = (dir / "g.grd").string();
    for (const Case& c : cases) {
        write_file(dir / "g.grd", c.text);
        // Only a part of the message is looked for, so a case may leave out what comes before it,
        // such as the directory in the path.
        const std::string e = error_of([&] { corridor::read_grade_line(path); });
        EXPECT_NE(e.find(c.message), std::string::npos) << c.text << "\n" << e;
    }
    // Curves that touch are allowed (a compound curve).
    write_file(dir / "g.grd", "0 100\n50 101 40\n90 99 40\n150 100\n");
    // The first curve ends at 50 + 20 = 70, just where the second starts at 90 - 20 = 70, so the
    // overlap check must let equal stations pass.
    EXPECT_EQ(corridor::read_grade_line(path).vips.size(), 4u);
    EXPECT_NE(error_of([&] { corridor::read_grade_line((dir / "none.grd").string()); }).find("none.grd: cannot open the file"),
              std::string::npos);
    // On Linux a directory can be opened for reading and fails only at the read, so this failure
    // needs a check of its own apart from the one for a missing file.
    EXPECT_NE(error_of([&] { corridor::read_grade_line(dir.path().string()); }).find(": cannot read the file: Is a directory"),
              std::string::npos);
}

TEST(GradeLine, MustCoverTheStationsAskedFor) {
    TempDir dir;
    write_file(dir / "g.grd", crest_and_sag);
    const auto g = corridor::read_grade_line((dir / "g.grd").string());
    // Both ends of the grade line count as covered.
    EXPECT_NO_THROW(corridor::check_covers(g, 0, 200));
    EXPECT_NE(error_of([&] { corridor::check_covers(g, 0, 210.5); })
                  .find("g.grd: the grade line runs from 0+00.00 to 2+00.00, but the stations asked for run from 0+00.00 to 2+10.50"),
              std::string::npos);
    EXPECT_THROW(corridor::check_covers(g, -5, 100), InputError);
    // A last station as TOLM holds it, in single precision, is covered by a VIP at the station
    // as written.
    write_file(dir / "end.grd", "0 100\n1534.3 110\n");
    const auto end = corridor::read_grade_line((dir / "end.grd").string());
    // In single precision 1534.3 becomes about 1534.30005, slightly past the VIP, so the check
    // needs a small tolerance. The next line bounds it from above: a station about 0.01 past the
    // end must still be refused.
    EXPECT_NO_THROW(corridor::check_covers(end, 0, double(1534.3f)));
    EXPECT_THROW(corridor::check_covers(end, 0, double(1534.31f)), InputError);
}

// Lanes of 3.5 at -2 % that rotate, shoulders of 2.0 at -4 % that keep their crossfall, a kerb
// on the right given as an elevation difference, superelevation of +6 % from 40 to 80.
const char* const two_lanes =
    "left  EP  3.5 -2%\n"
    "LEFT  SH  2.0 -4% fixed\n"
    "RIGHT EP  3.5 -2%   ! lane\n"
    "RIGHT KB  0.1 +0.15\n"
    "RIGHT -   2.0 -4% FIXED\n"
    "SUPER 20 40 80 100 6%\n";

TEST(Template, LaysTheSectionAndTurnsItThroughTheTransitions) {
    TempDir dir;
    write_file(dir / "t.tpl", two_lanes);
    const auto t = corridor::read_template((dir / "t.tpl").string());
    ASSERT_EQ(t.left.size(), 2u);
    ASSERT_EQ(t.right.size(), 3u);
    // A lone "-" is accepted in the place of a name and kept as written, while the refusals below
    // show that "E/P" is not.
    EXPECT_EQ(t.right[2].name, "-");
    // Station, left lane crossfall, right lane crossfall (per cent, rising outward), by hand:
    // normal -2 on both sides; at full rate the right side rises 6, the left falls 6.
    struct Case {
        double station, left, right;
    };
    // Between normal and full rate the crossfall changes linearly. At 30, halfway from 20 to 40,
    // the right lane has -2 + 0.5 x (6 + 2) = 2 and the left -2 + 0.5 x (-6 + 2) = -4. At 95 a
    // quarter of the way is left: the right has -2 + 0.25 x 8 = 0 and the left -2 + 0.25 x (-4) =
    // -3.
    const Case cases[] = {{0, -2, -2}, {20, -2, -2}, {30, -4, 2}, {40, -6, 6}, {60, -6, 6},
                          {80, -6, 6}, {95, -3, 0}, {100, -2, -2}, {150, -2, -2}};
    for (const Case& c : cases) {
        const auto s = corridor::section_at(t, c.station);
        ASSERT_EQ(s.left.size(), 2u);
        ASSERT_EQ(s.right.size(), 3u);
        // Widths and rises add up outward from the centreline, with offsets negative on the left.
        // The outer points therefore move up and down with the lane edge, but their own steps stay
        // the same: 2.0 x 4 % = 0.08 down on the shoulders and 0.15 up at the kerb.
        const double l1 = 3.5 * c.left / 100, r1 = 3.5 * c.right / 100;
        EXPECT_DOUBLE_EQ(s.left[0].offset, -3.5);
        EXPECT_NEAR(s.left[0].rise, l1, 1e-12) << c.station;
        EXPECT_DOUBLE_EQ(s.left[1].offset, -5.5);
        EXPECT_NEAR(s.left[1].rise, l1 - 0.08, 1e-12) << c.station;
        EXPECT_NEAR(s.right[0].rise, r1, 1e-12) << c.station;
        EXPECT_DOUBLE_EQ(s.right[1].offset, 3.6);
        EXPECT_NEAR(s.right[1].rise, r1 + 0.15, 1e-12) << c.station;
        EXPECT_DOUBLE_EQ(s.right[2].offset, 5.6);
        EXPECT_NEAR(s.right[2].rise, r1 + 0.15 - 0.08, 1e-12) << c.station;
    }
}

TEST(Template, RefusesBadFilesNamingLineAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Fields are counted from the keyword, so in a SUPER line the stations are fields 2 to 5 and
    // the rate is field 6. One per cent sign is taken off a fall before the number is read, which
    // is why "-2%%" is reported as "-2%". Names are compared without regard to case.
    // Superelevations are compared in order of station, not of lines: the range from 100 is named
    // as the overlapping one although it is written first.
    const Case cases[] = {
        {"MIDDLE EP 3 -2%\n", "t.tpl:1: field 1 (MIDDLE): expected LEFT, RIGHT or SUPER"},
        {"LEFT EP 3\n", "t.tpl:1: LEFT takes a name, a width, a fall and an optional FIXED"},
        {"LEFT EP x -2%\n", "t.tpl:1: field 3 (x): not a number"},
        {"LEFT EP -3 -2%\n", "t.tpl:1: field 3 (-3): a width cannot be negative"},
        {"RIGHT EP 3 -2%%\n", "t.tpl:1: field 4 (-2%): not a number"},
        {"LEFT EP 3 -2% LOOSE\n", "t.tpl:1: field 5 (LOOSE): only FIXED may follow the fall"},
        {"LEFT KB 0.1 0.15 FIXED\n", "FIXED applies to a crossfall in per cent"},
        {"LEFT E/P 3 -2%\n", "t.tpl:1: field 2 (E/P): a name is 1 to 16 letters"},
        {"LEFT EP 3 -2%\nLEFT ep 2 -4%\n", "t.tpl:2: field 2 (ep): a second point of that name on the left side"},
        {"! empty\n", "t.tpl: the template has no point"},
        {"LEFT EP 3 -2%\nSUPER 10 20 30\n", "t.tpl:2: SUPER takes four stations and a rate in per cent"},
        {"LEFT EP 3 -2%\nSUPER 10 30 20 40 6%\n", "t.tpl:2: field 4 (20): the four stations must not decrease"},
        {"LEFT EP 3 -2%\nSUPER 10 10 10 10 6%\n", "t.tpl:2: field 5 (10): the range has no length"},
        {"LEFT EP 3 -2%\nSUPER 10 20 30 40 6\n", "t.tpl:2: field 6 (6): the rate is a crossfall in per cent"},
        {"LEFT EP 3 -2%\nSUPER 100 110 120 130 6%\nSUPER 10 20 30 105 -6%\n",
         "t.tpl:2: the superelevation from 1+00.00 overlaps the one from 0+10.00 to 1+05.00"},
    };
    TempDir dir;
    const std::string path = (dir / "t.tpl").string();
    for (const Case& c : cases) {
        write_file(dir / "t.tpl", c.text);
        const std::string e = error_of([&] { corridor::read_template(path); });
        EXPECT_NE(e.find(c.message), std::string::npos) << c.text << "\n" << e;
    }
    // Ranges that touch, and the same name on both sides, are fine.
    write_file(dir / "t.tpl", "LEFT EP 3 -2%\nRIGHT EP 3 -2%\nSUPER 10 20 30 40 6%\nSUPER 40 50 60 70 -6%\n");
    // The first range ends at 40 where the second begins, and their rates have opposite signs.
    EXPECT_EQ(corridor::read_template(path).super.size(), 2u);
}

TEST(StationText, HundredsPlusRemainder) {
    EXPECT_EQ(corridor::station_text(1234.56), "12+34.56");
    EXPECT_EQ(corridor::station_text(0), "0+00.00");
    // Rounding to hundredths has to come before the split into hundreds and remainder; otherwise
    // this would read "0+100.00".
    EXPECT_EQ(corridor::station_text(99.999), "1+00.00");
    // The sign stands before the whole text, so it is kept even when the hundreds are zero.
    EXPECT_EQ(corridor::station_text(-10), "-0+10.00");
}

}  // namespace
