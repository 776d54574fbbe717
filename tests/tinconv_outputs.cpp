// tinconv end to end: models made by terrain (and one by hand) to LandXML read back by
// Python's XML reader, to pictures read by rsvg-convert and pdfinfo, to DXF audited by ezdxf;
// LandXML back to a command file, and the round trip through terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/model_check.hpp"
#include "support/test_support.hpp"
#include "support/tool_runner.hpp"

using tool_runner::files_in;
using testing_support::run_tool;

namespace {

// A 6 x 6 survey grid, 10 apart, on a gentle slope with a knoll.
std::string survey() {
    std::string cmd;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const double x = 5000 + 10 * i, y = 20000 + 10 * j;
            // With i and j from 0 to 5 the ground runs from 100.0 at the first corner to 102.5 at
            // the opposite one, and the knoll stands above both at 100 + 0.6 + 0.6 + 2.5 = 103.7.
            // The contour levels expected in the picture and DXF tests follow from these figures,
            // so a change here changes them too.
            const double z = 100 + 0.3 * i + 0.2 * j + ((i == 2 && j == 3) ? 2.5 : 0);
            char line[100];
            // The card gives x, then y, then z, with three decimals; the round trip test compares
            // points at that same precision.
            std::snprintf(line, sizeof line, "POINTS %.3f %.3f %.3f\n", x, y, z);
            cmd += line;
        }
    }
    return cmd + "BUILD_MODEL\n";
}

// GoogleTest makes a new fixture object for each test, so each has a directory of its own and
// names such as SITE can be used again without meeting files from another test.
class Tinconv : public ::testing::Test {
protected:
    // Makes a model by writing the commands to a file and running terrain with three lines of
    // answers: the command file, "n" and the model name. An ASSERT that fails in here returns from
    // build only, so the calling test still carries on with its next line.
    void build(const std::string& name, const std::string& commands) {
        testing_support::write_file(dir / (name + ".cmd"), commands);
        const auto r = testing_support::run_program("terrain", dir.path(), name + ".cmd\nn\n" + name + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        // A zero status alone is not taken as proof that a model was made: the header file must be
        // there as well.
        ASSERT_TRUE(std::filesystem::exists(dir / (name + ".HED"))) << r.output;
    }
    // Runs a script given as text. After -c, Python puts the remaining arguments in sys.argv from
    // index 1, which is where the scripts look for the file name.
    tool_runner::ToolRun python(const std::string& script, const std::vector<std::string>& args) {
        std::vector<std::string> a{"-c", script};
        a.insert(a.end(), args.begin(), args.end());
        return run_tool("/usr/bin/python3", dir.path(), a);
    }
    testing_support::TempDir dir;
};

// Prints the surface's name, its point and face counts, every point as "id N E Z" and the
// faces that are not counter-clockwise seen from above.
const char* READ_LANDXML =
    "import sys, xml.etree.ElementTree as ET\n"
    "ns = {'l': 'http://www.landxml.org/schema/LandXML-1.2'}\n"
    "root = ET.parse(sys.argv[1]).getroot()\n"
    "s = root.find('l:Surfaces/l:Surface', ns)\n"
    "d = s.find('l:Definition', ns)\n"
    "pts = {int(p.get('id')): [float(v) for v in p.text.split()] for p in d.findall('l:Pnts/l:P', ns)}\n"
    "faces = [[int(v) for v in f.text.split()] for f in d.findall('l:Faces/l:F', ns)]\n"
    "print(s.get('name'), d.get('surfType'), len(pts), len(faces), root.get('version'),\n"
    "      root.find('l:Units/l:Metric', ns).get('linearUnit'))\n"
    "for i in sorted(pts): print(i, '%.4f %.4f %.4f' % tuple(pts[i]))\n"
    "for f in faces:\n"
    "    (n1, e1, _), (n2, e2, _), (n3, e3, _) = (pts[v] for v in f)\n"
    "    if (e2 - e1) * (n3 - n1) - (n2 - n1) * (e3 - e1) <= 0: print('clockwise', f)\n";

// Compares the XML with the model files as model_check reads them, so the expected counts and
// coordinates come from the model and not from fixed numbers.
TEST_F(Tinconv, LandXmlHasTheModelsPointsAndFacesCounterClockwise) {
    build("SITE", survey());
    const auto r = run_tool("tinconv", dir.path(), {"SITE", "--to", "landxml"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto py = python(READ_LANDXML, {"SITE.xml"});
    ASSERT_EQ(py.status, 0) << py.err;
    const auto model = model_check::read_model(dir.path(), "SITE");
    ASSERT_TRUE(model.problems.empty());
    const auto lines = testing_support::split_lines(py.out);
    // The script prints one heading and one line per point, then a further line for a face that is
    // not counter-clockwise. The exact line count therefore also shows that no face was turned the
    // wrong way.
    ASSERT_EQ(lines.size(), 1u + model.npnt) << py.out;
    // No --units option was given, so the "meter" at the end checks the default unit, and 1.2 is
    // the version attribute of the root element.
    EXPECT_EQ(lines[0], "SITE TIN " + std::to_string(model.npnt) + " " + std::to_string(model.ntri) +
                            " 1.2 meter");
    for (int n = 1; n <= model.npnt; ++n) {
        const auto& p = model.mesh.points[static_cast<std::size_t>(n - 1)];
        char want[200];
        // Model points are stored relative to the header's origin, which must be added back.
        // LandXML puts the northing first, so y comes before x here.
        std::snprintf(want, sizeof want, "%d %.4f %.4f %.4f", n, model.y0 + p.Y, model.x0 + p.X, model.z0 + p.Z);
        EXPECT_EQ(lines[static_cast<std::size_t>(n)], want);
    }
}

TEST_F(Tinconv, ClockwiseTrianglesAreListedCounterClockwise) {
    model_check::Mesh m;
    m.points = {{0, 0, 0, 1, 2}, {10, 0, 1, 1, 3}, {10, 10, 2, 1, 4}, {0, 10, 1, 2, 1}};
    // Twice the signed area of 1 2 3 is 10 * 10 - 0 * 10 = 100, and that of 1 4 3 is 0 * 10 - 10 *
    // 10 = -100, so one triangle of each turning direction goes in.
    m.triangles = {{1, 2, 3, 0, 0, 2}, {1, 4, 3, 0, 0, 1}};  // the second clockwise
    m.bstart = 1;
    // The origin has a different value on each axis, so that swapped axes or a forgotten offset
    // would show in the coordinates.
    model_check::write_model(dir.path(), "HAND", 700, 800, 50, m);
    // The model is named by its header file here, where other tests give the bare name; both forms
    // are accepted.
    const auto r = run_tool("tinconv", dir.path(), {"HAND.HED", "--to", "landxml", "-o", "hand.xml"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string xml = testing_support::read_file(dir / "hand.xml");
    EXPECT_NE(xml.find("<F>1 2 3</F>"), std::string::npos) << xml;
    // Triangle 1 4 3 keeps its first vertex and has the other two exchanged.
    EXPECT_NE(xml.find("<F>1 3 4</F>"), std::string::npos) << xml;
    // Point 3 is (10, 10, 2) from the origin (700, 800, 50): northing 800 + 10, easting 700 + 10,
    // elevation 50 + 2.
    EXPECT_NE(xml.find("<P id=\"3\">810.0000 710.0000 52.0000</P>"), std::string::npos) << xml;
    const auto py = python(READ_LANDXML, {"hand.xml"});
    EXPECT_EQ(py.out.find("clockwise"), std::string::npos) << py.out;
}

TEST_F(Tinconv, RoundTripThroughTerrainKeepsThePoints) {
    build("SITE", survey());
    ASSERT_EQ(run_tool("tinconv", dir.path(), {"SITE", "--to", "landxml"}).status, 0);
    // An input ending in .xml is read as LandXML and goes the other way, to a command file.
    const auto back = run_tool("tinconv", dir.path(), {"SITE.xml", "--to", "cmd", "-o", "again.cmd"});
    ASSERT_EQ(back.status, 0) << back.err;
    build("AGAIN", testing_support::read_file(dir / "again.cmd"));
    // Gives a model's points as a set of texts in full coordinates. The two models can then be
    // compared even if terrain numbers the points differently or picks another origin.
    const auto points = [&](const std::string& name) {
        const auto m = model_check::read_model(dir.path(), name);
        std::set<std::string> out;
        for (const auto& p : m.mesh.points) {
            char s[100];
            std::snprintf(s, sizeof s, "%.3f %.3f %.3f", m.x0 + p.X, m.y0 + p.Y, m.z0 + p.Z);
            out.insert(s);
        }
        return out;
    };
    const auto before = points("SITE");
    // All 36 grid points must be there and distinct. Without this check two empty sets would pass
    // as equal in the next one.
    EXPECT_EQ(before.size(), 36u);
    EXPECT_EQ(points("AGAIN"), before);
}

TEST_F(Tinconv, PicturesWithContoursOpenInTheirReaders) {
    build("SITE", survey());
    // Without -o the output takes the model's name and the format's ending, which is why SITE.svg
    // and SITE.pdf are read below.
    ASSERT_EQ(run_tool("tinconv", dir.path(), {"SITE", "--to", "svg", "--contours", "0.5", "--labels"}).status, 0);
    const auto svg = run_tool("rsvg-convert", dir.path(), {"SITE.svg", "-o", "check.png"});
    EXPECT_EQ(svg.status, 0) << svg.err;
    // Contours 100.5 to 104.0 cross the model; the index ones (100.0 is a vertex level only at
    // the lowest corner, 102.5 runs through) are drawn heavier, and labels appear as glyphs.
    const std::string text = testing_support::read_file(dir / "SITE.svg");
    EXPECT_NE(text.find("stroke-width:1.4;"), std::string::npos);
    EXPECT_NE(text.find("<use xlink:href=\"#glyph"), std::string::npos);

    ASSERT_EQ(run_tool("tinconv", dir.path(), {"SITE", "--to", "pdf", "--contours", "1"}).status, 0);
    const auto info = run_tool("pdfinfo", dir.path(), {"SITE.pdf"});
    EXPECT_EQ(info.status, 0) << info.err;
    // The line end in the pattern keeps a count such as 12 from passing as 1.
    EXPECT_TRUE(std::regex_search(info.out, std::regex("Pages:\\s+1\n"))) << info.out;

    ASSERT_EQ(run_tool("tinconv", dir.path(), {"SITE", "--to", "png", "-o", "site.png"}).status, 0);
    // A PNG file starts with one non-text byte and then the letters PNG, so the comparison begins
    // at index 1.
    EXPECT_EQ(testing_support::read_file(dir / "site.png").substr(1, 3), "PNG");
}

TEST_F(Tinconv, DxfAuditedByEzdxfWithAFacePerTriangle) {
    build("SITE", survey());
    const auto r = run_tool("tinconv", dir.path(), {"SITE", "--to", "dxf", "--contours", "0.5", "--labels"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The script prints facts, not coordinates: audit errors, faces on their layer, whether both
    // contour layers are filled, the index levels, and whether there are as many labels as index
    // contours.
    const char* script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "print('errors', len(doc.audit().errors))\n"
        "msp = doc.modelspace()\n"
        "print('faces', len(msp.query('3DFACE[layer==\"TRIANGLES\"]')))\n"
        "c = msp.query('POLYLINE[layer==\"CONTOURS\"]')\n"
        "i = msp.query('POLYLINE[layer==\"INDEX_CONTOURS\"]')\n"
        "print('contours', len(c) > 0, len(i) > 0)\n"
        "print('levels', sorted(set('%.1f' % p.dxf.elevation.z for p in i)))\n"
        "print('labels', len(msp.query('TEXT[layer==\"CONTOUR_LABELS\"]')) == len(i))\n";
    const auto py = python(script, {"SITE.dxf"});
    ASSERT_EQ(py.status, 0) << py.err;
    const auto model = model_check::read_model(dir.path(), "SITE");
    // The ground lies between 100.0 and 103.7, and of the half-unit levels inside that range only
    // 102.5 is expected on the index layer. Comparing the whole output at once also catches extra
    // lines.
    EXPECT_EQ(py.out, "errors 0\nfaces " + std::to_string(model.ntri) +
                          "\ncontours True True\nlevels ['102.5']\nlabels True\n");
}

TEST_F(Tinconv, LandXmlFromOtherSoftwareBecomesACommandFile) {
    // Point 3 only refers to point 1 and has no coordinates of its own, so it must not produce a
    // second card for the same place.
    testing_support::write_file(dir / "points.xml",
        "<?xml version=\"1.0\"?>\n"
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
        " <CgPoints name=\"survey\">\n"
        "  <CgPoint name=\"1\">200.5 100.25 10</CgPoint>\n"
        "  <CgPoint name=\"2\">210 105 11.125</CgPoint>\n"
        "  <CgPoint name=\"3\" pntRef=\"1\"/>\n"
        " </CgPoints>\n"
        "</LandXML>\n");
    auto r = run_tool("tinconv", dir.path(), {"points.xml", "--to", "cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // LandXML's northing and easting change places: "200.5 100.25 10" becomes x 100.25, y 200.5.
    // The name of the CgPoints group goes into the leading comment card.
    EXPECT_EQ(testing_support::read_file(dir / "points.cmd"),
              "! CgPoints survey from points.xml, by tinconv\n"
              "POINTS 100.2500 200.5000 10.0000\n"
              "POINTS 105.0000 210.0000 11.1250\n"
              "BUILD_MODEL\n");

    // A name holding line ends stays in its comment card: "x" would have been a card.
    testing_support::write_file(dir / "named.xml",
        "<LandXML><CgPoints name=\"a&#13;BUILD_MODEL&#10;x\"><CgPoint>200.5 100.25 10</CgPoint></CgPoints></LandXML>");
    r = run_tool("tinconv", dir.path(), {"named.xml", "--to", "cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The character references stand for a carriage return and a line feed. Each becomes an
    // underscore, so the embedded BUILD_MODEL cannot become a card that comes before the points.
    EXPECT_EQ(testing_support::read_file(dir / "named.cmd"),
              "! CgPoints a_BUILD_MODEL_x from named.xml, by tinconv\n"
              "POINTS 100.2500 200.5000 10.0000\n"
              "BUILD_MODEL\n");

    // A long name is carried whole, on as many comment cards as it needs.
    const std::string long_name = "site survey of " + std::string(70, 'n');
    testing_support::write_file(dir / "long.xml", "<LandXML><CgPoints name=\"" + long_name +
                                                      "\"><CgPoint>200.5 100.25 10</CgPoint></CgPoints></LandXML>");
    r = run_tool("tinconv", dir.path(), {"long.xml", "--to", "cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Lines break at blanks. "CgPoints site survey of" takes 23 columns, and a blank with the 70
    // letters would make 94, over the 78 available, so the long word starts a new card; adding "
    // long.xml," to its 75 columns would again be too much.
    EXPECT_EQ(testing_support::read_file(dir / "long.cmd"),
              "! CgPoints site survey of\n"
              "! " + std::string(70, 'n') + " from\n"  // 75 of the 78 columns after "! "
              "! long.xml, by tinconv\n"
              "POINTS 100.2500 200.5000 10.0000\n"
              "BUILD_MODEL\n");

    // Both surfaces have a point with id 1, so ids must be looked up within the chosen surface.
    // Point 4 is in no face and on no break line.
    testing_support::write_file(dir / "surface.xml",
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"><Surfaces>\n"
        " <Surface name=\"other\"><Definition surfType=\"TIN\"><Pnts><P id=\"1\">0 0 0</P></Pnts></Definition></Surface>\n"
        " <Surface name=\"ground\"><Definition surfType=\"TIN\"><Pnts>\n"
        "  <P id=\"1\">0 0 5</P><P id=\"2\">0 10 6</P><P id=\"3\">10 10 7</P><P id=\"4\">20 0 8</P>\n"
        " </Pnts><Faces><F>1 2 3</F></Faces></Definition>\n"
        " <SourceData><Breaklines>\n"
        "  <Breakline><PntList3D>0 0 5 0 10 6 10 10 7 0 0 5</PntList3D></Breakline>\n"
        "  <Breakline><PntList2D>1 1 2 2</PntList2D></Breakline>\n"
        " </Breaklines></SourceData></Surface>\n"
        "</Surfaces></LandXML>\n");
    r = run_tool("tinconv", dir.path(), {"surface.xml", "--to", "cmd", "--surface", "ground", "-o", "g.cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Break lines are counted from 1. Leaving one out is a warning and not a failure, so the
    // status stays 0, and the exact comparison shows that nothing else was reported.
    EXPECT_EQ(r.err, "tinconv: warning: surface.xml: break line 2 has no elevations (no PntList3D): left out\n");
    // Points 1 to 3 lie on the break line and come out only through PATH and its continuation
    // cards; point 4 is left for a POINTS card. The break line ends where it began, so its last
    // point turns into CLOSE and is not repeated.
    EXPECT_EQ(testing_support::read_file(dir / "g.cmd"),
              "! Surface ground from surface.xml, by tinconv\n"
              "POINTS 0.0000 20.0000 8.0000\n"
              "PATH 0.0000 0.0000 5.0000\n"
              "* 10.0000 0.0000 6.0000\n"
              "* 10.0000 10.0000 7.0000\n"
              "CLOSE\n"
              "BUILD_MODEL\n");
}

// CgPoints may be grouped at any depth: a document nesting elements a million deep is read
// (the search for CgPoints recursed, and ran out of stack).
TEST_F(Tinconv, CgPointsNestedAMillionDeep) {
    const std::size_t depth = 1000000;
    std::string xml = "<LandXML><CgPoints>";
    for (std::size_t i = 0; i < depth; ++i) xml += "<g>";
    xml += "<CgPoint>200.5 100.25 10</CgPoint>";
    for (std::size_t i = 0; i < depth; ++i) xml += "</g>";
    // The second point comes after all the groups have closed, so the search must climb back out
    // of the full depth and still keep document order.
    testing_support::write_file(dir / "deep.xml", xml + "<CgPoint>210 105 11</CgPoint></CgPoints></LandXML>");
    const auto r = run_tool("tinconv", dir.path(), {"deep.xml", "--to", "cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The group has no name attribute, so the comment card goes straight from "CgPoints" to
    // "from".
    EXPECT_EQ(testing_support::read_file(dir / "deep.cmd"),
              "! CgPoints from deep.xml, by tinconv\n"
              "POINTS 100.2500 200.5000 10.0000\n"
              "POINTS 105.0000 210.0000 11.0000\n"
              "BUILD_MODEL\n");
}

TEST_F(Tinconv, FaultsAreReportedAndLeaveNothingBehind) {
    build("SITE", survey());
    // Neither Surface nor Surfaces is closed before the root's end tag, which makes the document
    // malformed.
    testing_support::write_file(dir / "broken.xml", "<LandXML><Surfaces>\n<Surface name=\"x\">\n</LandXML>");
    testing_support::write_file(dir / "other.xml", "<kml/>");
    // Point 7 has two numbers where three are needed. The same file serves the rows for an unknown
    // surface name and for an output that would replace its input.
    testing_support::write_file(dir / "bad.xml",
        "<LandXML><Surfaces><Surface name=\"s\"><Definition><Pnts><P id=\"7\">1 2</P></Pnts>"
        "</Definition></Surface></Surfaces></LandXML>");
    // A point TERRAIN would refuse, whose card would be longer than it reads.
    testing_support::write_file(dir / "far.xml",
        "<LandXML><CgPoints><CgPoint>1 2 3</CgPoint><CgPoint>1 2E29 3</CgPoint></CgPoints></LandXML>");
    model_check::Mesh half;
    half.points = {{0, 0, 0, 1, 2}, {1, 0, 0, 1, 3}, {0, 1, 0, 1, 1}};
    half.triangles = {{1, 2, 3, 0, 0, 0}};
    model_check::write_model(dir.path(), "HALF", 0, 0, 0, half);
    // The model is written whole first and then loses one file, so the header is valid but names a
    // file that is gone.
    std::filesystem::remove(dir / "HALF.TRI");
    model_check::Mesh flat = half;  // one triangle, every point at 100
    // Doubles near 100 are about 1.4e-14 apart, so the interval of 1e-14 used with this model is
    // finer than they can resolve.
    model_check::write_model(dir.path(), "FLAT", 0, 0, 100, flat);
    // A row holds the arguments, the exit status and the message. Status 1 goes with files that
    // cannot be read, used or replaced, and 2 with options that are wrong, including an interval
    // that does not suit the model: 3.7 / 0.00001 would be some 370000 levels.
    const std::vector<tool_runner::Fault> faults = {
        {{"NOPE", "--to", "svg"}, 1, "tinconv: NOPE.HED: no such model header"},
        {{"HALF", "--to", "landxml"}, 1, "tinconv: HALF.TRI: cannot open the file that the header HALF.HED names"},
        {{"none.xml", "--to", "cmd"}, 1, "tinconv: none.xml: cannot open the file"},
        {{".", "--to", "cmd"}, 1, "tinconv: .: cannot read the file: Is a directory"},
        {{"broken.xml", "--to", "cmd"}, 1, "tinconv: broken.xml: not a well-formed XML document: "},
        {{"other.xml", "--to", "cmd"}, 1, "tinconv: other.xml: not a LandXML document"},
        {{"bad.xml", "--to", "cmd"}, 1, "tinconv: bad.xml: surface s: point 7 is not a northing"},
        {{"bad.xml", "--to", "cmd", "--surface", "t"}, 1, "tinconv: bad.xml: no surface named 't'"},
        {{"far.xml", "--to", "cmd"}, 1,
         "tinconv: far.xml: CgPoint 2 has a coordinate beyond 1E15, more than terrain takes"},
        {{"SITE", "--to", "svg", "--contours", "0"}, 2, "tinconv: --contours needs a number greater than 0, not '0'"},
        {{"SITE", "--to", "png", "--dpi", "5000"}, 2, "tinconv: --dpi needs a number from 10 to 2400, not '5000'"},
        {{"SITE", "--to", "svg", "--contours", "0.00001"}, 2,
         "tinconv: a contour interval of 1e-05 gives more than 10000 contour levels"},
        {{"FLAT", "--to", "dxf", "--contours", "1e-14"}, 2,
         "tinconv: a contour interval of 1e-14 is too fine for elevations of 100 to 100"},
        {{"SITE", "--to", "svg", "--labels"}, 2, "tinconv: --labels needs --contours"},
        {{"SITE", "--to", "jpg"}, 2, "tinconv: --to must be svg, pdf, png, landxml, dxf or cmd"},
        {{"SITE"}, 2, "tinconv: say what to make with --to"},
        {{"SITE", "--to", "landxml", "--units", "cubits"}, 2, "tinconv: --units must be metric or imperial"},
        {{"bad.xml", "--to", "cmd", "-o", "bad.xml"}, 1, "tinconv: bad.xml: would replace bad.xml, which the run reads"},
        // The model's own files, under any name.
        {{"SITE", "--to", "landxml", "-o", "SITE.HED"}, 1, "tinconv: SITE.HED: would replace SITE.HED, which the run reads\n"},
        {{"SITE.HED", "--to", "dxf", "-o", "./SITE.PNT"}, 1,
         "tinconv: ./SITE.PNT: would replace SITE.PNT, which the run reads\n"},
    };
    // These copies must be taken before the faulty runs, because the last two rows aim their
    // output at these very files.
    const std::string header = testing_support::read_file(dir / "SITE.HED");
    const std::string points = testing_support::read_file(dir / "SITE.PNT");
    tool_runner::expect_faults("tinconv", faults, dir.path());
    // The refusal has to come before the output is opened: a message given after the file had been
    // emptied would fail here.
    EXPECT_EQ(testing_support::read_file(dir / "SITE.HED"), header);
    EXPECT_EQ(testing_support::read_file(dir / "SITE.PNT"), points);
    const auto help = run_tool("tinconv", dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can only match at the very start, so the help text must
    // begin with these words on standard output.
    EXPECT_EQ(help.out.rfind("Usage: tinconv MODEL --to", 0), 0u);
}

}  // namespace
