/*
 * Splits a text file into numbered lines of numbered fields and converts single fields to numbers.
 * The numbers travel with the fields, so that at_line and at_field can still point to the place
 * when a caller finds a fault later.
 */
#include "corridor/text_input.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "toolkit/input_files.hpp"

namespace corridor {

std::vector<TextLine> read_text_lines(const std::string& path) {
    std::istringstream in(toolkit::read_text(path));
    std::vector<TextLine> lines;
    std::string text;
    // Counts every line read, blank and comment lines too, so messages match what an editor shows.
    for (int number = 1; std::getline(in, text); ++number) {
        // "#" starts a comment, as in the other tools' texts; "!" too, as in files written before.
        if (const auto comment = text.find_first_of("#!"); comment != std::string::npos) text.erase(comment);
        TextLine line;
        line.number = number;
        // Extraction splits at white space, which also drops a carriage return at the end of the
        // line.
        std::istringstream words(text);
        std::string word;
        while (words >> word) line.fields.push_back(Field{word, int(line.fields.size()) + 1});
        // Callers may use fields[0] unchecked because empty lines are left out.
        if (!line.fields.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string at_line(const std::string& path, const TextLine& line, const std::string& what) {
    return path + ":" + std::to_string(line.number) + ": " + what;
}

std::string at_field(const std::string& path, const TextLine& line, const Field& field,
                     const std::string& what) {
    return at_line(path, line, "field " + std::to_string(field.number) + " (" + field.text + "): " + what);
}

double number_field(const std::string& path, const TextLine& line, const Field& field) {
    const char* begin = field.text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Only plain decimal numbers: no hexadecimal, no infinities or not-a-numbers.
    const bool plain = field.text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    // "1e" passes the character test but stops strtod at the "e"; "1e999" is out of range.
    if (!plain || end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw InputError(at_field(path, line, field, "not a number"));
    }
    return value;
}

}  // namespace corridor
