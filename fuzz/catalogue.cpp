// A catalogue record and its layout: ERROR with the record as message 1, for each program's
// way of reporting, and the formatter on the layout text with values of every type. No layout
// may write without bound.
#include <cmath>
#include <limits>

#include "fuzz/fuzz_support.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace {

constexpr std::size_t record_length = 84;
constexpr std::size_t most_output = 10000 + 200;  // the formatter's budget and the fixed lines

void report(suite::Program program, std::string_view text, float real, int16_t integer) {
    fuzz::reset_all();
    suite::set_program(program);
    std::string screen;
    suite::redirect_console("", &screen);
    try {
        suite::OPNERR(10, "ERRMSG.$CT", 0, 6);
        suite::ERROR(1, "FUZZ", text, real, integer);
    } catch (const suite::ProgramStop&) {
        // a severe message, or an unusable layout in a program without the not-available line
    }
    if (screen.size() > most_output + text.size() * 2) fuzz::fail("a message without bound", screen.substr(0, 400));
}

}  // namespace

void fuzz::one_input(std::string_view input) {
    std::string record(input.substr(0, record_length));
    record.resize(record_length, ' ');
    fuzz::write("ERRMSG.$CT", record);
    const std::string_view text = input.size() > record_length ? input.substr(record_length) : std::string_view(" ");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (suite::Program p : {suite::Program::terrain, suite::Program::sorvin, suite::Program::murvo}) {
        report(p, text, 1234.56f, 7);
        report(p, text.substr(0, 40), -std::numeric_limits<float>::max(), -32768);
        report(p, "", nan, 32767);
    }
    // The whole input as a layout, with values of each type in turn.
    using V = std::vector<suite::LayoutValue>;
    for (const V& values : {V{}, V{std::string(" **WARNING** ")}, V{std::string("ab"), 1.5, 12LL},
                            V{std::string(" ***ERROR*** "), 12LL, -34.56}, V{1e300, -1e-300, 0.0},
                            V{std::numeric_limits<double>::infinity(), std::string(""), -9223372036854775807LL}}) {
        const auto lines = suite::apply_layout(input, values);
        if (!lines) continue;
        std::size_t total = 0;
        for (const std::string& line : *lines) total += line.size();
        if (total > 10000) fuzz::fail("a layout wrote more than its budget");
    }
}
