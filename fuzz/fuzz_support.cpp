/*
 * Runs the suite's programs and tools inside the fuzzer's process and judges what they leave
 * behind. The entry point at the end calls start, which acts on the first input only, then hands
 * the bytes to the target's one_input. Targets write input files under relative names, go through
 * run or tool, and inspect the captured text and the files. Both runners reset the shared records
 * before the program starts, so one input does not colour the next. A broken promise ends in fail,
 * which aborts.
 */
#include "fuzz/fuzz_support.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "murvo/annotations.hpp"
#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"
#include "ptconv/point_table.hpp"
#include "sorvin/merge.hpp"
#include "suite/command_reader.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/break_lines.hpp"
#include "terrain/contour_fix.hpp"
#include "terrain/input_records.hpp"
#include "terrain/shape_optimise.hpp"
#include "terrain/terrain_state.hpp"
#include "tolm/tolm_state.hpp"

// GDAL's HDF4 library (libdfalt) loses allocations of its own when it opens a grid that starts
// with HDF4's magic number: a leak of that library, not of the suite.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdfalt.so\n"; }

namespace fuzz {

namespace fs = std::filesystem;

namespace {

fs::path directory;

// The list is a local static because Setup objects in other source files register during static
// initialisation, whose order across files is not fixed; it is constructed on first use, whichever
// comes first.
std::vector<void (*)()>& preparations() {
    static std::vector<void (*)()> list;
    return list;
}

// Occurrences do not overlap: "aa" is found twice in "aaaa". The part must not be empty, or the
// search would never move on.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

void remove_directory() {
    // The error code overloads keep this exit handler from throwing. It steps out of the directory
    // before removing it.
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    if (!directory.empty()) fs::remove_all(directory, ec);
}

}  // namespace

// Only records the function. It cannot run yet, as the working directory does not exist until
// start makes it.
Setup::Setup(void (*prepare)()) { preparations().push_back(prepare); }

void start() {
    // The path doubles as the flag that start has already run.
    if (!directory.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "earthwork-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern needs a writable buffer and afterwards
    // holds the real name.
    if (!mkdtemp(pattern.data())) {
        std::perror("earthwork fuzz: temporary directory");
        std::abort();
    }
    directory = pattern;
    fs::current_path(directory);
    std::atexit(remove_directory);
    setenv("EARTHWORK_DATA", EARTHWORK_DATA_DIR, 1);
    // Preparations come last because they may write relative files and run programs, which need
    // the working directory and EARTHWORK_DATA in place.
    for (void (*prepare)() : preparations()) prepare();
}

void clean(std::string_view keep) {
    // Bars on both sides make the search match whole names only: with "FZ.HED|FZ.PNT" kept, a file
    // called "HED" still goes. An empty list becomes "||", which matches no file.
    const std::string kept = "|" + std::string(keep) + "|";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        if (kept.find("|" + entry.path().filename().string() + "|") == std::string::npos)
            fs::remove_all(entry.path(), ec);
    }
}

void write(const std::string& name, std::string_view contents) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// A file that cannot be opened reads as an empty string; use exists to tell the two apart.
std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& name) {
    std::error_code ec;
    return fs::exists(name, ec);
}

void reset_all() {
    suite::reset_files();
    suite::reset_environment();
    suite::reset_messages();
    suite::reset_command_reader();
    suite::set_program(suite::Program::terrain);
    model::reset_model_state();
    model::reset_boundary();
    terrain::reset_terrain_state();
    terrain::reset_input_records();
    terrain::reset_path_state();
    terrain::reset_contour_state();
    terrain::reset_optimisation_flags();
    tolm::reset_tolm_state();
    sorvin::reset_merge_inputs();
    murvo::reset_annotations();
    murvo::reset_metafile();
    murvo::reset_section_database();
    murvo::reset_plotter();
    murvo::reset_standards();
    murvo::reset_layout();
    ptconv::reset_points();
}

bool Run::normal() const {
    // The ending is ten characters long; the size test keeps the subtraction from wrapping on a
    // shorter screen.
    return screen.size() >= 10 && screen.compare(screen.size() - 10, 10, " NORMALLY\n") == 0;
}

Run run(const std::function<int()>& program, const std::string& answers) {
    reset_all();
    Run r;
    suite::redirect_console(answers, &r.screen);
    // The termination text goes to standard output itself: keep it with the screen.
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    r.status = program();
    // The old buffer must return before the local stream is destroyed, or cout would write into a
    // dead one.
    std::cout.rdbuf(saved);
    // Appended last, so that normal finds the termination text at the very end.
    r.screen += out.str();
    suite::reset_files();
    return r;
}

ToolRun tool(int (*main)(int, char**), const std::vector<std::string>& arguments) {
    reset_all();
    std::vector<std::string> words = {"tool"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that list must be complete here and not grow
    // afterwards.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    std::streambuf* saved_out = std::cout.rdbuf(out.rdbuf());
    std::streambuf* saved_err = std::cerr.rdbuf(err.rdbuf());
    ToolRun r;
    r.status = main(static_cast<int>(words.size()), argv.data());
    std::cout.rdbuf(saved_out);
    std::cerr.rdbuf(saved_err);
    r.out = out.str();
    r.err = err.str();
    reset_all();
    return r;
}

std::string command_file_problem(const std::string& name) {
    const Run terrain = run(terrain_main, name + "\nn\nFZCMD\n");
    for (const char* part : {".HED", ".PNT", ".TRI"}) std::remove(("FZCMD" + std::string(part)).c_str());
    // Only the reader's own messages count as a problem; a run that ends badly for another reason
    // gives an empty result.
    return shows_reader_message(terrain.screen) ? read(name) + "\n" + terrain.screen : std::string();
}

bool shows_non_number(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // At the last word the search finds nothing and the minimum turns that into the text's
        // length. In "x=-NaN;" the words are "x" and "-NaN", and the second becomes "nan" and
        // matches, while "nano" would not.
        const std::size_t end = std::min(text.find_first_of(" \t\n\r,;=()\"'<>", at), text.size());
        std::string word(text.substr(at, end - at));
        if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "nan" || word == "inf" || word == "infinity") return true;
        at = end + 1;
    }
    return false;
}

void build_model(const std::string& commands, const std::string& name) {
    write("BUILD.CMD", commands);
    const Run model = run(terrain_main, "BUILD.CMD\nn\n" + name + "\n");
    if (!model.normal()) fail("the model " + name + " cannot be built", model.screen);
    std::remove("BUILD.CMD");
}

void write_model(std::string_view input) {
    constexpr std::size_t header_bytes = 134;
    constexpr std::size_t count_offset = 88 + 4 + 24;  // NPNT in the second header record
    constexpr std::size_t point_bytes = 16;
    const std::string_view header = input.substr(0, std::min(input.size(), header_bytes));
    int16_t npnt = 0;
    if (input.size() >= count_offset + 2) std::memcpy(&npnt, input.data() + count_offset, 2);
    const std::string_view rest = input.substr(header.size());
    // Clamping at zero comes before the conversion, since a negative count would turn into a huge
    // unsigned one. With 300 input bytes and a count of 5, the header takes 134, the points 80 of
    // the remaining 166, and the triangles the last 86.
    const std::size_t points = std::min(rest.size(), std::size_t(std::max<int>(npnt, 0)) * point_bytes);
    write("FZ.HED", header);
    write("FZ.PNT", rest.substr(0, points));
    write("FZ.TRI", rest.substr(points));
}

std::string source_file(const std::string& relative) { return read(std::string(EARTHWORK_SOURCE_DIR) + "/" + relative); }

const std::string& fixture(const std::string& relative) {
    // References into a map stay valid as entries are added, so callers may hold on to the result.
    static std::map<std::string, std::string> kept;
    const auto found = kept.find(relative);
    return found != kept.end() ? found->second : kept.emplace(relative, source_file(relative)).first->second;
}

bool shows_reader_message(const std::string& screen) {
    for (const char* text : {"bad number in the field marked", "unrecognised command", "too many values on the card",
                             "card longer than 80 columns"}) {
        if (screen.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string sections_read_back_problem(const std::string& sections) {
    write("READ1.SEC", sections);
    write("READ2.SEC", "");
    // Equal counts mean that each report names WRTSCT, the one message tolerated in this first
    // pass.
    const Run once = run(sorvin_main, "READ1.SEC\nREAD2.SEC\nREAD3.SEC\n");
    // SORVIN's offsets have 7 columns where TOLM's have 10: a wide section is refused there.
    if (!once.normal() || count(once.screen, "**REPORTED BY**") != count(once.screen, "**REPORTED BY** WRTSCT"))
        return "SORVIN cannot read it:\n" + once.screen;
    const std::string merged = read("READ3.SEC");
    write("READ1.SEC", merged);
    // The input is now SORVIN's own output, so no report at all is accepted.
    const Run twice = run(sorvin_main, "READ1.SEC\nREAD2.SEC\nREAD3.SEC\n");
    if (!twice.normal() || twice.screen.find("**REPORTED BY**") != std::string::npos)
        return "SORVIN cannot read its own output:\n" + merged + "\n" + twice.screen;
    if (read("READ3.SEC") != merged) return "SORVIN's output merged again differs:\n" + merged + "\n" + read("READ3.SEC");
    for (const char* name : {"READ1.SEC", "READ2.SEC", "READ3.SEC"}) std::remove(name);
    return {};
}

void cut_sections() {
    const Run r = run(tolm_main, "IN.TLM\nOUT.XS\nn\nFZ\n");
    // Checked before the ending is looked at, so it holds for runs that stopped early too.
    if (exists("SCRATCH.TMP")) fail("TOLM left its scratch file", r.screen);
    if (!r.normal()) return;
    const std::string problem = sections_read_back_problem(read("OUT.XS"));
    if (!problem.empty()) fail("TOLM wrote sections that do not read back", problem);
}

Run murvo_run(std::string_view standards, std::string_view database) {
    // Empties the directory first, so callers pass contents rather than file names and must write
    // anything they need later afterwards.
    clean();
    write("STD.FMT", standards);
    write("DB.XSD", database);
    return run(murvo_main, "STD.FMT\nDB.XSD\n2\n1\n18\nn\ny\ny\n0\n0\nOUT.PLT\nn\n");
}

void fail(const std::string& why, std::string_view detail) {
    // The detail need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "\n==== earthwork fuzz finding: %s\n%.*s\n", why.c_str(), static_cast<int>(detail.size()),
                 detail.data());
    // abort skips exit handlers, so the working directory stays on disk after a finding.
    std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::start();
    fuzz::one_input({reinterpret_cast<const char*>(data), size});
    return 0;
}
