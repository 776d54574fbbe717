// Byte identity: a fixed job of terrain, velkaro, tolm, sorvin and murvo runs, whose every
// output (models, listings, section files, plot files and what each run shows on the screen,
// with its exit status) must come out exactly as recorded in tests/fixtures/byte_identity/expected.
// Speed work must never change a result; a change that alters results on purpose records
// them again, deliberately, and the diff of the expected files shows what changed:
//
//     tools/record_expected.sh            (or: EARTHWORK_RECORD_EXPECTED=1 build/tests/integration_tests
//                                                --gtest_filter='ByteIdentity.*')
//
// The inputs beside the expected files cover: a Jacksboro patch with a boundary, break lines
// (one point repeating a survey point, so the sort drops it from its line), closed and open
// contours, bias, perturbation and a listing (site.cmd); a design plane with a given centre
// (design.cmd); 1,227 points at 230 places, copies spread over three sort chunks (repeats.cmd);
// refused cards (errors.cmd); a centre the points cannot surround (fan.cmd); sections starting
// outside, leaving and missing the model, selected stations, curves, a listing (exist.tlm),
// first and last stations with a clipping boundary (finish.tlm), phase I errors (broken.tlm);
// merges of the two section files and of a faulty one (faulty.xs); and plots of a small road
// database (ROAD.XSD, with its standards ROAD.FMT), whole and in two ranges down the page.
//
// Dates and times (banners, page headers, the plot file's "Created" message) are masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

fs::path inputs() { return fixture("byte_identity"); }
fs::path expected_dir() { return fixture("byte_identity") / "expected"; }

struct ProgramRun {
    const char* program;
    const char* answers;
    const char* screen;  // the file its screen output (and exit status) is appended to
};

// In order: later runs read what earlier ones wrote.
const ProgramRun kRuns[] = {
    {"terrain", "site.cmd\ny\nsite.lis\nSITE\n", "terrain.screen"},
    {"terrain", "design.cmd\nn\nROAD\n", "terrain.screen"},
    {"terrain", "repeats.cmd\nn\nREPEAT\n", "terrain.screen"},
    {"terrain", "errors.cmd\ny\nerrors.lis\nERRORS\n", "terrain_errors.screen"},
    {"terrain", "fan.cmd\nn\nFAN\n", "terrain_errors.screen"},
    {"velkaro", "SITE\n", "velkaro.screen"},
    {"velkaro", "REPEAT\n", "velkaro.screen"},
    {"tolm", "exist.tlm\nexist.xs\ny\nexist.lis\nSITE\n", "tolm.screen"},
    {"tolm", "finish.tlm\nfinish.xs\nn\nROAD\n", "tolm.screen"},
    {"tolm", "broken.tlm\nbroken.xs\nn\nSITE\n", "tolm.screen"},
    {"sorvin", "exist.xs\nfinish.xs\nmerged.xs\n", "sorvin.screen"},
    {"sorvin", "faulty.xs\nmerged.xs\nremerged.xs\n", "sorvin.screen"},
    {"murvo", "ROAD.FMT\nROAD.XSD\n2\n1\n18\nn\ny\ny\n0\n0\nroad.plt\nn\n", "murvo.screen"},
    {"murvo", "ROAD.FMT\nROAD.XSD\n4\n2\n10\ny\nn\ny\n20\n60\ndown.plt\ny\n80\n100\ny\nn\n", "murvo.screen"},
};

const char* const kOutputs[] = {
    "SITE.HED",    "SITE.PNT",    "SITE.TRI",      "site.lis",       "ROAD.HED",       "ROAD.PNT",
    "ROAD.TRI",    "REPEAT.HED",  "REPEAT.PNT",    "REPEAT.TRI",     "ERRORS.HED",     "ERRORS.PNT",
    "ERRORS.TRI",  "errors.lis",  "exist.xs",      "exist.lis",      "finish.xs",      "broken.xs",
    "merged.xs",   "remerged.xs", "road.plt",      "down.plt",       "terrain.screen", "terrain_errors.screen",
    "velkaro.screen", "tolm.screen", "sorvin.screen", "murvo.screen",
};

bool is_text(const std::string& name) {
    for (const char* ext : {".lis", ".xs", ".screen"}) {
        if (name.size() > std::string(ext).size() && name.ends_with(ext)) return true;
    }
    return false;
}

// Banner and page-header dates ("24-Dec-2026") and times (" 9:43: 3 am").
std::string mask_clock(const std::string& text) {
    static const std::regex date(R"([ 0-9][0-9]-[A-Z][a-z][a-z]-[0-9]{4})");
    static const std::regex time(R"([ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9] [ap]m)");
    return std::regex_replace(std::regex_replace(text, date, "dd-Mon-yyyy"), time, "hh:mm:ss xm");
}

// The plot file's "Created - mm/dd/yyyy/     hh:mm:ss" message. Its characters are packed two
// to a little-endian word, first character in the high byte, and every word starts at an even
// offset, so swapping the bytes of each word gives the text in order.
std::string mask_plot_clock(std::string bytes) {
    auto swap_words = [](std::string& s) {
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) std::swap(s[i], s[i + 1]);
    };
    swap_words(bytes);
    static const std::regex created(R"(Created - [ 0-9][0-9]/[ 0-9][0-9]/[0-9]{4}/     [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9])");
    bytes = std::regex_replace(bytes, created, "Created - mm/dd/yyyy/     hh:mm:ss");
    swap_words(bytes);
    return bytes;
}

std::string normalised(const std::string& name, const std::string& bytes) {
    if (name.ends_with(".plt")) return mask_plot_clock(bytes);
    if (name.ends_with(".lis") || name.ends_with(".screen")) return mask_clock(bytes);
    return bytes;
}

// Where two outputs first differ, for the failure message.
std::string first_difference(const std::string& name, const std::string& want, const std::string& got) {
    if (is_text(name)) {
        const auto a = split_lines(want), b = split_lines(got);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "<end of file>";
            const std::string y = i < b.size() ? b[i] : "<end of file>";
            if (x != y) return "line " + std::to_string(i + 1) + "\n  recorded: " + x + "\n  now:      " + y;
        }
        return "line ends";
    }
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    return "byte " + std::to_string(i) + " (sizes: recorded " + std::to_string(want.size()) + ", now " +
           std::to_string(got.size()) + ")";
}

bool recording() {
    const char* v = std::getenv("EARTHWORK_RECORD_EXPECTED");
    return v && *v && std::string(v) != "0";
}

}  // namespace

TEST(ByteIdentity, EveryOutputAsRecorded) {
    TempDir dir;
    for (const auto& entry : fs::directory_iterator(inputs())) {
        if (entry.is_regular_file()) fs::copy(entry.path(), dir / entry.path().filename().string());
    }

    for (const ProgramRun& run : kRuns) {
        const RunResult result = run_program(run.program, dir.path(), run.answers);
        const fs::path screen = dir / run.screen;
        const std::string before = fs::exists(screen) ? read_file(screen) : std::string();
        std::string answers = run.answers;
        std::replace(answers.begin(), answers.end(), '\n', ' ');
        write_file(screen, before + "===== " + run.program + " answered: " + answers + "\n" + result.output +
                               "===== exit status " + std::to_string(result.status) + "\n");
    }

    if (recording()) {
        fs::remove_all(expected_dir());
        fs::create_directories(expected_dir());
        for (const char* name : kOutputs) {
            ASSERT_TRUE(fs::exists(dir / name)) << name << " was not written";
            write_file(expected_dir() / name, normalised(name, read_file(dir / name)));
        }
        std::printf("recorded %zu outputs in %s\n", std::size(kOutputs), expected_dir().c_str());
        return;
    }

    for (const char* name : kOutputs) {
        ASSERT_TRUE(fs::exists(expected_dir() / name)) << name << " has no recorded output";
        ASSERT_TRUE(fs::exists(dir / name)) << name << " was not written";
        const std::string want = read_file(expected_dir() / name);
        const std::string got = normalised(name, read_file(dir / name));
        EXPECT_TRUE(want == got) << name << " differs from the recorded output at "
                                 << first_difference(name, want, got);
    }
}
