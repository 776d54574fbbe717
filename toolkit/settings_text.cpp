/*
 * Turns settings text into headings and named lists of words, and converts single words to values.
 * read_settings takes one line at a time and collects faults beside the good lines instead of
 * stopping, so one pass reports every malformed line. It leaves values as text; the parse
 * functions return nullopt for a word they refuse, which leaves the message to the caller.
 */
#include "toolkit/settings_text.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace toolkit {

namespace {

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Counting '\r' as blank lets strip remove the carriage return of a CRLF line.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view strip(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// A number with nothing after it; a leading "+" is allowed.
std::string_view unsigned_part(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    return word;
}

}  // namespace

std::string where(std::string_view file_name, int line) {
    return std::string(file_name) + ":" + std::to_string(line) + ": ";
}

std::vector<std::string> in_line_order(std::vector<LineError> errors) {
    std::stable_sort(errors.begin(), errors.end(),
                     [](const LineError& a, const LineError& b) { return a.line < b.line; });
    std::vector<std::string> messages;
    for (LineError& e : errors) messages.push_back(std::move(e.message));
    return messages;
}

SettingsText read_settings(std::string_view text, std::string_view file_name) {
    SettingsText result;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end empties the text and so ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The cut comes before any other test, so a '#' inside a value or a heading starts a
        // comment too.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = strip(line);
        if (line.empty()) continue;
        SettingLine s;
        s.line = number;
        if (line.front() == '[') {
            // A lone "[" is refused here, so the line has at least two characters when the
            // brackets are taken off below.
            if (line.back() != ']') {
                result.errors.push_back({number, where(file_name, number) + "a heading must end with \"]\""});
                continue;
            }
            s.heading = true;
            s.values = words(line.substr(1, line.size() - 2));
            result.lines.push_back(std::move(s));
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string_view name = strip(line.substr(0, eq));
        // Without "=" the name would be the whole line, so that case is tested first. "a b = 1"
        // fails for the blank in its name, while "a =" passes with no values.
        if (eq == std::string_view::npos || name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
            result.errors.push_back(
                {number, where(file_name, number) + "expected NAME = VALUE, not \"" + std::string(line) + "\""});
            continue;
        }
        s.name = std::string(name);
        s.values = words(line.substr(eq + 1));
        result.lines.push_back(std::move(s));
    }
    return result;
}

std::optional<float> parse_real(std::string_view word) {
    const std::string_view digits = unsigned_part(word);
    // from_chars takes no leading "+", hence its removal; without the second test "+-5" would then
    // read as -5.
    if (digits.empty() || (digits.front() == '-' && word.front() == '+')) return std::nullopt;
    // Only decimal numbers: "inf", "nan" and hexadecimal forms are not accepted.
    for (char c : digits) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    float value = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    // The whole word must be used and the value must fit: "1.5.2" stops at the second point and
    // "1e99" is out of range for a float, so both are refused.
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<long long> parse_integer(std::string_view word) {
    const std::string_view digits = unsigned_part(word);
    if (digits.empty() || (digits.front() == '-' && word.front() == '+')) return std::nullopt;
    long long value = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "12.5" stops at the point and is refused, not cut to 12.
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<bool> parse_yes_no(std::string_view word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

std::string shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from its result.
    return std::string(text, result.ptr);
}

}  // namespace toolkit
