#include "sorvin/section_reader.hpp"

#include <algorithm>

#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/text.hpp"

namespace sorvin {

namespace {

constexpr int line_unreadable = 300;
constexpr int torn_file_message = 346;

// Adds one point; false (reported) when the offset goes back or the section is full.
bool add_point(SectionInput& input, float station, float offset, float elevation) {
    // The first offset is compared with itself.
    const float previous = input.count > 0 ? input.offsets[static_cast<std::size_t>(input.count - 1)] : offset;
    if (offset < previous) {
        suite::ERROR(105, "GINPUT", " ", station, 0);
        return false;
    }
    if (input.count >= max_points) {
        suite::ERROR(106, "GINPUT", " ", station, 0);
        return false;
    }
    input.offsets[static_cast<std::size_t>(input.count)] = offset;
    input.elevations[static_cast<std::size_t>(input.count)] = elevation;
    ++input.count;
    return true;
}

// A continuation line the reader rejected: the section it belongs to is dropped (reported).
bool lost_a_line(const Line& line, float station) {
    if (!line.error || line.keyword != continuation) return false;
    suite::ERROR(line_unreadable, "GINPUT", " ", station, 0);
    return true;
}

// Values actually stored: a line with too many values holds only the first max_values.
int stored(const Line& line) { return std::min(line.count, max_values); }

}  // namespace

void SETINP(int unit) { suite::parser_state().INUNIT = static_cast<int16_t>(unit); }

void SECHO(bool echo) { suite::parser_state().LSTSW = echo; }

Line ARDCRD(int maximum) {
    const int max = std::clamp(maximum, 0, max_values);
    const suite::Card card = suite::DRDCRD(max);
    Line line;
    line.keyword = card.command;
    line.count = card.count;
    line.error = card.error;
    for (int i = 0; i < std::min(card.count, max); ++i) {
        line.values[static_cast<std::size_t>(i)] = static_cast<float>(card.values[static_cast<std::size_t>(i)]);
    }
    return line;
}

bool GINPUT(SectionInput& input) {
    const float station = input.line.values[0];
    input.count = 0;
    const int header_values = stored(input.line);
    // Pairs start at the second value; a trailing single value is ignored.
    for (int i = 1; i + 1 < header_values; i += 2) {
        if (!add_point(input, station, input.line.values[static_cast<std::size_t>(i)],
                       input.line.values[static_cast<std::size_t>(i + 1)])) {
            input.line = ARDCRD(max_values);
            return true;
        }
    }
    const bool header_has_points = input.count > 0;
    // A line the reader rejects ends the section like any line that is not a continuation
    // line; the caller skips it, so its continuation lines never join this section. A
    // rejected continuation line held points of this section: without them it is not whole.
    input.line = ARDCRD(max_values);
    if (lost_a_line(input.line, station)) return true;
    if (!header_has_points && (input.line.error || input.line.keyword != continuation)) {
        suite::ERROR(131, "GINPUT", " ", station, 0);
        return true;
    }
    while (!input.line.error && input.line.keyword == continuation) {
        int n = stored(input.line);
        if (n % 2 != 0) {
            suite::ERROR(129, "GINPUT", " ", station, 0);
            --n;
        }
        for (int i = 0; i + 1 < n; i += 2) {
            if (!add_point(input, station, input.line.values[static_cast<std::size_t>(i)],
                           input.line.values[static_cast<std::size_t>(i + 1)])) {
                input.line = ARDCRD(max_values);
                return true;
            }
        }
        input.line = ARDCRD(max_values);
        if (lost_a_line(input.line, station)) return true;
    }
    // Continuation lines without values leave a section of no points: nothing to merge, and
    // written out it could not be read again.
    if (input.count == 0) {
        suite::ERROR(131, "GINPUT", " ", station, 0);
        return true;
    }
    // The file ends inside the section's last line: the file was cut short, and the numbers of
    // that line may be cut too.
    if (input.line.keyword == end_of_input && !suite::last_line_complete(input.unit)) {
        suite::ERROR(torn_file_message, "GINPUT", suite::file_path(input.unit), 0.0f, 0);
        return true;
    }
    return false;
}

}  // namespace sorvin
