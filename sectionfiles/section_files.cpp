#include "sectionfiles/section_files.hpp"

#include <cstdio>

#include "sorvin/section_reader.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/suite_session.hpp"

namespace sectionfiles {

namespace {

constexpr int INPUT_UNIT = 1;

// What the reader has written to its screen since it was last looked at: its reports.
std::string reports;

std::string take_reports() {
    std::string text;
    text.swap(reports);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Where in the file a fault lies: at a section's station, or after the last good one.
std::string place(const std::string& file, const char* where, float station, bool any) {
    if (!any) return file + ": before the first section";
    return file + ": " + where + " station " + station_text(station);
}

}  // namespace

void start_reader() {
    toolkit::start_suite({.program = suite::Program::sorvin, .environment = false, .keywords = "SORVIN.CMD", .catalogue = true},
                         &reports);
    suite::PRSNIT(INPUT_UNIT, 0, true, toolkit::screen_unit, 1, 2, 3);
    sorvin::SECHO(false);
    take_reports();
}

SectionFile read_section_file(const std::string& name) {
    SectionFile file;
    file.name = name;
    auto fail = [&](const std::string& message) { file.errors.push_back(message); };
    if (suite::TXOPEN(INPUT_UNIT, name, false)) {
        fail(toolkit::input_fault(name));
        return file;
    }
    try {
        sorvin::SETINP(INPUT_UNIT);
        sorvin::SectionInput input;
        input.unit = INPUT_UNIT;
        input.line = sorvin::ARDCRD(sorvin::max_values);
        float last_station = 0;
        for (;;) {
            const bool any = !file.sections.empty();
            if (const std::string said = take_reports(); !said.empty()) {
                fail(place(name, "after", last_station, any) + ": a line the reader refuses:\n" + said);
                break;
            }
            if (input.line.keyword == sorvin::end_of_input) break;
            if (input.line.keyword == sorvin::continuation) {
                fail(place(name, "after", last_station, any) + ": a continuation line (\"*\") without its header");
                break;
            }
            if (input.line.count == 0) {
                fail(place(name, "after", last_station, any) + ": a section header without a station");
                break;
            }
            input.label = static_cast<int16_t>(input.line.keyword);
            input.station = input.line.values[0];
            const bool bad = sorvin::GINPUT(input);
            if (const std::string said = take_reports(); bad || !said.empty()) {
                // A report that comes with a good section concerns its own lines (an odd number
                // of values) or the line read after it.
                fail(place(name, bad ? "at" : "at or just after", input.station, true) + ":\n" + said);
                break;
            }
            GroundSection s;
            s.ground = input.label == sorvin::finish ? Ground::finish : Ground::existing;
            s.station = input.station;
            s.offsets.assign(input.offsets.begin(), input.offsets.begin() + input.count);
            s.elevations.assign(input.elevations.begin(), input.elevations.begin() + input.count);
            if (any && s.station < last_station) {
                fail(place(name, "at", s.station, true) + ": the station decreases (after " +
                     station_text(last_station) + ")");
                break;
            }
            for (auto it = file.sections.rbegin(); it != file.sections.rend() && it->station == s.station; ++it) {
                if (it->ground == s.ground) {
                    fail(place(name, "at", s.station, true) + ": the station is repeated");
                    break;
                }
            }
            if (!file.errors.empty()) break;
            last_station = s.station;
            file.sections.push_back(std::move(s));
        }
    } catch (const suite::ProgramStop& stop) {
        // No fault of the file stops the reader (each is a report, taken above): a stop is an
        // error of the disk or of the installation, told in the suite's own words.
        const std::string said = take_reports();
        fail(name + ": " + toolkit::without_error_mark(stop.text) + (said.empty() ? "" : "\n" + said));
    }
    suite::FLCLOS(INPUT_UNIT, name, false);
    return file;
}

}  // namespace sectionfiles
