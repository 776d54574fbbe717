// plotconv end to end: metafiles written element by element by hand, converted, and every
// output read back by a real client (rsvg-convert, pdfinfo, ezdxf); the errors and what is
// left behind after them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/metafile_builder.hpp"
#include "support/test_support.hpp"
#include "support/tool_runner.hpp"

using metafile_builder::Builder;
using tool_runner::files_in;
using testing_support::run_tool;

namespace {

double units(int word) { return word * 65.354 / 32767.0; }  // sheet units (inches here)
// At 72 points to the inch, 1000 becomes about 143.60 points. This holds only while the sheet unit
// is the inch, as it is in these runs, which never select another one.
double points(int word) { return units(word) * 72; }

constexpr int WIDTH = 5013, HEIGHT = 4011;  // the extent: 10 x 8 inches, within a word

// Two sheets: 4 draws, 2 texts, 1 marker, three pens, operator messages on sheet 1.
std::vector<uint8_t> two_sheets() {
    // The counts and positions expected by the SVG, PDF, PNG and DXF tests all come from this
    // plot, so a changed coordinate, pen or element here has to be followed there.
    Builder b;
    b.begin().extent(WIDTH, HEIGHT);
    // The second argument marks a message that waits for the operator. The SVG test expects it
    // under the separate heading "Operator message with pause".
    b.picture(1).pen(1).message("Sheet one").message("Press return", true);
    // Two draws after one move make a single path of three points in SVG but two LINE entities in
    // DXF.
    b.move(1000, 1000).draw(3000, 1000).draw(3000, 2000);
    b.pen(2).move(500, 3000).draw(600, 3100);
    // The character height is 233, which the DXF test reads back as the text height and the SVG
    // test as the step from "A" to "B". The up vector (0, 32767) points straight up, so the
    // baseline is level.
    b.size(200, 233).up(0, 32767).spacing(100).move(1500, 2500).text("AB").marker(2);
    b.end_picture();
    b.picture(2).pen(3).move(100, 100).draw(200, 200).move(400, 400).text("C").end_picture();
    b.end();
    return b.bytes();
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// directory holding only PLOT.MF, and files made by one test cannot upset another's directory
// listing.
class Plotconv : public ::testing::Test {
protected:
    void SetUp() override { testing_support::write_bytes(dir / "PLOT.MF", two_sheets()); }
    testing_support::TempDir dir;
};

// The points of every stroked path ("M x y L x y ...") of an SVG on its page, y downward,
// with the path's transform matrix applied.
std::vector<std::vector<double>> svg_paths(const std::string& svg) {
    // Each entry is a flat list x0, y0, x1, y1 and so on, so a path of three points gives six
    // numbers.
    std::vector<std::vector<double>> paths;
    // Only unfilled paths match, with the attributes in the order style, d, transform. Group 1
    // holds the path data and group 3 the six matrix numbers. The raw string needs its own
    // delimiter because the pattern itself contains a parenthesis followed by a quote.
    const std::regex d(R"re(<path style="fill:none;[^"]*" d="([^"]*)"( transform="matrix\(([^)]*)\)")?)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), d); it != std::sregex_iterator(); ++it) {
        // The identity matrix, kept when the path has no transform attribute, so that the same
        // arithmetic below serves both cases.
        double m[6] = {1, 0, 0, 1, 0, 0};
        if ((*it)[3].matched) {
            std::string t = (*it)[3].str();
            // Commas become spaces because stream extraction of a double stops at a comma and
            // would leave the rest of the matrix unread.
            for (char& c : t) c = c == ',' ? ' ' : c;
            std::istringstream in(t);
            for (double& v : m) in >> v;
        }
        std::istringstream in((*it)[1].str());
        std::vector<double> xy;
        std::string token;
        // Command letters stand as separate tokens and are dropped. Only M, L and Z are known
        // here: a curve command would reach std::stod, which throws and so fails the test.
        while (in >> token)
            if (token != "M" && token != "L" && token != "Z") xy.push_back(std::stod(token));
        std::vector<double> page;
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            // SVG orders the matrix a b c d e f, with x' = ax + cy + e and y' = bx + dy + f. For
            // example, matrix(1,0,0,-1,0,576) takes the point (143.6, 143.6) to (143.6, 432.4),
            // turning an upward y into a downward one.
            page.push_back(m[0] * xy[i] + m[2] * xy[i + 1] + m[4]);
            page.push_back(m[1] * xy[i] + m[3] * xy[i + 1] + m[5]);
        }
        paths.push_back(page);
    }
    return paths;
}

// The position at which a glyph is placed, in the coordinates written in the SVG.
struct Glyph {
    double x, y;
};
// Collects every placed glyph in document order, whatever its character. Unlike svg_paths, it
// applies no transform, so the numbers are compared just as they stand in the file.
std::vector<Glyph> svg_glyphs(const std::string& svg) {
    std::vector<Glyph> glyphs;
    const std::regex use(R"re(<use xlink:href="#glyph[^"]*" x="([-0-9.]+)" y="([-0-9.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), use); it != std::sregex_iterator(); ++it)
        glyphs.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return glyphs;
}

TEST_F(Plotconv, SvgOneFileASheetWithLinesAndTextsInPlace) {
    const auto r = run_tool("plotconv", dir.path(), {"PLOT.MF", "--to", "svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole directory is compared, so a stray extra file fails as surely as a missing sheet.
    // This has to come before the rsvg-convert runs, which add PNG files of their own.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"PLOT.MF", "PLOT-1.svg", "PLOT-2.svg"}));
    for (const char* svg : {"PLOT-1.svg", "PLOT-2.svg"}) {
        const auto check = run_tool("rsvg-convert", dir.path(), {svg, "-o", std::string(svg) + ".png"});
        EXPECT_EQ(check.status, 0) << svg << ": " << check.err;
    }
    const std::string svg = testing_support::read_file(dir / "PLOT-1.svg");
    // Metafile y runs up from the bottom of the sheet and SVG y down from the top, so each
    // expected y is the page height less the point's height.
    const double h = points(HEIGHT);
    EXPECT_NE(svg.find("<desc>Operator message: Sheet one\nOperator message with pause: Press return</desc>"),
              std::string::npos);

    // The stroke of pen 1 as one path through its three points, y measured down the page.
    const std::vector<double> want = {points(1000), h - points(1000), points(3000),
                                      h - points(1000), points(3000), h - points(2000)};
    bool found = false;
    for (const auto& p : svg_paths(svg)) {
        // Paths of another length cannot be the one sought. Skipping them also keeps the index
        // into want within range.
        if (p.size() != want.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < p.size(); ++i) same = same && std::fabs(p[i] - want[i]) < 0.01;
        found = found || same;
    }
    EXPECT_TRUE(found) << "no path through the three points of pen 1";

    // "AB": two glyphs on the baseline at the text's position, one character height apart.
    const auto glyphs = svg_glyphs(svg);
    // An assertion rather than an expectation, because the lines below index both glyphs.
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0].x, points(1500), 0.6);
    EXPECT_NEAR(glyphs[0].y, h - points(2500), 0.01);
    // The advance is units(233) * 72, about 33.46 points. The x checks allow 0.6 of a point while
    // the baseline has to agree within 0.01.
    EXPECT_NEAR(glyphs[1].x - glyphs[0].x, points(233), 0.6);
    EXPECT_NEAR(glyphs[1].y, glyphs[0].y, 0.01);
}

TEST_F(Plotconv, PdfOnePageASheetOfTheExtentsSize) {
    const auto r = run_tool("plotconv", dir.path(), {"PLOT.MF", "--to", "pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both sheets go into one PDF, so its name carries no sheet number, unlike PLOT-1.svg and
    // PLOT-2.svg.
    const auto info = run_tool("pdfinfo", dir.path(), {"PLOT.pdf"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+2\n"))) << info.out;
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Title:\\s+PLOT.MF\n"))) << info.out;
    std::smatch m;
    // The match keeps iterators into info.out, so info has to stay alive and unchanged for as long
    // as m is used.
    ASSERT_TRUE(std::regex_search(info.out, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)")));
    EXPECT_NEAR(std::stod(m[1].str()), points(WIDTH), 0.01);
    EXPECT_NEAR(std::stod(m[2].str()), points(HEIGHT), 0.01);
    // Without a page range pdfinfo gives the size of the first page only, so the second is asked
    // for by number and compared with the text captured from the first.
    const auto last = run_tool("pdfinfo", dir.path(), {"-f", "2", "-l", "2", "PLOT.pdf"});
    EXPECT_TRUE(std::regex_search(last.out, std::regex("Page +2 size: +" + m[1].str() + " x " + m[2].str())))
        << last.out;
}

TEST_F(Plotconv, PngAtTheChosenResolutionWithTheMessages) {
    const auto r = run_tool("plotconv", dir.path(), {"PLOT.MF", "--to", "png", "--dpi", "50", "-o", "pic"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<uint8_t> png = testing_support::read_bytes(dir / "pic-1.png");
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so a file longer than 33 bytes has
    // everything the header reads below touch.
    ASSERT_GT(png.size(), 33u);
    // The first byte of the signature is not a letter, so the name starts at index 1.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // PNG stores its integers with the high byte first. The image width lies at byte 16 and the
    // height at byte 20.
    const auto u32 = [&](std::size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    // A partial pixel is rounded up: 5013 is about 9.9985 inches, at 50 dots an inch 499.92, hence
    // 500 pixels.
    EXPECT_EQ(u32(16), static_cast<int>(std::ceil(units(WIDTH) * 50)));
    EXPECT_EQ(u32(20), static_cast<int>(std::ceil(units(HEIGHT) * 50)));
    const std::string bytes(png.begin(), png.end());
    // The explicit length is needed because the keyword ends in a zero byte, where a plain C
    // string would stop: 12 bytes up to and including the zero, then 27 of message, make 39.
    EXPECT_NE(bytes.find(std::string("tEXtComment\0Operator message: Sheet one", 39)), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "pic-2.png"));
}

TEST_F(Plotconv, DxfAuditedByEzdxfWithOneEntityPerDrawTextAndMarker) {
    const auto r = run_tool("plotconv", dir.path(), {"PLOT.MF", "--to", "dxf"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The script prints exactly eight lines, and the checks below pick them by index, so a print
    // added or moved here shifts every later expectation.
    const char* script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "audit = doc.audit()\n"
        "print('errors', len(audit.errors))\n"
        "msp = doc.modelspace()\n"
        "for kind in ('LINE', 'TEXT', 'POINT'):\n"
        "    print(kind, len(msp.query(kind)))\n"
        "print('layers', ' '.join(sorted(l.dxf.name for l in doc.layers if l.dxf.name.startswith('PEN'))))\n"
        "first = msp.query('LINE')[0]\n"
        "print('first %.4f %.4f %.4f %.4f %s' % (first.dxf.start.x, first.dxf.start.y, first.dxf.end.x, first.dxf.end.y, first.dxf.layer))\n"
        "last = msp.query('LINE')[-1]\n"
        "print('last %.4f %.4f %s' % (last.dxf.start.x, last.dxf.start.y, last.dxf.layer))\n"
        "t = msp.query('TEXT')[0]\n"
        "print('text %s %.4f %.4f %.4f' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y, t.dxf.height))\n";
    // With -c, Python puts the first argument after the script in sys.argv[1], which is how
    // PLOT.dxf reaches readfile.
    const auto py = run_tool("/usr/bin/python3", dir.path(), {"-c", script, "PLOT.dxf"});
    ASSERT_EQ(py.status, 0) << py.err;
    const auto lines = testing_support::split_lines(py.out);
    ASSERT_EQ(lines.size(), 8u) << py.out;
    EXPECT_EQ(lines[0], "errors 0");
    // Pen 1 gives two lines and pens 2 and 3 one each. Moves give none.
    EXPECT_EQ(lines[1], "LINE 4");
    EXPECT_EQ(lines[2], "TEXT 2");
    EXPECT_EQ(lines[3], "POINT 1");
    EXPECT_EQ(lines[4], "layers PEN1 PEN2 PEN3");
    char want[200];
    // Both sides are printed to four decimals and compared as text. Here that is "first 1.9945
    // 1.9945 5.9835 1.9945 PEN1".
    std::snprintf(want, sizeof want, "first %.4f %.4f %.4f %.4f PEN1", units(1000), units(1000),
                  units(3000), units(1000));
    EXPECT_EQ(lines[5], want);
    // Sheet 2 lies right of sheet 1, a tenth of a sheet apart.
    std::snprintf(want, sizeof want, "last %.4f %.4f PEN3", units(100) + 1.1 * units(WIDTH), units(100));
    // The offset is 1.1 sheet widths, about 10.9983, and with units(100) the line starts at x =
    // 11.1978. The y is not shifted.
    EXPECT_EQ(lines[6], want);
    std::snprintf(want, sizeof want, "text AB %.4f %.4f %.4f", units(1500), units(2500), units(233));
    EXPECT_EQ(lines[7], want);
}

TEST_F(Plotconv, FaultsAreReportedAndLeaveNothingBehind) {
    Builder b;
    b.begin().picture(1).pen(2);
    // Taken just before the draw is added, so it is the byte at which the faulty element starts
    // and which the message has to name.
    const std::size_t offset = b.offset();
    b.draw(10, 10).end_picture().end();
    testing_support::write_bytes(dir / "BAD.MF", b.bytes());
    testing_support::write_file(dir / "BAD.pdf", "an older picture");
    // A plot file of one sheet whose name is that of the picture it would give.
    Builder one;
    one.begin().extent(WIDTH, HEIGHT).picture(1).pen(1).move(0, 0).draw(100, 100).end_picture().end();
    testing_support::write_bytes(dir / "ONE.svg", one.bytes());
    // Each entry holds the arguments, the exit status and the message. Status 1 goes with files
    // that cannot be read, converted or written, status 2 with a wrong command line.
    const std::vector<tool_runner::Fault> faults = {
        {{"BAD.MF", "--to", "pdf"}, 1,
         "plotconv: BAD.MF: at byte " + std::to_string(offset) + ": a draw before any position"},
        {{"BAD.MF", "--to", "svg"}, 1, "plotconv: BAD.MF: at byte"},
        {{"NONE.MF", "--to", "svg"}, 1, "plotconv: NONE.MF: cannot open the file"},
        {{".", "--to", "svg"}, 1, "plotconv: .: cannot read the file: Is a directory"},
        {{"PLOT.MF"}, 2, "plotconv: say what to make with --to"},
        {{"PLOT.MF", "--to", "jpg"}, 2, "plotconv: --to must be svg, pdf, png or dxf, not 'jpg'"},
        {{"PLOT.MF", "--to", "png", "--dpi", "many"}, 2, "plotconv: --dpi needs a number from 10 to 2400, not 'many'"},
        {{"PLOT.MF", "--to", "svg", "--unit", "ft"}, 2, "plotconv: --unit must be in, cm or mm"},
        {{"PLOT.MF", "BAD.MF", "--to", "svg"}, 2, "plotconv: give one plot file"},
        {{"PLOT.MF", "--to", "svg", "-o", "no/such/dir/x"}, 1, "plotconv: no/such/dir/x-1.svg: cannot create"},
        {{"ONE.svg", "--to", "svg"}, 1, "plotconv: ONE.svg: would replace ONE.svg, which the run reads"},
    };
    tool_runner::expect_faults("plotconv", faults, dir.path());
    // The failed conversion to PDF must not have touched the older output of the same name.
    EXPECT_EQ(testing_support::read_file(dir / "BAD.pdf"), "an older picture");
    // Kept in one vector so that both iterators given to the string belong to the same object.
    const std::vector<uint8_t> one_bytes = one.bytes();
    EXPECT_EQ(testing_support::read_file(dir / "ONE.svg"), std::string(one_bytes.begin(), one_bytes.end()));

    const auto help = run_tool("plotconv", dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with a start of 0 can match only at the very beginning, so a result of 0 means that
    // the text starts with this line.
    EXPECT_EQ(help.out.rfind("Usage: plotconv PLOT.MF --to svg|pdf|png|dxf", 0), 0u) << help.out;
    const auto version = run_tool("plotconv", dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("plotconv (earthwork design suite) ", 0), 0u) << version.out;
}

TEST_F(Plotconv, MurvosOwnPlotFileOfTheSampleJob) {
    // A sheet of the sample job drawn by murvo: the ink decides which way the extent's two
    // sides run, so the landscape sheet of 36 x 24 inches is not cut to 24 x 36.
    testing_support::write_bytes(dir / "road.plt", testing_support::read_bytes(testing_support::fixture("road.plt")));
    const auto r = run_tool("plotconv", dir.path(), {"road.plt", "--to", "pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto info = run_tool("pdfinfo", dir.path(), {"road.pdf"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.out, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)")));
    // 36 inches make 2592 points and 24 make 1728, so a page turned the wrong way misses both by
    // far more than the tolerance.
    EXPECT_NEAR(std::stod(m[1].str()), 36 * 72, 0.5);
    EXPECT_NEAR(std::stod(m[2].str()), 24 * 72, 0.5);
}

}  // namespace
