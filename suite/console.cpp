/*
 * Puts questions on one unit and reads one-line answers from another, checking them before the
 * caller sees them. Each reader takes one line through read_line and reports end of input apart
 * from a bad answer, so a caller can stop rather than ask again. The numeric readers share one
 * field splitter, and a name question repeats until the answer fits.
 */
#include "suite/console.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "suite/files.hpp"
#include "suite/text.hpp"

namespace suite {

void PROMPT(int unit, std::string_view text) { write_line(unit, " " + std::string(text)); }

Answer AREAD(int unit, int length) {
    Answer a;
    std::string line;
    if (!read_line(unit, line)) {
        a.end = true;
        a.text = pad("", length);
        return a;
    }
    a.too_long = ENDSTR(line) > length;
    a.text = pad(line, length);
    return a;
}

namespace {

// The free-format field of an answer line: leading blanks skipped, ends at a blank or comma.
bool answer_field(int unit, std::string& field, bool& end) {
    std::string line;
    end = !read_line(unit, line);
    if (end) return false;
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    // A comma in first place gives an empty field, so ",5" is refused while "12,7" yields "12".
    std::size_t j = line.find_first_of(" \t,", i);
    field = line.substr(i, j == std::string::npos ? std::string::npos : j - i);
    return !field.empty();
}

}  // namespace

IntAnswer IREAD(int unit) {
    IntAnswer a;
    std::string field;
    if (!answer_field(unit, field, a.end)) {
        a.bad = !a.end;
        return a;
    }
    errno = 0;
    char* stop = nullptr;
    const long v = std::strtol(field.c_str(), &stop, 10);
    // The whole field must be consumed: "12.5" stops at the point and is bad. The range is that of
    // a 16-bit integer, so 32767 passes and 32768 does not.
    if (*stop != '\0' || errno != 0 || v < -32768 || v > 32767) {
        a.bad = true;
        return a;
    }
    a.value = static_cast<int>(v);
    return a;
}

RealAnswer RREAD(int unit) {
    RealAnswer a;
    std::string field;
    if (!answer_field(unit, field, a.end)) {
        a.bad = !a.end;
        return a;
    }
    // strtof never clears errno, so an older error would refuse a good number.
    errno = 0;
    char* stop = nullptr;
    const float v = std::strtof(field.c_str(), &stop);
    // Free-format reals: digits, sign, point and exponent only (no "inf", "nan" or hex).
    const bool plain = field.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!plain || *stop != '\0' || errno != 0 || !std::isfinite(v)) {
        a.bad = true;
        return a;
    }
    a.value = v;
    return a;
}

Answer ask_name(int keyboard, int screen, std::string_view prompt, int length) {
    for (;;) {
        PROMPT(screen, prompt);
        Answer a = AREAD(keyboard, length);
        // End of input must leave the loop, or the prompt would repeat without end.
        if (a.end || !a.too_long) return a;
        write_line(screen, " ***ERROR*** name longer than " + std::to_string(length) + " characters" + BELL);
    }
}

}  // namespace suite
