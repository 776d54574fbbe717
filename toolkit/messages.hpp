#pragma once
// What a tool says on standard error, worded alike in every tool: "<tool>: <message>", the
// generic faults of a file, and the version line.
#include <filesystem>
#include <string>
#include <string_view>

namespace toolkit {

// "<tool>: <message>" on standard error, after what standard output holds so far.
void error(std::string_view tool, std::string_view message);
// "<tool>: warning: <message>" on standard error.
void warning(std::string_view tool, std::string_view message);

// "FILE: cannot open the file", "FILE: cannot read the file", "FILE: cannot write the file"
// (with ": WHY" when a reason is given).
std::string cannot_open(const std::filesystem::path& file);
std::string cannot_read(const std::filesystem::path& file, std::string_view why = {});
std::string cannot_write(const std::filesystem::path& file, std::string_view why = {});

// "--OPTION FILE: a picture's name must end in .svg, .pdf or .png".
std::string not_a_picture_name(std::string_view option, const std::filesystem::path& file);

// A message of the suite's file layer or reader without its "***ERROR*** " mark.
std::string without_error_mark(std::string text);

// A station as the tools' messages name it, hundreds "+" remainder to two decimals: 1234.5 as
// "12+34.50", -10 as "-0+10.00".
std::string station_text(double station);

// "<tool> (earthwork design suite) 1.0".
std::string version_line(std::string_view tool);

}  // namespace toolkit
