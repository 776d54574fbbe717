#include "sorvin/section_reader.hpp"

#include <algorithm>

#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/text.hpp"

namespace sorvin {

namespace {

constexpr int columns = 80;
constexpr int long_card_message = 200;

char at(const std::string& card, int column) { return card[static_cast<std::size_t>(column - 1)]; }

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

// Values actually stored: a line with too many values holds only the first max_values.
int stored(const Line& line) { return std::min(line.count, max_values); }

}  // namespace

void SETINP(int unit) { suite::parser_state().INUNIT = static_cast<int16_t>(unit); }

void SECHO(bool echo) { suite::parser_state().LSTSW = echo; }

Number ACRKNM(const std::string& card, int position, int end) {
    const suite::PRSCHR& chars = suite::parser_chars();
    Number n;
    float value = 0.0f;
    float sign = 1.0f;
    float scale = 1.0f;
    if (position > end) return n;
    auto fail = [&](int column) {
        n.value = 0.0f;
        n.error = true;
        suite::MRKERR(suite::parser_state().MSGNUM, column, end, card);
        return n;
    };
    auto digit = [&](char c) { return c >= chars.chars[5] && c <= chars.chars[6]; };
    if (at(card, position) == chars.chars[3]) {
        ++position;
    } else if (at(card, position) == chars.chars[4]) {
        sign = -1.0f;
        ++position;
    }
    while (position <= end) {
        const char c = at(card, position);
        if (c == chars.chars[7]) break;
        if (!digit(c)) return fail(position);
        value = value * 10.0f + static_cast<float>(c - '0');
        ++position;
    }
    while (position < end) {
        ++position;
        scale = scale * 0.1f;
        const char c = at(card, position);
        if (!digit(c)) return fail(position);
        value = value + static_cast<float>(c - '0') * scale;
    }
    n.value = sign * value;
    return n;
}

Line ARDCRD(int maximum) {
    const suite::PRSSTT& state = suite::parser_state();
    suite::PAGSTT& page = suite::page_state();
    const int max = std::clamp(maximum, 0, max_values);
    for (;;) {
        Line line;
        std::string text;
        if (!suite::read_line(state.INUNIT, text)) {
            line.keyword = state.NKEYP1 - 1;
            return line;
        }
        const bool too_long = suite::ENDSTR(text) > columns;
        const std::string card = suite::pad(text, columns);
        if (state.LSTSW) {
            if (page.LINUSD > page.LINPPG) suite::PGHEAD();
            suite::write_line(page.LSUNIT, " " + suite::trim(card));
            ++page.LINUSD;
        }
        // Values past column 80 are lost: say so rather than drop them silently.
        if (too_long) suite::ERROR(long_card_message, "ARDCRD", suite::trim(text), 0.0f, 0);
        const suite::NameMatch name = suite::GTNAME(card, 1);
        if (name.error) {
            line.error = true;
            return line;
        }
        if (name.no_keyword) continue;
        line.keyword = name.command;
        int end = name.end;
        for (;;) {
            const suite::Token token = suite::NXTOKN(card, end + 1);
            if (token.none) return line;
            const Number number = ACRKNM(card, token.position, token.end);
            if (number.error) {
                line.error = true;
                return line;
            }
            ++line.count;
            end = token.end + 1;
            if (line.count > max) {
                suite::MRKERR(state.MSGCNT, token.position, token.end + 1, card);
                line.count = max + 1;
                return line;
            }
            line.values[static_cast<std::size_t>(line.count - 1)] = number.value;
            // A comment mark that ends a field ends the line as well.
            if (end <= columns && at(card, end) == suite::parser_chars().chars[2]) return line;
        }
    }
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
    // line; the caller skips it, so its continuation lines never join this section.
    input.line = ARDCRD(max_values);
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
    }
    // Continuation lines without values leave a section of no points: nothing to merge, and
    // written out it could not be read again.
    if (input.count == 0) {
        suite::ERROR(131, "GINPUT", " ", station, 0);
        return true;
    }
    return false;
}

}  // namespace sorvin
