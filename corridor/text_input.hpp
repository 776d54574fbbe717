#pragma once
// The small text inputs of corridor (grade line, template): lines of blank-separated fields,
// "#" (or "!") to the end of the line a comment, and errors that name the file, the line and the field.
#include <string>
#include <vector>

#include "alignment/alignment_run.hpp"
#include "toolkit/command_line.hpp"

namespace corridor {

// A fault in an input or an output (exit status 1); `what()` is the whole message.
using InputError = toolkit::ToolError;

struct Field {
    std::string text;
    int number = 0;  // 1 for the first field of the line
};

struct TextLine {
    int number = 0;  // line number in the file, from 1
    std::vector<Field> fields;
};

// The lines of the file that hold any field. A file that cannot be read is an InputError.
std::vector<TextLine> read_text_lines(const std::string& path);

// "FILE:LINE: what" and "FILE:LINE: field N (TEXT): what".
std::string at_line(const std::string& path, const TextLine& line, const std::string& what);
std::string at_field(const std::string& path, const TextLine& line, const Field& field,
                     const std::string& what);

// A finite decimal number filling the whole field, or an InputError naming the field.
double number_field(const std::string& path, const TextLine& line, const Field& field);

// A station as hundreds "+" remainder: 1234.5 as "12+34.50".
using alignment::station_text;

}  // namespace corridor
