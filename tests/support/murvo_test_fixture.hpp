#pragma once
// The set-up the plotter's tests share: murvo started in-process in a fresh working directory
// with the console captured, the shared records it needs reset, the sample standards for
// drawing one section, database fixtures, and what the metafile writer has buffered or written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/murvo_database_writer.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/test_support.hpp"

namespace murvo_fixtures {

// The plotter's shared records a test starts from clean; they are reset in this order.
enum Records : unsigned {
    STANDARDS = 1u << 0,
    PLOTTER = 1u << 1,
    METAFILE = 1u << 2,
    SECTION_DATABASE = 1u << 3,
    LAYOUT = 1u << 4,
    ANNOTATIONS = 1u << 5,
    ALL_RECORDS = STANDARDS | PLOTTER | METAFILE | SECTION_DATABASE | LAYOUT | ANNOTATIONS,
};

// Whether the message catalogue is opened on unit 23, as the program does at its start.
enum class Catalogue { closed, open };

// Resets the suite with the console reading `keyboard` and writing to `screen`, makes the
// program murvo, opens the catalogue when asked and resets `records`.
void start_murvo(const std::string& keyboard, std::string& screen, unsigned records,
                 Catalogue catalogue);

// A test of murvo's routines in a fresh working directory (`dir`) with the screen in `screen`.
class MurvoTest : public testing_support::SuiteTest {
protected:
    MurvoTest(unsigned records, Catalogue catalogue) : records_(records), catalogue_(catalogue) {}

    void SetUp() override;

    // Starts again on an empty screen with the keyboard answering `keyboard`, then prepare().
    void restart(const std::string& keyboard = "");

    // What a fixture sets on top of the clean records after every start.
    virtual void prepare() {}

    // Writes the database DB.XS in `dir` and opens it; true when the open failed.
    bool open_database(const DatabaseHeader& header, const std::vector<DatabaseSection>& sections);

    // Sets the plotting range and reads its first section; true when that failed.
    static bool position(float first, float last);

private:
    unsigned records_;
    Catalogue catalogue_;
};

// One section drawn on the sample standards: every record clean, the catalogue open, the
// centreline 18 from the sheet's left edge, both scales 1, and all 20 units of the frame free.
class SectionTest : public MurvoTest {
protected:
    SectionTest() : MurvoTest(ALL_RECORDS, Catalogue::open) {}

    void prepare() override;

    // Set the current section's existing or finish ground to the points (x, y).
    static void existing(const std::vector<float>& x, const std::vector<float>& y);
    static void finish(const std::vector<float>& x, const std::vector<float>& y);
};

// A database header for the stations first to last; the other fields as stored by default.
DatabaseHeader database_header(float first, float last);

// A section at 200 in cut: flat ground at 10 from -20 to 20, the design 2 below it from -5 to 5,
// a ditch 1 deep on each side ((-2,-1) (-1,-1) on the left, (1,-1) (2,-1) on the right), cut
// slopes of one row 0.5 x 4 and a tie of 3 on the left, rows 1.0 x 1 and 0.5 x 6 on the right.
DatabaseSection cut_section();

// The words the metafile writer holds in its buffer, not yet written out.
std::vector<uint16_t> buffered_words();

// Every element of a plot file, record after record, fillers left out.
std::vector<plotfile::Element> plot_file_elements(const std::filesystem::path& path);

}  // namespace murvo_fixtures
