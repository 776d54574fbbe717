// The plotter's bundled sample: a drawing-standards file ROAD.FMT and a cross-section database
// ROAD.XSD of six sections of a road in cut, stations 0 to 100, with a ditch on each side and
// cut slopes on every other section. The values live here; the committed binaries must be
// exactly what the writers make of them, so the sample can be made again at will:
//
//     MURVO_WRITE_SAMPLE=1 build/tests/murvo_tests --gtest_filter='MurvoSample.*'
//
// rewrites data/sample/ROAD.FMT and data/sample/ROAD.XSD. The run test plays the committed
// answers data/sample/murvo.answers on a copy of the sample, as the demo does.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "murvo/standards_file.hpp"
#include "support/murvo_database_writer.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/murvo_standards_writer.hpp"
#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

fs::path sample_dir() { return testing_support::fixture("../../data/sample"); }

// A 36 x 24 sheet with its border, the frame 2..34 x 2.5..22.5, elevation strips just inside
// the frame on both sides, an offset strip under the frame, and every label a section carries.
murvo::Standards sample_standards() {
    murvo::Standards s;
    murvo::SheetStd& sh = s.SHEET;
    sh.width = 36;
    sh.height = 24;
    sh.frame_left = 2;
    sh.frame_bottom = 2.5f;
    sh.frame_right = 34;
    sh.frame_top = 22.5f;
    sh.border = true;
    sh.border_pen = 1;
    sh.frame = true;
    sh.frame_pen = 2;
    // Left strip from the sheet's left edge, right strip from its right edge.
    s.LFTVSC = {true, 1, 3.0f, true, 2.8f, 3.2f, 1, true, 1, 0.15f, 2.1f, true};
    s.RGTVSC = {true, 1, -3.0f, true, -3.2f, -2.8f, 1, true, 1, 0.15f, -2.6f, true};
    s.BOTSCL = {true, 1, 1.5f, true, 1, 1.3f, 1.7f, true, 1, 0.15f, 0.9f, true};
    s.STALBL = {true, 1, 0.25f, 0, 3.0f, true, 1, 0.25f, 0, 3.5f};
    s.CLNSTD = {true, -1.0f, 2.5f, 1, 1, true, 1, 0.3f, 0.5f, true, 1, 0.15f, 0.2f, 0.3f};
    s.EXGSTD = {true, 1, 2, false, 1, 0, 0, 0};
    s.FGSTD = {true, 2, 0, true, 2, 1, 0.1f, 0};
    s.SLPSTD = {true, 1, 3, 0.15f, 0.15f};
    murvo::DitchStd& d = s.DCHSTD;
    d.line = true;
    d.line_y1 = 0;
    d.line_y2 = -0.3f;
    d.line_pen = 3;
    d.elevation = true;
    d.elevation_height = 0.15f;
    d.elevation_pen = 3;
    d.elevation_y = -0.3f;
    d.elevation_x = 0;
    murvo::BreakPointStd& f = s.FBPSTD;
    f.offset = true;
    f.offset_y = 0.3f;
    f.offset_x = 0;
    f.offset_height = 0.15f;
    f.offset_pen = 1;
    s.LSTYLE.count[0] = 2;
    s.LSTYLE.element[0][0] = 200;
    s.LSTYLE.element[0][1] = 100;
    s.LSTYLE.count[1] = 4;
    s.LSTYLE.element[1] = {500, 100, 100, 100};
    return s;
}

// Ground falling gently to the right, a cambered road 8 wide about 1 below it, a V ditch 0.6
// deep beyond each road edge; sections 0, 40 and 80 have cut slopes rising 1 in 2 to the
// ground, the others meet the ground 2 beyond the ditch.
std::vector<murvo_fixtures::DatabaseSection> sample_sections() {
    const std::array<std::array<float, 6>, 6> ground = {{
        {101.2f, 101.0f, 100.6f, 100.4f, 100.1f, 99.8f},
        {101.5f, 101.2f, 100.9f, 100.6f, 100.4f, 100.2f},
        {102.0f, 101.6f, 101.1f, 100.8f, 100.6f, 100.5f},
        {102.4f, 101.9f, 101.3f, 101.0f, 100.9f, 100.9f},
        {102.1f, 101.7f, 101.4f, 101.2f, 101.3f, 101.5f},
        {101.8f, 101.5f, 101.3f, 101.1f, 101.2f, 101.6f},
    }};
    const std::array<float, 6> road = {99.6f, 99.7f, 99.8f, 99.9f, 100.0f, 100.1f};
    std::vector<murvo_fixtures::DatabaseSection> sections;
    for (std::size_t i = 0; i < 6; ++i) {
        murvo_fixtures::DatabaseSection d;
        d.station = 20.0f * static_cast<float>(i);
        d.existing_offset = {-30, -18, -6, 6, 18, 30};
        d.existing_elevation.assign(ground[i].begin(), ground[i].end());
        d.finish_offset = {-4, 0, 4};
        d.finish_elevation = {road[i] - 0.08f, road[i], road[i] - 0.08f};
        d.left_ditch = {{-2.0f, -1.0f}, {-0.1f, -0.6f}, 2};  // from the outside in
        d.right_ditch = {{1.0f, 2.0f}, {-0.6f, -0.1f}, 2};   // from the inside out
        if (i % 2 == 0) {
            d.left_cut = {{0.5f}, {6}, 1};
            d.right_cut = {{0.5f}, {6}, 1};
        }
        d.left_cut_tie = 2;
        d.right_cut_tie = 2;
        sections.push_back(d);
    }
    return sections;
}

murvo_fixtures::DatabaseHeader sample_header() {
    murvo_fixtures::DatabaseHeader h;
    h.first_station = 0;
    h.last_station = 100;
    return h;
}

void write_sample(const fs::path& dir) {
    murvo_fixtures::write_standards_file(dir / "ROAD.FMT", sample_standards());
    murvo_fixtures::write_database(dir / "ROAD.XSD", sample_header(), sample_sections());
}

TEST(MurvoSample, CommittedFilesAreWhatTheWritersMake) {
    if (std::getenv("MURVO_WRITE_SAMPLE") != nullptr) write_sample(sample_dir());
    testing_support::TempDir dir;
    write_sample(dir.path());
    for (const char* name : {"ROAD.FMT", "ROAD.XSD"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(sample_dir() / name));
        EXPECT_EQ(testing_support::read_bytes(sample_dir() / name),
                  testing_support::read_bytes(dir / name));
    }
    EXPECT_EQ(fs::file_size(sample_dir() / "ROAD.XSD"), 8u * 1856u);
}

// The committed answers plot the whole sample into road.plt and end normally, without a
// message on the way; six sections, two to a sheet.
TEST(MurvoSample, AnswersPlotTheWholeSample) {
    testing_support::TempDir dir;
    for (const char* name : {"ROAD.FMT", "ROAD.XSD"}) fs::copy_file(sample_dir() / name, dir / name);
    const std::string answers = testing_support::read_file(sample_dir() / "murvo.answers");
    const auto run = testing_support::run_program("murvo", dir.path(), answers);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    for (const char* word : {"**WARNING**", "***ERROR***", "***SEVERE**", "invalid"}) {
        EXPECT_EQ(out.find(word), std::string::npos) << out;
    }
    int stations = 0;
    int sheets = 0;
    for (const std::string& line : testing_support::split_lines(out)) {
        stations += line.rfind("        --- Plotting station --- ", 0) == 0;
        sheets += line == " Beginning new sheet";
    }
    EXPECT_EQ(stations, 6);
    EXPECT_EQ(sheets, 3);
    EXPECT_NE(out.find("     >>> User requested TERMINATION <<<\n\n\n NORMALLY\n"),
              std::string::npos)
        << out;
    ASSERT_TRUE(fs::exists(dir / "road.plt"));
    int pictures = 0;
    for (const auto& record : plotfile::read_records(dir / "road.plt")) {
        for (const auto& e : plotfile::split_elements(record.words)) pictures += e.header == 0x9001;
    }
    EXPECT_EQ(pictures, 3);
}

}  // namespace
