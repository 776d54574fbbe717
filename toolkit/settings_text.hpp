#pragma once
// The readable settings text of the tools: one setting a line, "name = value ...", values
// separated by blanks; "#" starts a comment that runs to the end of the line; a line
// "[word ...]" opens a part of the file (a heading). Blank lines are skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct SettingLine {
    int line = 0;  // line number, from 1
    bool heading = false;
    std::string name;                 // the setting's name; empty for a heading
    std::vector<std::string> values;  // the words after "=", or inside the brackets
};

// A message about one line of a text: "FILE:LINE: what is wrong".
struct LineError {
    int line = 0;
    std::string message;
};
// Messages in the order of their lines (stable for one line).
std::vector<std::string> in_line_order(std::vector<LineError> errors);

struct SettingsText {
    std::vector<SettingLine> lines;
    std::vector<LineError> errors;  // lines that are not settings
};

SettingsText read_settings(std::string_view text, std::string_view file_name);

// "FILE:LINE: " for messages about a line.
std::string where(std::string_view file_name, int line);

// Values of the settings text. A real is a decimal number (with an optional exponent, "+" or
// "-"); an integer has no decimal point; a logical is "yes" or "no".
std::optional<float> parse_real(std::string_view word);
std::optional<long long> parse_integer(std::string_view word);
std::optional<bool> parse_yes_no(std::string_view word);

// A real as a text writes it: the fewest digits that read back as the same single-precision
// value.
std::string shortest(float value);

}  // namespace toolkit
