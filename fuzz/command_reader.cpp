// The command-file reader on any file, with each of the suite's vocabularies: every card read
// ends, no value is out of range, no count exceeds the maximum plus one.
#include <cmath>
#include <limits>

#include "fuzz/fuzz_support.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace {

struct Vocabulary {
    const char* file;
    int keywords;
    suite::Program program;  // SORVIN reads as written, in single precision
};
constexpr Vocabulary vocabularies[] = {
    {"TERRAIN.CMD", 20, suite::Program::terrain}, {"BOUNDARY.CMD", 6, suite::Program::terrain},
    {"TOLMP1.CMD", 11, suite::Program::tolm},     {"TOLMP2.CMD", 10, suite::Program::tolm},
    {"SORVIN.CMD", 4, suite::Program::sorvin},
};
constexpr int maximum = 25;

void read_all(const Vocabulary& v, std::size_t lines) {
    fuzz::reset_all();
    suite::set_program(v.program);
    std::string screen;
    suite::redirect_console("", &screen);
    suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
    if (suite::TXOPEN(7, "INPUT.DAT", false)) fuzz::fail("the command file cannot be opened");
    // A listing, so that the page headers and the echo are read too.
    if (suite::TXOPEN(11, "LIST.LIS", true)) fuzz::fail("the listing cannot be opened");
    suite::PRSNIT(7, 11, true, 6, 1, 2, 3);
    suite::CMNDIN(6, 15, v.file);
    suite::check_vocabulary(v.keywords, "FUZZ", v.file);
    const double largest = std::numeric_limits<float>::max();
    // Every call consumes at least one line: after one call more than the file has lines the
    // reader must be at the end, where it returns the last command, no value and no error.
    for (std::size_t calls = 0; calls <= lines; ++calls) {
        const suite::Card card = suite::DRDCRD(maximum);
        if (card.command < 0 || card.command > v.keywords) fuzz::fail("command number out of range");
        if (card.count < 0 || card.count > maximum + 1) fuzz::fail("value count out of range");
        if (card.values.size() != maximum) fuzz::fail("values not of the maximum's length");
        for (int i = 0; i < std::min(card.count, maximum); ++i) {
            const double value = card.values[static_cast<std::size_t>(i)];
            if (!(std::fabs(value) <= largest)) fuzz::fail("a value beyond single precision");
        }
    }
    const suite::Card end = suite::DRDCRD(maximum);
    if (end.command != v.keywords || end.count != 0 || end.error) fuzz::fail("the reader does not reach the end");
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::write("INPUT.DAT", input);
    std::size_t lines = 1;
    for (char c : input) lines += c == '\n' || c == '\r';
    try {
        for (const Vocabulary& v : vocabularies) read_all(v, lines);
    } catch (const suite::ProgramStop&) {
        // Only a catalogue message of severity 4 stops the reader's run; there is none.
        fuzz::fail("the reader stopped the run");
    }
}
