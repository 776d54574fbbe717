/*
 * Recognises text point files and streams their points to a sink, one at a time, without holding
 * the file in memory. The first line that is neither blank nor a comment settles the layout: three
 * numbers, or a header naming the coordinate columns. Recognition and reading share that decision,
 * so they agree on what such a line means, but only reading reports what is wrong with it. Every
 * later line is split and checked against the same layout, and the first bad one ends the reading
 * with its line number.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>

#include "model/model_files.hpp"
#include "thinsurvey/input_error.hpp"
#include "thinsurvey/survey_input.hpp"
#include "toolkit/input_files.hpp"

namespace thinsurvey {

namespace {

const char* const point_file_forms =
    "a point file has lines of X Y Z, or a header naming the x, y and z columns";

// Returns a view into the same text. A carriage return is removed at the end only, where files
// with Windows line endings leave one after getline.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool is_comment_or_blank(std::string_view line) {
    line = trimmed(line);
    return line.empty() || line.front() == '#';
}

// Comma, semicolon or tab when the line holds one, otherwise runs of blanks.
char delimiter_of(std::string_view line) {
    // The order decides when a line holds several of these: "1,2;3" is split at the comma.
    for (char d : {',', ';', '\t'}) {
        if (line.find(d) != std::string_view::npos) return d;
    }
    return ' ';
}

// The fields are views into the line and hold only as long as it is unchanged. Blanks are taken in
// runs and give no empty fields, while the other delimiters keep them: "1,,3" has three fields,
// the middle one empty.
void split(std::string_view line, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
    line = trimmed(line);
    if (delimiter == ' ') {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > start) fields.push_back(line.substr(start, i - start));
        }
        return;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(delimiter, start);
        std::string_view field = trimmed(line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
        fields.push_back(field);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// The whole field must be a number, so "12m" fails. std::from_chars takes no leading plus sign,
// hence its removal; it does take "inf" and "nan", which the caller has to refuse.
bool parse_number(std::string_view field, double& value) {
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// The cast matters: std::tolower is undefined for negative values, which a plain char above 127
// may have.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Which coordinate a header name stands for: 0 x, 1 y, 2 z, -1 none.
int column_role(std::string_view name) {
    static const std::array<std::vector<std::string>, 3> names = {{
        {"x", "e", "east", "easting"},
        {"y", "n", "north", "northing"},
        {"z", "h", "elev", "elevation", "height", "alt", "altitude"},
    }};
    // Only whole names match, in any case: "Easting" is x, but "x_coord" is nothing.
    const std::string n = lower(name);
    for (int role = 0; role < 3; ++role) {
        if (std::find(names[std::size_t(role)].begin(), names[std::size_t(role)].end(), n) != names[std::size_t(role)].end()) return role;
    }
    return -1;
}

struct Layout {
    char delimiter = ' ';
    bool header = false;
    std::array<int, 3> column{0, 1, 2};  // field of x, y and z
    std::size_t fields = 3;              // fields a data line needs at least
};

// The layout from the first line that is not blank; nothing when it is neither a header
// naming the three columns nor three numbers.
std::optional<Layout> layout_of(std::string_view first, std::string* problem) {
    // A first line with anything but numbers in it is judged as a header. That is also how a text
    // grid is turned away: "ncols 100" names none of the three columns.
    Layout layout;
    layout.delimiter = delimiter_of(first);
    std::vector<std::string_view> fields;
    split(first, layout.delimiter, fields);
    double v;
    // One field that is not a number is enough to make this false.
    bool numeric = !fields.empty();
    for (auto f : fields) numeric = numeric && parse_number(f, v);
    if (numeric) {
        if (fields.size() != 3) {
            if (problem) *problem = std::to_string(fields.size()) + " numbers on the first line (" + point_file_forms + ")";
            return std::nullopt;
        }
        return layout;
    }
    layout.header = true;
    layout.column = {-1, -1, -1};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int role = column_role(fields[i]);
        // Other columns are allowed and ignored.
        if (role < 0) continue;
        if (layout.column[std::size_t(role)] >= 0) {
            if (problem) *problem = "the header names the " + std::string(1, "xyz"[role]) + " column twice";
            return std::nullopt;
        }
        layout.column[std::size_t(role)] = int(i);
    }
    for (int role = 0; role < 3; ++role) {
        if (layout.column[std::size_t(role)] < 0) {
            if (problem) *problem = "the header names no " + std::string(1, "xyz"[role]) + " column";
            return std::nullopt;
        }
    }
    // The header "id,x,y,z,code" puts the coordinates in fields 1 to 3, so a data line needs 4
    // fields and may lack the last.
    layout.fields = std::size_t(*std::max_element(layout.column.begin(), layout.column.end())) + 1;
    return layout;
}

bool has_nul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace

// A file that can't be opened gives false here rather than an error.
bool is_point_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The first 64 KiB decide: binary data (a GeoTIFF) holds zero bytes, a text grid starts
    // with its keywords.
    std::string head(1 << 16, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // Cut to what was read; otherwise the zero bytes that fill the rest of a short file's buffer
    // would make it look binary.
    head.resize(std::size_t(in.gcount()));
    if (has_nul(head)) return false;
    std::size_t start = 0;
    while (start < head.size()) {
        const std::size_t end = std::min(head.find('\n', start), head.size());
        const std::string_view line(head.data() + start, end - start);
        if (!is_comment_or_blank(line)) return layout_of(line, nullptr).has_value();
        start = end + 1;
    }
    return false;
}

ReadCounts read_point_file(const std::string& path, const PointSink& sink) {
    std::ifstream in = toolkit::open_input(path);
    std::vector<char> buffer(1 << 20);
    in.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
    ReadCounts counts;
    std::optional<Layout> layout;
    std::vector<std::string_view> fields;
    std::string line;
    // Counts comments and blank lines too, so that messages give the line an editor shows.
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (is_comment_or_blank(line)) continue;
        if (has_nul(line)) throw line_error(path, number, "is not text");
        if (!layout) {
            std::string problem;
            layout = layout_of(line, &problem);
            if (!layout) throw line_error(path, number, problem);
            // A header is used up here, while a first line of numbers goes on to be read as the
            // first point.
            if (layout->header) continue;
        }
        split(line, layout->delimiter, fields);
        // With a header, extra fields are harmless because the columns are known; without one,
        // only exactly three leave no doubt.
        if (fields.size() < layout->fields || (!layout->header && fields.size() != 3)) {
            throw line_error(path, number, std::to_string(fields.size()) + " field" + (fields.size() == 1 ? "" : "s") +
                                               (layout->header ? ", the header names " + std::to_string(layout->fields)
                                                               : ", not the three numbers X Y Z"));
        }
        SurveyPoint p;
        // In the order of the roles 0, 1 and 2, so the column table leads each field to its
        // coordinate.
        double* target[3] = {&p.x, &p.y, &p.z};
        for (int role = 0; role < 3; ++role) {
            const std::string_view field = fields[std::size_t(layout->column[std::size_t(role)])];
            if (!parse_number(field, *target[role])) {
                throw line_error(path, number, "'" + std::string(field) + "' is not a number");
            }
            if (!std::isfinite(*target[role])) {
                throw line_error(path, number, "'" + std::string(field) + "' is not a finite number");
            }
            if (!model::takes_coordinate(*target[role])) {
                throw line_error(path, number, "'" + std::string(field) + "' is beyond 1E15, more than terrain takes");
            }
        }
        ++counts.points;
        sink(p);
    }
    // The loop ends in the same way at the end of the file and on a failed read; only this test
    // tells them apart. By then the sink has already received the points before the failure.
    if (in.bad()) throw file_error(path, "read error");
    return counts;
}

}  // namespace thinsurvey
