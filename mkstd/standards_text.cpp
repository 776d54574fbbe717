/*
 * Carries drawing standards between GROUP.field text, the Standards structure and a FORMAT file of
 * two records, version first and standards second. Both directions are driven by the table
 * plotdata::standards_fields(), which gives each field's name, type, range and place. Text comes
 * in through apply_text, which lays the named fields over what the structure already holds, and
 * goes out through standards_text. Reader and writer use the same file unit, so each closes it
 * before returning once it is open, also after a ProgramStop.
 */
#include "mkstd/standards_text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "suite/files.hpp"
#include "suite/program.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"
#include "toolkit/settings_text.hpp"

extern const char mkstd_default_text[];

namespace mkstd {

namespace {

using plotdata::FieldRange;
using plotdata::FieldType;
using plotdata::PatternRef;
using plotdata::Standards;
using plotdata::StandardsField;

// The one unit number for reading and writing, so a read and a write must not overlap.
constexpr int FORMAT_UNIT = 1;

std::string full_name(const StandardsField& f) { return std::string(f.group) + "." + std::string(f.name); }

// A pattern's element count as far as its table reaches.
int shown_count(int16_t count) { return std::clamp<int>(count, 0, plotdata::PATTERN_ELEMENTS); }

// Only reads s, but takes it non-const because f.at hands out pointers for writing. A pattern
// lists no more elements than its table has, even if a file gives a larger count, and a count of 0
// or less gives an empty string.
std::string value_text(const StandardsField& f, Standards& s) {
    const plotdata::FieldRef ref = f.at(s);
    switch (f.type) {
        case FieldType::real: return toolkit::shortest(*std::get<float*>(ref));
        case FieldType::int16: return std::to_string(*std::get<int16_t*>(ref));
        case FieldType::logical: return *std::get<bool*>(ref) ? "yes" : "no";
        case FieldType::pattern: {
            const PatternRef p = std::get<PatternRef>(ref);
            std::string text;
            for (int i = 0; i < shown_count(*p.count); ++i) {
                text += (i ? " " : "") + std::to_string((*p.elements)[static_cast<std::size_t>(i)]);
            }
            return text;
        }
    }
    return {};
}

// The phrase has to read well after "must be " in set_field and after ", not " in
// read_format_file, as in "holds 7, not a line style from 0 to 5".
const char* range_text(FieldRange range) {
    switch (range) {
        case FieldRange::finite:
        case FieldRange::replaced: return "a number";
        case FieldRange::sheet_dimension: return "a number from -1000 to 1000";
        case FieldRange::int16: return "a whole number from -32768 to 32767";
        case FieldRange::line_style: return "a line style from 0 to 5";
        case FieldRange::logical: return "yes or no";
        case FieldRange::pattern: return "2 to 10 lengths from 1 to 32767, or none";
    }
    return "";
}

// Sets one field from the words of its line; an error text when they do not fit the field.
std::string set_field(const StandardsField& f, const std::vector<std::string>& words, Standards& s) {
    const plotdata::FieldRef ref = f.at(s);
    const std::string wanted = std::string("must be ") + range_text(f.range);
    if (f.type == FieldType::pattern) {
        const PatternRef p = std::get<PatternRef>(ref);
        // No words at all is allowed and stores a count of 0, which means no pattern. A single
        // length is refused.
        if (words.size() == 1 || words.size() > static_cast<std::size_t>(plotdata::PATTERN_ELEMENTS)) {
            return "has " + std::to_string(words.size()) + (words.size() == 1 ? " length; " : " lengths; ") + wanted;
        }
        // Filled apart from the field, so a bad length halfway leaves the old pattern whole.
        // Unused places stay 0: "200 100" stores count 2 and the elements 200, 100, 0 and so on.
        std::array<int16_t, plotdata::PATTERN_ELEMENTS> elements{};
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto v = toolkit::parse_integer(words[i]);
            if (!v || *v < 1 || *v > 32767) return "\"" + words[i] + "\" " + wanted;
            elements[i] = static_cast<int16_t>(*v);
        }
        *p.count = static_cast<int16_t>(words.size());
        *p.elements = elements;
        return {};
    }
    if (words.size() != 1) return "takes one value, not " + std::to_string(words.size()) + "; " + wanted;
    const std::string& w = words[0];
    switch (f.type) {
        case FieldType::real: {
            const auto v = toolkit::parse_real(w);
            if (!v) return "\"" + w + "\" is not a number";
            *std::get<float*>(ref) = *v;
            break;
        }
        case FieldType::int16: {
            const auto v = toolkit::parse_integer(w);
            if (!v) return "\"" + w + "\" is not a whole number";
            // Tested before the cast, which would otherwise turn 40000 into -25536, a value the
            // later range check could accept.
            if (*v < -32768 || *v > 32767) return w + " " + wanted;
            *std::get<int16_t*>(ref) = static_cast<int16_t>(*v);
            break;
        }
        case FieldType::logical: {
            const auto v = toolkit::parse_yes_no(w);
            if (!v) return "\"" + w + "\" " + wanted;
            *std::get<bool*>(ref) = *v;
            break;
        }
        case FieldType::pattern: break;
    }
    // The range is checked on the stored value, so a refused value is already in s when the error
    // text is returned. Callers must drop the standards after an error, as make and
    // default_standards do by throwing.
    if (!plotdata::in_range(f, s)) return w + " " + wanted;
    return {};
}

// Returns a pointer into the field table, or null if there is no such field. apply_text uses the
// pointer as a key, so the same field must give the same address on each call.
const StandardsField* find_field(std::string_view group, std::string_view name) {
    for (const StandardsField& f : plotdata::standards_fields()) {
        if (f.group == group && f.name == name) return &f;
    }
    return nullptr;
}

bool is_group(std::string_view group) { return plotdata::group_offset(group) >= 0; }

// A record the file layer finds damaged: murvo refuses such a file too.
std::string damaged(const std::string& name, const char* record) {
    return name + ": the " + record + " record is a damaged record (cut short, or its two lengths differ)";
}

}  // namespace

// Works on a copy because value_text needs non-const access. The blank line between groups relies
// on the table keeping a group's fields together. An empty pattern is written as a name and "="
// with nothing after it.
std::string standards_text(const Standards& standards) {
    Standards s = standards;
    std::string text = "# Drawing standards for murvo: GROUP.field = value, as mkstd reads them.\n";
    std::string_view group;
    for (const StandardsField& f : plotdata::standards_fields()) {
        if (f.group != group) {
            text += "\n";
            group = f.group;
        }
        const std::string value = value_text(f, s);
        text += full_name(f) + " =" + (value.empty() ? "" : " " + value) + "\n";
    }
    return text;
}

// Collects the faults of all lines instead of stopping at the first, and still applies the good
// lines. Fields not named in the text keep the value the caller put in standards.
std::vector<std::string> apply_text(std::string_view text, std::string_view file_name, Standards& standards) {
    const toolkit::SettingsText settings = toolkit::read_settings(text, file_name);
    std::vector<toolkit::LineError> errors = settings.errors;
    std::map<const StandardsField*, int> seen;
    for (const toolkit::SettingLine& line : settings.lines) {
        const std::string at = toolkit::where(file_name, line.line);
        if (line.heading) {
            errors.push_back({line.line, at + "drawing standards have no headings; write GROUP.field = value"});
            continue;
        }
        // Split at the first dot, so "A.b.c" looks for the field "b.c" in group "A".
        const std::size_t dot = line.name.find('.');
        if (dot == std::string::npos) {
            errors.push_back({line.line, at + line.name + ": expected GROUP.field"});
            continue;
        }
        const std::string group = line.name.substr(0, dot);
        const std::string name = line.name.substr(dot + 1);
        if (!is_group(group)) {
            errors.push_back({line.line, at + line.name + ": there is no group " + group});
            continue;
        }
        const StandardsField* f = find_field(group, name);
        if (!f) {
            errors.push_back({line.line, at + line.name + ": " + group + " has no field " + name});
            continue;
        }
        if (const auto it = seen.find(f); it != seen.end()) {
            errors.push_back(
                {line.line, at + line.name + ": given again (first on line " + std::to_string(it->second) + ")"});
            continue;
        }
        // Noted before the value is checked, so a second line for a field counts as a repeat even
        // if the first was refused.
        seen[f] = line.line;
        if (const std::string problem = set_field(*f, line.values, standards); !problem.empty()) {
            errors.push_back({line.line, at + line.name + ": " + problem});
        }
    }
    // The faults found by read_settings stand ahead of those found here, so the joined list has to
    // be put in line order.
    return toolkit::in_line_order(std::move(errors));
}

// The view's length is found from the terminating zero, so the array must end in one.
std::string_view default_text() { return mkstd_default_text; }

// The defaults go through the same parser and checks as a user's text. An error in them is a fault
// of the program and not of any input, hence logic_error.
Standards default_standards() {
    Standards s;
    const std::vector<std::string> errors = apply_text(default_text(), "the defaults", s);
    if (!errors.empty()) throw std::logic_error(errors.front());
    return s;
}

// Fills error when the file cannot be read as two records, and warnings when it can but holds
// something unexpected. The standards are meaningful only when error is empty.
FormatFile read_format_file(const std::filesystem::path& path) {
    FormatFile result;
    const std::string name = path.string();
    // A damaged record is a fault of the file, which the file layer's status tells; a read error
    // of the disk ends the reading with the file layer's message.
    try {
        // BFOPEN returns true on failure, and nothing is open to close then.
        if (suite::BFOPEN(FORMAT_UNIT, name, 0, false)) {
            result.error = toolkit::input_fault(name);
            return result;
        }
        std::vector<uint8_t> first;
        std::vector<uint8_t> second;
        const suite::RecordRead first_read = suite::try_read_record(FORMAT_UNIT, first);
        if (first_read == suite::RecordRead::end) {
            result.error = name + ": the file is empty";
        } else if (first_read == suite::RecordRead::damaged) {
            result.error = damaged(name, "version");
        } else if (first.size() < static_cast<std::size_t>(plotdata::VERSION_RECORD_BYTES)) {
            result.error = name + ": the version record holds " + std::to_string(first.size()) + " bytes, not 4";
        } else {
            const suite::RecordRead standards = suite::try_read_record(FORMAT_UNIT, second);
            if (standards == suite::RecordRead::end) result.error = name + ": holds no standards record";
            if (standards == suite::RecordRead::damaged) result.error = damaged(name, "standards");
        }
        // Both records are in memory by now, so the unit is closed before any fault is returned or
        // any field decoded.
        suite::FLCLOS(FORMAT_UNIT, name, false);
        if (!result.error.empty()) return result;

        const int16_t version = plotdata::decode_version_record(first).version;
        if (version != plotdata::FORMAT_VERSION) {
            result.warnings.push_back(name + ": version " + std::to_string(version) + ", not 257: murvo refuses it");
        }
        // A short record is a warning, so the fields it does hold can still be shown.
        if (second.size() < static_cast<std::size_t>(plotdata::STANDARDS_RECORD_BYTES)) {
            result.warnings.push_back(name + ": the standards record holds " + std::to_string(second.size()) +
                                      " bytes, not 664: murvo refuses it; the missing fields are shown as 0");
        }
        plotdata::decode_standards(second, result.standards);
        for (const StandardsField& f : plotdata::standards_fields()) {
            Standards& s = result.standards;
            // A real the dialogue replaces may be anything for murvo, but a text cannot give one
            // that is not a number: that is said too.
            const bool number = f.type != FieldType::real || std::isfinite(*std::get<float*>(f.at(s)));
            if (plotdata::in_range(f, s) && number) continue;
            std::string what = "holds " + value_text(f, s);
            if (f.type == FieldType::pattern) {
                const PatternRef p = std::get<PatternRef>(f.at(s));
                // The raw count is given beside the shown lengths because the two can differ: a
                // count of -3 shows no lengths.
                what = "has a count of " + std::to_string(*p.count) + " (shown: " + value_text(f, s) + ")";
            }
            // Only these two ranges make murvo refuse the file; a value outside another range is
            // reported without that remark.
            const bool refused = f.range == FieldRange::finite || f.range == FieldRange::sheet_dimension;
            result.warnings.push_back(name + ": " + full_name(f) + " " + what + ", not " + range_text(f.range) +
                                      (refused ? ": murvo refuses it" : ""));
        }
    } catch (const suite::ProgramStop& stop) {
        suite::FLCLOS(FORMAT_UNIT, name, false);
        result.error = toolkit::without_error_mark(stop.text);
    }
    return result;
}

// The records go to the temporary path that OutputFiles hands over, not to path itself. The
// callback returns true for success, while BFOPEN and FLCLOS return true for failure, hence the
// negation. A fault on closing counts as a failed write.
void write_format_file(const std::filesystem::path& path, const Standards& standards) {
    toolkit::OutputFiles out;
    out.add(path, [&](const std::filesystem::path& temporary) {
        const std::string name = temporary.string();
        try {
            if (suite::BFOPEN(FORMAT_UNIT, name, 0, true)) return false;
            // The version record must come first, as read_format_file takes the records in that
            // order.
            suite::write_record(FORMAT_UNIT, plotdata::encode_version_record({}));
            suite::write_record(FORMAT_UNIT, plotdata::encode_standards(standards));
            return !suite::FLCLOS(FORMAT_UNIT, name, false);
        } catch (const suite::ProgramStop&) {
            suite::FLCLOS(FORMAT_UNIT, name, false);
            return false;
        }
    });
    out.commit();
}

}  // namespace mkstd
