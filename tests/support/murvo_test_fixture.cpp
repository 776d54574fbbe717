/*
 * Brings murvo up in-process for a test, fills its shared records with known values and hands back
 * what its metafile writer holds. MurvoTest::SetUp goes through restart, which calls start_murvo
 * and then the virtual prepare, so a fixture's own values land on top of the freshly reset
 * records. The ground, range and database helpers change the same shared records and therefore
 * belong after that start.
 */
#include "support/murvo_test_fixture.hpp"

#include <array>
#include <cstddef>

#include "murvo/annotations.hpp"
#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"
#include "support/murvo_standards_writer.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace murvo_fixtures {

void start_murvo(const std::string& keyboard, std::string& screen, unsigned records,
                 Catalogue catalogue) {
    testing_support::reset_suite_for_test(keyboard, &screen);
    // The suite reset selects terrain, so murvo has to be chosen after it.
    suite::set_program(suite::Program::murvo);
    if (catalogue == Catalogue::open) suite::OPNERR(23, "ERRMSG.$CT", 0, 6);
    if (records & STANDARDS) murvo::reset_standards();
    if (records & PLOTTER) murvo::reset_plotter();
    if (records & METAFILE) murvo::reset_metafile();
    if (records & SECTION_DATABASE) murvo::reset_section_database();
    if (records & LAYOUT) murvo::reset_layout();
    if (records & ANNOTATIONS) murvo::reset_annotations();
}

void MurvoTest::SetUp() {
    // The base class enters the temporary directory first. The suite is then reset a second time
    // by restart, which a test may also call later: files already in the directory stay.
    SuiteTest::SetUp();
    restart("");
}

void MurvoTest::restart(const std::string& keyboard) {
    screen.clear();
    start_murvo(keyboard, screen, records_, catalogue_);
    prepare();
}

bool MurvoTest::open_database(const DatabaseHeader& header,
                              const std::vector<DatabaseSection>& sections) {
    write_database(dir / "DB.XS", header, sections);
    // The bare name works because `dir` is the working directory.
    return murvo::OPNXST("DB.XS");
}

bool MurvoTest::position(float first, float last) {
    murvo::database_position().first = first;
    murvo::database_position().last = last;
    return murvo::RDBEG();
}

void SectionTest::prepare() {
    murvo::standards() = sample_standards();
    // The middle of the frame, (2 + 34) / 2 = 18; the 20 below is its height, 22 - 2.
    murvo::standards().SHEET.centreline = 18;
    murvo::standards().SHEET.horizontal_scale = 1;
    murvo::standards().SHEET.vertical_scale = 1;
    murvo::layout().height_left = 20;
}

namespace {

using Points = std::array<float, murvo::MAX_SECTION_POINTS>;

// Needs at most MAX_SECTION_POINTS values in `x` and at least as many in `y`. Entries past the new
// count keep their old values, and empty vectors give a ground that is present with count 0.
void set_ground(bool& has, int16_t& count, Points& offsets, Points& elevations,
                const std::vector<float>& x, const std::vector<float>& y) {
    has = true;
    count = static_cast<int16_t>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        offsets[i] = x[i];
        elevations[i] = y[i];
    }
}

}  // namespace

void SectionTest::existing(const std::vector<float>& x, const std::vector<float>& y) {
    murvo::XSECT& s = murvo::section();
    set_ground(s.has_existing, s.existing_count, s.existing_offset, s.existing_elevation, x, y);
}

void SectionTest::finish(const std::vector<float>& x, const std::vector<float>& y) {
    murvo::XSECT& s = murvo::section();
    set_ground(s.has_finish, s.finish_count, s.finish_offset, s.finish_elevation, x, y);
}

DatabaseHeader database_header(float first, float last) {
    DatabaseHeader h;
    h.first_station = first;
    h.last_station = last;
    return h;
}

DatabaseSection cut_section() {
    DatabaseSection s;
    s.station = 200;
    s.existing_offset = {-20, 20};
    s.existing_elevation = {10, 10};
    s.finish_offset = {-5, 5};
    s.finish_elevation = {8, 8};
    // The last number of each group counts the entries in its two columns, so right_cut pairs up
    // as (1.0, 1) and (0.5, 6).
    s.left_ditch = {{-2, -1}, {-1, -1}, 2};
    s.right_ditch = {{1, 2}, {-1, -1}, 2};
    s.left_cut = {{0.5f}, {4}, 1};
    s.left_cut_tie = 3;
    s.right_cut = {{1.0f, 0.5f}, {1, 6}, 2};
    return s;
}

std::vector<uint16_t> buffered_words() {
    const murvo::MFSTAT& m = murvo::mfstat();
    return std::vector<uint16_t>(m.buffer.begin(), m.buffer.begin() + m.used);
}

std::vector<plotfile::Element> plot_file_elements(const std::filesystem::path& path) {
    return plotfile::read_elements(path);
}

}  // namespace murvo_fixtures
