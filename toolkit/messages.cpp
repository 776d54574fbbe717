/*
 * Builds the texts tools show and writes errors and warnings to standard error. The file faults
 * come back as strings, so that callers can put them in an exception; two of them share fault,
 * which adds the reason only when there is one. Nothing is kept between calls.
 */
#include "toolkit/messages.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "toolkit/command_line.hpp"

namespace toolkit {

void error(std::string_view tool, std::string_view message) {
    // Standard output first, so that on a terminal the message follows what came before it.
    std::cout.flush();
    std::cerr << tool << ": " << message << '\n';
}

void warning(std::string_view tool, std::string_view message) {
    std::cout.flush();
    std::cerr << tool << ": warning: " << message << '\n';
}

std::string cannot_open(const std::filesystem::path& file) { return file.string() + ": cannot open the file"; }

namespace {

std::string fault(const std::filesystem::path& file, std::string_view what, std::string_view why) {
    std::string text = file.string() + ": " + std::string(what);
    if (!why.empty()) text += ": " + std::string(why);
    return text;
}

}  // namespace

std::string cannot_read(const std::filesystem::path& file, std::string_view why) {
    return fault(file, "cannot read the file", why);
}

std::string cannot_write(const std::filesystem::path& file, std::string_view why) {
    return fault(file, "cannot write the file", why);
}

std::string not_a_picture_name(std::string_view option, const std::filesystem::path& file) {
    return "--" + std::string(option) + " " + file.string() + ": a picture's name must end in .svg, .pdf or .png";
}

std::string without_error_mark(std::string text) {
    const std::string_view mark = "***ERROR*** ";
    // The search is pinned to position 0, so a mark further along the text stays.
    if (text.rfind(mark, 0) == 0) text.erase(0, mark.size());
    return text;
}

std::string station_text(double station) {
    char text[64];
    // Beyond any road (or not a number): the value as it is.
    if (!(std::fabs(station) < 1e12)) {
        std::snprintf(text, sizeof text, "%g", station);
        return text;
    }
    // Rounding comes before the split so that a carry reaches the hundreds: 199.999 becomes 200
    // and prints as "2+00.00", where splitting first would print "1+100.00".
    const double a = std::round(std::fabs(station) * 100.0) / 100.0;
    const double hundreds = std::floor(a / 100.0);
    // The sign needs a nonzero rounded value: -0.001 rounds to 0 and prints as "0+00.00", not
    // "-0+00.00".
    std::snprintf(text, sizeof text, "%s%.0f+%05.2f", station < 0 && a > 0 ? "-" : "", hundreds,
                  a - hundreds * 100.0);
    return text;
}

std::string version_line(std::string_view tool) {
    return std::string(tool) + " (earthwork design suite) " + SUITE_VERSION;
}

}  // namespace toolkit
