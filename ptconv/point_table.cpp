#include "ptconv/point_table.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_files.hpp"
#include "ptconv/command_lines.hpp"

namespace ptconv {

namespace {

PointTable table;

std::vector<std::string> blank_separated(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool read_line(std::istream& input, std::string& line) {
    if (!std::getline(input, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool is_blank(const std::string& line) {
    return line.find_first_not_of(" \t\f\v") == std::string::npos;
}

bool parse_number(const std::string& word, int32_t& number) {
    const char* first = word.data();
    const char* last = first + word.size();
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return false;
    if (value < INT16_MIN || value > INT16_MAX) return false;  // point numbers are 16-bit
    number = value;
    return true;
}

// A point beyond the largest coordinate TERRAIN takes would only be refused there, and written
// in full it would make a card longer than 80 columns that cannot be read back.

bool parse_double(const std::string& word, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && errno == 0 && model::takes_coordinate(value);
}

bool parse_single(const std::string& word, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && errno == 0 && model::takes_coordinate(value);
}

// The four values of a data line, or false when they are not all there and well formed.
bool parse_record(const std::string& line, PointSlot& point) {
    const std::vector<std::string> words = blank_separated(line);
    if (words.size() < 4) return false;
    PointSlot read;
    if (!parse_number(words[0], read.number) || !parse_double(words[1], read.north) ||
        !parse_double(words[2], read.east) || !parse_single(words[3], read.elevation))
        return false;
    point = read;
    return true;
}

}  // namespace

PointTable& points() { return table; }

void reset_points() { table = PointTable{}; }

LoadResult read_points(std::istream& input, std::ostream& screen) {
    PointTable& t = points();
    int i = 1;
    while (!input.eof() && !input.bad()) {
        std::string line;
        bool found = false;
        while (read_line(input, line)) {
            if (!is_blank(line)) {
                found = true;
                break;
            }
        }
        if (found && !parse_record(line, t.slot[static_cast<std::size_t>(i)])) {
            screen << "Point record not read: " << line << '\n';
            ++t.not_read;
            read_line(input, line);  // its description
            continue;
        }
        if (found) {
            t.count = i;
            read_line(input, line);  // the description line, whatever its length
        }
        // A read attempt that finds no more data also takes a slot, as the end of the file is
        // only seen by trying to read past it.
        ++i;
        if (i > table_slots) return LoadResult::table_full;
    }
    return LoadResult::loaded;
}

void renumber(std::ostream& report) {
    PointTable& t = points();
    for (int i = 1; i <= t.count - 1; ++i) {
        const PointSlot& first = t.slot[static_cast<std::size_t>(i)];
        for (int j = i + 1; j <= t.count; ++j) {
            PointSlot& repeat = t.slot[static_cast<std::size_t>(j)];
            if (repeat.number != first.number) continue;
            repeat.number += first.number < 0 ? -1000 : 1000;
            report << changed_line(first.number, repeat.number) << '\n'
                   << elevations_line(first.elevation, repeat.elevation) << "\n\n";
        }
    }
}

int find_point(long long number) {
    const PointTable& t = points();
    for (int i = 1; i <= t.count; ++i)
        if (t.slot[static_cast<std::size_t>(i)].number == number) return i;
    return 0;
}

bool is_used(int slot) {
    const PointTable& t = points();
    for (int k = 0; k < t.used_count; ++k)
        if (t.used[static_cast<std::size_t>(k)] == slot) return true;
    return false;
}

void mark_used(int slot) {
    PointTable& t = points();
    if (is_used(slot) || t.used_count >= table_slots) return;
    t.used[static_cast<std::size_t>(t.used_count++)] = slot;
}

}  // namespace ptconv
