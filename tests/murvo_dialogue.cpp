// The plotter's dialogue and run: station display, range selection, and whole runs driven by
// piped answers whose plot files are decoded element by element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "murvo/dialogue.hpp"
#include "murvo/section_database.hpp"
#include "plotfile/plot_reader.hpp"
#include "plotfile/plot_sheets.hpp"
#include "support/murvo_database_writer.hpp"
#include "support/murvo_standards_writer.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;

namespace {

TEST(MurvoStation, HundredsAndRemainder) {
    struct Case {
        float station;
        int hundreds;
        const char* text;
    };
    const Case cases[] = {
        {1234.56f, 12, "   12+34.56"},
        {-1234.56f, -12, "  -12+34.56"},
        {-50.0f, 0, "   -0+50.00"},  // keeps its sign below zero hundreds
        {0.0f, 0, "    0+ 0.00"},
        {1205.5f, 12, "   12+ 5.50"},
        {99.996f, 0, "    0+*****"},  // a remainder that does not fit 5 columns
        {100.0f, 1, "    1+ 0.00"},
        {3276750.0f, 32767, "32767+50.00"},  // the largest 16-bit hundreds
        {-3276800.0f, -32768, "*****+ 0.00"},  // fits 16 bits, not the 5 columns
        {5.0e6f, 32767, "*****+*****"},       // hundreds beyond 16 bits
        {-1.0e30f, -32768, "*****+*****"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(STAT(c.station).hundreds, c.hundreds) << c.station;
        EXPECT_EQ(station_text(c.station), c.text) << c.station;
    }
    EXPECT_NEAR(STAT(1234.56f).remainder, 34.56f, 1e-4);
    EXPECT_NEAR(STAT(-1234.56f).remainder, 34.56f, 1e-4);
    EXPECT_EQ(STAT(std::nanf("")).hundreds, 0);
    EXPECT_EQ(station_text(std::nanf("")), "*****+*****");
}

std::vector<std::string> lines_of(const std::string& screen) {
    return testing_support::split_lines(screen);
}

bool has_line(const std::string& screen, const std::string& line) {
    for (const std::string& l : lines_of(screen)) {
        if (l == line) return true;
    }
    return false;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(MurvoRange, AnswersAndTheirLimits) {
    struct Case {
        const char* answers;
        float first, last;
        bool end;
        int headers;  // times the header lines were shown
    };
    const Case cases[] = {
        {"0\n0\n", 100, 120, false, 1},          // 0 means the database's ends
        {"50\n500\n", 100, 120, false, 1},       // raised and lowered to the database
        {"105\n115\n", 105, 115, false, 1},
        {"x\n110\n115\n", 110, 115, false, 2},  // a bad FIRST shows the header again
        {"110\nx\n115\n", 110, 115, false, 1},  // a bad LAST asks only LAST again
        {"120\n100\n", 120, 100, false, 1},      // no check that FIRST is not after LAST
        {"", 0, 0, true, 1},
        {"110\n", 110, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        std::string screen;
        murvo_fixtures::start_murvo(c.answers, screen, murvo_fixtures::SECTION_DATABASE,
                                    murvo_fixtures::Catalogue::closed);
        database_position().database_first = 100;
        database_position().database_last = 120;
        const Range r = RANGE(5, 6);
        EXPECT_EQ(r.end, c.end);
        if (!c.end) {
            EXPECT_EQ(r.first, c.first);
            EXPECT_EQ(r.last, c.last);
        }
        EXPECT_EQ(count_of(screen, " SELECT PLOTTING RANGE\n"), c.headers);
        EXPECT_EQ(count_of(screen, " First station in database is:     1+ 0.00\n"), c.headers);
        EXPECT_EQ(count_of(screen, " Last station in database is:     1+20.00\n"), c.headers);
    }
}

// One element of a decoded plot file, in sheet units.
struct Element {
    std::string kind;  // "move", "draw" or the header in hexadecimal
    float x = 0, y = 0;
    std::vector<uint16_t> params;
    std::string text;  // texts and operator messages
    int record = 0;    // record number, from 1
};

// The plot file read with the product's reader, each element as the tests compare it.
std::vector<Element> decode_plot_file(const std::vector<uint8_t>& bytes, int& records) {
    std::vector<Element> elements;
    records = 0;
    for (const plotfile::Record& r : plotfile::read_records(bytes)) {
        ++records;
        for (const plotfile::Element& pe : plotfile::split_elements(r.words)) {
            Element e;
            e.record = records;
            if (pe.is_pair()) {
                e.kind = pe.is_draw() ? "draw" : "move";
                e.x = static_cast<float>(plotfile::sheet_units(pe.x()));
                e.y = static_cast<float>(plotfile::sheet_units(pe.y()));
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(pe.header));
                e.kind = hex;
                e.params = pe.words;
                const int code = pe.code();
                if (code == int(plotfile::Code::message) || code == int(plotfile::Code::message_pause) ||
                    code == int(plotfile::Code::text)) {
                    e.text = plotfile::element_text(pe);
                }
            }
            elements.push_back(e);
        }
    }
    return elements;
}

class MurvoRun : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    // Frame 2..34 x 2..22 drawn with pen 3, no strips, the existing ground solid with pen 1.
    void write_standards() {
        Standards s = murvo_fixtures::sample_standards();
        s.SHEET.frame = true;
        s.SHEET.frame_pen = 3;
        murvo_fixtures::write_standards_file(dir / "STD.FMT", s);
    }

    // Sections at 100 (a peak of 6 between two points at 5) and 110 (level at 4).
    void write_database() {
        murvo_fixtures::DatabaseSection a;
        a.station = 100;
        a.existing_offset = {-10, 0, 10};
        a.existing_elevation = {5, 6, 5};
        a.has_finish = false;
        murvo_fixtures::DatabaseSection b;
        b.station = 110;
        b.existing_offset = {-10, 10};
        b.existing_elevation = {4, 4};
        b.has_finish = false;
        murvo_fixtures::write_database(dir / "DB.XS", murvo_fixtures::database_header(100, 110),
                                       {a, b});
    }

    void SetUp() override {
        write_standards();
        write_database();
    }
};

// The answers: a zero and a negative scale refused, a bad yes/no answer, a typed centreline of
// 18 (ground offset 0 at sheet x 18, horizontal scale 2), up the page, existing ground only,
// the whole database.
TEST_F(MurvoRun, WholeDialogueWritesTheSheet) {
    const std::string answers =
        "STD.FMT\nDB.XS\n0\n2\n-1\n1\nx\nn\n18\nn\nn\ny\n0\n0\nPLOT.MF\nn\n";
    const auto run = testing_support::run_program("murvo", dir.path(), answers);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_NE(out.find("MURVO version 1.32"), std::string::npos);
    EXPECT_EQ(count_of(out, "a scale must be greater than 0"), 2) << out;
    EXPECT_EQ(count_of(out, " ***ERROR*** invalid response \a\n"), 1);
    EXPECT_TRUE(has_line(out, " First station in database is:     1+ 0.00"));
    EXPECT_TRUE(has_line(out, " Last station in database is:     1+10.00"));
    EXPECT_EQ(count_of(out, " Beginning new sheet\n"), 1);
    EXPECT_TRUE(has_line(out, "        --- Plotting station ---     1+ 0.00"));
    EXPECT_TRUE(has_line(out, "        --- Plotting station ---     1+10.00"));
    EXPECT_NE(out.find("\n\n     >>> User requested TERMINATION <<<\n\n\n NORMALLY\n"),
              std::string::npos)
        << out;
    // The centreline question comes before the distance, and the prompts in their order.
    const char* prompts[] = {
        " What is the name of the FORMAT file ? ",
        " Name of the EARTH cross section DATABASE ?  ",
        " What is the HORIZONTAL scale ?  ",
        " What is the VERTICAL scale ?  ",
        " Automatic placement of CENTERLINE ? ",
        " Dist from left sheet edge to centerline ? ",
        " Should plotting go DOWN the page (Y/N) ?  ",
        " Do you want FINISH GROUND plotted (Y/N) ?  ",
        " Do you want EXISTING GROUND plotted (Y/N) ?  ",
        " What is the FIRST station ? ",
        " What is the LAST station ?  ",
        " Enter name of plot file ? ",
        " Is there MORE to be plotted (Y/N) ?  ",
    };
    std::size_t at = 0;
    for (const char* p : prompts) {
        const std::size_t found = out.find(p, at);
        ASSERT_NE(found, std::string::npos) << p;
        at = found;
    }

    int records = 0;
    const auto elements =
        decode_plot_file(testing_support::read_bytes(dir / "PLOT.MF"), records);
    ASSERT_GE(elements.size(), 12u);
    EXPECT_EQ(records, 3);

    // Record 1: the opening elements and the extent, sheet height first.
    EXPECT_EQ(elements[0].kind, "8001");
    EXPECT_EQ(elements[1].kind, "A000");
    EXPECT_EQ(elements[2].kind, "8203");
    ASSERT_EQ(elements[2].params.size(), 3u);
    EXPECT_NEAR(plotfile::sheet_units(elements[2].params[0]), 24.0f, 0.005);
    EXPECT_NEAR(plotfile::sheet_units(elements[2].params[1]), 36.0f, 0.005);

    // Record 2: the sheet.
    std::size_t i = 3;
    EXPECT_EQ(elements[i].kind, "9001");
    EXPECT_EQ(elements[i].record, 2);
    EXPECT_EQ(elements[i++].params, std::vector<uint16_t>{1});
    EXPECT_EQ(elements[i].kind, "C501");
    EXPECT_EQ(elements[i++].params, std::vector<uint16_t>{1});
    EXPECT_EQ(elements[i].kind, "860C");
    EXPECT_EQ(elements[i++].text, "MURVO - cross sections");
    EXPECT_EQ(elements[i].kind, "861F");
    EXPECT_EQ(elements[i].text.size(), 60u);
    EXPECT_EQ(elements[i++].text.substr(0, 10), "Created - ");
    EXPECT_EQ(elements[i].kind, "861F");
    EXPECT_EQ(elements[i++].text,
              "Sheet starts at station     1+ 0.00                         ");
    EXPECT_EQ(elements[i++].text, "Mount new sheet and place the pen at origin");
    EXPECT_EQ(elements[i].kind, "8710");
    EXPECT_EQ(elements[i++].text, "Press return to start plotting");

    // From here only pens and pen moves. Worked by hand: the frame in sheet units; then at
    // horizontal scale 2 and shift 18 a ground offset x lies at sheet x = x / 2 + 18. Section
    // 100 spans 4 to 7 after grid snapping, placed with its bottom at the frame bottom 2
    // (y origin 22 - 20 - 4); the height left becomes 20 - 3 - 1 = 16, so section 110 (3 to 5)
    // has its y origin at 22 - 16 - 3 = 3.
    struct Want {
        const char* kind;
        float x, y;  // pen number in x for a pen element
    };
    const Want want[] = {
        {"move", 0, 0},  // the pen position made the origin
        {"C501", 3, 0},  {"move", 2, 2},   {"draw", 34, 2},  {"draw", 34, 22},
        {"draw", 2, 22}, {"draw", 2, 2},
        {"C501", 1, 0},  {"move", 13, 3},  {"draw", 13, 3},  {"draw", 18, 4},
        {"draw", 23, 3}, {"draw", 23, 3},
        {"C501", 1, 0},  {"move", 13, 7},  {"draw", 13, 7},  {"draw", 23, 7},
        {"draw", 23, 7},
        {"move", 0, 0},  // the end of the sheet
        {"9100", 0, 0},
    };
    for (const Want& w : want) {
        ASSERT_LT(i, elements.size());
        const Element& e = elements[i++];
        SCOPED_TRACE("element " + std::to_string(i - 1));
        EXPECT_EQ(e.kind, w.kind);
        EXPECT_EQ(e.record, 2);
        if (e.kind == "C501") {
            ASSERT_EQ(e.params.size(), 1u);
            EXPECT_EQ(e.params[0], static_cast<uint16_t>(w.x));
        } else if (e.kind == "move" || e.kind == "draw") {
            EXPECT_NEAR(e.x, w.x, 0.005);
            EXPECT_NEAR(e.y, w.y, 0.005);
        }
    }
    // Record 3: the end of the metafile.
    ASSERT_LT(i, elements.size());
    EXPECT_EQ(elements[i].kind, "8100");
    EXPECT_EQ(elements[i].record, 3);
    EXPECT_EQ(i + 1, elements.size());
}

// A second range on a new sheet of the same file: FIRST equal to the database's last station
// is a range of that one section.
TEST_F(MurvoRun, MoreRangesOnNewSheets) {
    const std::string answers =
        "STD.FMT\nDB.XS\n1\n1\ny\nn\nn\ny\n100\n100\nPLOT.MF\n"
        "y\n110\n110\nn\n"   // more, on a new sheet
        "y\n100\n0\ny\n"    // more, on this sheet
        "n\n";
    const auto run = testing_support::run_program("murvo", dir.path(), answers);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    EXPECT_EQ(count_of(out, " Beginning new sheet\n"), 2);
    EXPECT_EQ(count_of(out, "--- Plotting station ---     1+ 0.00"), 2);
    EXPECT_EQ(count_of(out, "--- Plotting station ---     1+10.00"), 2);
    EXPECT_EQ(count_of(out, " Continue on THIS SHEET (Y/N) ?  "), 2);

    int records = 0;
    const auto elements =
        decode_plot_file(testing_support::read_bytes(dir / "PLOT.MF"), records);
    std::vector<std::string> pictures;
    std::vector<std::string> starts;
    for (const Element& e : elements) {
        if (e.kind == "9001" || e.kind == "9100") pictures.push_back(e.kind);
        if (e.text.rfind("Sheet starts at station", 0) == 0) starts.push_back(e.text.substr(24, 11));
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"9001", "9100", "9001", "9100"}));
    EXPECT_EQ(starts, (std::vector<std::string>{"    1+ 0.00", "    1+10.00"}));
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.back().kind, "8100");
}

// A plot file named after the FORMAT file or the database (under any spelling of the same
// file) is refused and its name asked again; both files stay as they were.
TEST_F(MurvoRun, PlotFileThatIsAnInputIsAskedAgain) {
    const auto format_before = testing_support::read_bytes(dir / "STD.FMT");
    const auto database_before = testing_support::read_bytes(dir / "DB.XS");
    for (const char* name : {"STD.FMT", "DB.XS", "./DB.XS"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(dir / "PLOT.MF");
        const std::string answers =
            "STD.FMT\nDB.XS\n1\n1\ny\nn\nn\ny\n0\n0\n" + std::string(name) + "\nPLOT.MF\nn\n";
        const auto run = testing_support::run_program("murvo", dir.path(), answers);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(count_of(run.output, " ***ERROR*** " + std::string(name) +
                                           " is a file this run already reads or writes\a\n"),
                  1)
            << run.output;
        EXPECT_EQ(count_of(run.output, " Enter name of plot file ? "), 2);
        EXPECT_EQ(run.output.find("Could not open META FILE"), std::string::npos);
        EXPECT_EQ(testing_support::read_bytes(dir / "STD.FMT"), format_before);
        EXPECT_EQ(testing_support::read_bytes(dir / "DB.XS"), database_before);
        EXPECT_TRUE(std::filesystem::exists(dir / "PLOT.MF"));
    }
}

// With a frame strip switched on the automatic-centreline question is not asked; end of input
// at the database question ends the run normally without a plot file.
TEST_F(MurvoRun, EndOfInputTerminatesNormally) {
    Standards s = murvo_fixtures::sample_standards();
    s.BOTSCL.on = true;
    murvo_fixtures::write_standards_file(dir / "STD.FMT", s);
    struct Case {
        const char* answers;
        const char* last_prompt;
    };
    const Case cases[] = {
        {"STD.FMT\nNOSUCH.XS\n", " Name of the EARTH cross section DATABASE ?  "},
        {"STD.FMT\nDB.XS\n1\n1\n", " Dist from left sheet edge to centerline ? "},
        {"STD.FMT\nDB.XS\n1\n1\n18\nn\nn\ny\n", " What is the FIRST station ? "},
        {"STD.FMT\nDB.XS\n1\n1\n18\nn\nn\ny\n105\n110\n", " What is the FIRST station ? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        const auto run = testing_support::run_program("murvo", dir.path(), c.answers);
        EXPECT_EQ(run.status, 0);
        const std::string& out = run.output;
        EXPECT_EQ(out.find("Automatic placement"), std::string::npos);
        const std::size_t last = out.rfind(c.last_prompt);
        ASSERT_NE(last, std::string::npos) << out;
        EXPECT_NE(out.find("     >>> User requested TERMINATION <<<", last), std::string::npos);
        EXPECT_NE(out.find(" NORMALLY", last), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir / "PLOT.MF"));
    }
}

}  // namespace
