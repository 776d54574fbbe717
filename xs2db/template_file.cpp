/*
 * Reads template text into station ranges, copies their ditches, slopes, tie widths and shift into
 * section records, and prints those fields in the same form. The settings table ties each name to
 * a field, and reading, copying and printing all go through it, so an entry added there reaches
 * all three. A Target is a typed pointer into a record and is good only while that record stays in
 * place. read_template collects errors and carries on, so its data may be incomplete unless the
 * error list is empty.
 */
#include "xs2db/template_file.hpp"

#include <cmath>
#include <set>
#include <variant>

#include "toolkit/settings_text.hpp"

namespace xs2db {

namespace {

using plotdata::Ditch;
using plotdata::SectionRecord;
using plotdata::SlopeTable;

// A tie width (not negative) or a shift (any number).
struct Width {
    // Width and Shift wrap the same kind of pointer, but as separate types they let set_target
    // refuse a negative width and accept a negative shift.
    float* value;
};
struct Shift {
    float* value;
};
using Target = std::variant<Ditch*, SlopeTable*, Width, Shift>;

struct Setting {
    std::string_view name;
    // Returns the address of this setting's field inside the record it is given, so one entry
    // serves for both reading and writing.
    Target (*at)(SectionRecord&);
};

// The template fields of a section, in the order a dump shows them.
const Setting settings[] = {
    {"left_ditch", [](SectionRecord& r) -> Target { return &r.left_ditch; }},
    {"right_ditch", [](SectionRecord& r) -> Target { return &r.right_ditch; }},
    {"left_fill", [](SectionRecord& r) -> Target { return &r.left_fill; }},
    {"left_cut", [](SectionRecord& r) -> Target { return &r.left_cut; }},
    {"right_fill", [](SectionRecord& r) -> Target { return &r.right_fill; }},
    {"right_cut", [](SectionRecord& r) -> Target { return &r.right_cut; }},
    {"left_fill_tie", [](SectionRecord& r) -> Target { return Width{&r.left_fill_tie}; }},
    {"left_cut_tie", [](SectionRecord& r) -> Target { return Width{&r.left_cut_tie}; }},
    {"right_fill_tie", [](SectionRecord& r) -> Target { return Width{&r.right_fill_tie}; }},
    {"right_cut_tie", [](SectionRecord& r) -> Target { return Width{&r.right_cut_tie}; }},
    {"finish_shift", [](SectionRecord& r) -> Target { return Shift{&r.finish_shift}; }},
};

// Names must match exactly; null means an unknown name, which read_template reports.
const Setting* find_setting(std::string_view name) {
    for (const Setting& s : settings) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Reals of a setting's values; an error text for a word that is not a finite number.
std::string reals(const std::vector<std::string>& words, std::vector<float>& out) {
    for (const std::string& w : words) {
        const auto v = toolkit::parse_real(w);
        // The finite test matters for the checks that follow: a NaN compares false with
        // everything, so a test such as v[0] < 0 would let it pass.
        if (!v || !std::isfinite(*v)) return "\"" + w + "\" is not a number";
        out.push_back(*v);
    }
    return {};
}

// Returns an empty text on success and otherwise the reason for refusal. Ditches and slope tables
// are built in a local value and assigned only after every check, so a refused setting leaves the
// field as it was. No values at all is valid for these two and gives a count of 0.
std::string set_target(const Target& target, const std::vector<std::string>& words) {
    std::vector<float> v;
    if (std::string bad = reals(words, v); !bad.empty()) return bad;
    if (Ditch* const* d = std::get_if<Ditch*>(&target)) {
        if (v.size() % 2 != 0) return "needs pairs of offset and elevation";
        if (v.size() > 2 * plotdata::MAX_DITCH_POINTS) return "has more than 5 points";
        Ditch ditch;
        // The values "-3 -1 -2 -1" are four numbers and so two points: offsets -3 and -2, both at
        // elevation -1.
        ditch.count = static_cast<int16_t>(v.size() / 2);
        for (int i = 0; i < ditch.count; ++i) {
            ditch.offset[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(2 * i)];
            ditch.elevation[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(2 * i + 1)];
            // Equal offsets are accepted, so a ditch may have a vertical side; only a step back to
            // the left is refused.
            if (i > 0 && ditch.offset[static_cast<std::size_t>(i)] < ditch.offset[static_cast<std::size_t>(i - 1)]) {
                return "points must go from left to right";
            }
        }
        **d = ditch;
    } else if (SlopeTable* const* t = std::get_if<SlopeTable*>(&target)) {
        if (v.size() % 2 != 0) return "needs rows of ratio and width";
        if (v.size() > 2 * plotdata::MAX_SLOPE_ROWS) return "has more than 4 rows";
        SlopeTable table;
        table.rows = static_cast<int16_t>(v.size() / 2);
        for (int i = 0; i < table.rows; ++i) {
            table.ratio[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(2 * i)];
            table.width[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(2 * i + 1)];
            // A row's width of 0 is refused, while a tie width of 0 is accepted below; the ratio
            // has no limit here.
            if (!(table.width[static_cast<std::size_t>(i)] > 0)) return "a row's width must be greater than 0";
        }
        **t = table;
    } else {
        if (v.size() != 1) return "takes one number";
        if (const Width* w = std::get_if<Width>(&target)) {
            if (v[0] < 0) return "a tie width must not be negative";
            *w->value = v[0];
        } else {
            *std::get<Shift>(target).value = v[0];
        }
    }
    return {};
}

// One blank separates the numbers of a pair and two separate the pairs, as in "-3 -1  -2 -1". With
// n at 0 the text is empty.
std::string pairs_text(const float* a, const float* b, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += (i ? "  " : "") + toolkit::shortest(a[i]) + " " + toolkit::shortest(b[i]);
    }
    return text;
}

std::string target_text(const Target& target) {
    if (Ditch* const* d = std::get_if<Ditch*>(&target)) {
        return pairs_text((*d)->offset.data(), (*d)->elevation.data(), (*d)->count);
    }
    if (SlopeTable* const* t = std::get_if<SlopeTable*>(&target)) {
        return pairs_text((*t)->ratio.data(), (*t)->width.data(), (*t)->rows);
    }
    if (const Width* w = std::get_if<Width>(&target)) return toolkit::shortest(*w->value);
    // Only Shift is left once the other three kinds are ruled out, so std::get cannot throw.
    return toolkit::shortest(*std::get<Shift>(target).value);
}

}  // namespace

TemplateText read_template(std::string_view text, std::string_view file_name) {
    TemplateText result;
    const toolkit::SettingsText lines = toolkit::read_settings(text, file_name);
    // Begins with the errors from read_settings; the loop adds its own behind them, which is why
    // the list is put in line order at the end.
    std::vector<toolkit::LineError> errors = lines.errors;
    std::set<std::string> seen;  // names given in the current part
    // The part being read: -1 before the first heading, -2 after a heading in error (its
    // settings are skipped).
    int range = -1;
    for (const toolkit::SettingLine& line : lines.lines) {
        const std::string at = toolkit::where(file_name, line.line);
        auto error = [&](const std::string& what) { errors.push_back({line.line, at + what}); };
        if (line.heading) {
            std::vector<float> v;
            // The size is tested first because the indexing needs three values: [stations 0 500]
            // gives "stations", "0" and "500".
            const bool good = line.values.size() == 3 && line.values[0] == "stations" &&
                              reals({line.values[1], line.values[2]}, v).empty();
            if (!good) {
                error("a heading must be [stations FIRST LAST]");
                range = -2;
                continue;
            }
            StationRange r;
            r.first = v[0];
            r.last = v[1];
            r.line = line.line;
            // A reversed or overlapping range is reported but still stored, so the settings under
            // it are checked in the same run.
            if (r.first > r.last) error("the range's first station is beyond its last");
            for (const StationRange& other : result.data.ranges) {
                // Both ends belong to a range, so 0 to 500 and 500 to 800 overlap at station 500,
                // while 0 to 499 and 500 to 800 do not.
                if (r.first <= other.last && other.first <= r.last) {
                    error("stations " + toolkit::shortest(r.first) + " to " + toolkit::shortest(r.last) +
                          " overlap the range of line " + std::to_string(other.line));
                }
            }
            result.data.ranges.push_back(r);
            range = static_cast<int>(result.data.ranges.size()) - 1;
            // A name may be used once under each heading, so the record of names starts afresh.
            seen.clear();
            continue;
        }
        if (range == -2) continue;
        // The name is noted before its value is checked, so a second line is refused even when the
        // first one was in error.
        if (!seen.insert(line.name).second) {
            error(line.name + ": given again in this part");
            continue;
        }
        if (range < 0) {
            // Before the first heading: the header's shifts.
            float* target = line.name == "finish_shift"            ? &result.data.finish_shift
                            : line.name == "existing_offset_shift" ? &result.data.existing_offset_shift
                                                                   : nullptr;
            if (!target) {
                error(line.name + ": before the first [stations FIRST LAST] only finish_shift and "
                                  "existing_offset_shift may be given");
                continue;
            }
            if (std::string bad = set_target(Shift{target}, line.values); !bad.empty()) error(line.name + ": " + bad);
            continue;
        }
        const Setting* s = find_setting(line.name);
        if (!s) {
            error(line.name + ": there is no such setting");
            continue;
        }
        // The target points into the ranges vector, so it is fetched anew for each line; adding a
        // range can move the records and leave an older pointer dangling.
        if (std::string bad = set_target(s->at(result.data.ranges[static_cast<std::size_t>(range)].data), line.values);
            !bad.empty()) {
            error(line.name + ": " + bad);
        }
    }
    result.errors = toolkit::in_line_order(std::move(errors));
    return result;
}

// Both ends count as inside, and the ranges of a template read without errors do not overlap, so
// at most one matches. Station 500.5 between ranges 0 to 500 and 501 to 800 gets null. The pointer
// leads into t and lasts no longer than its ranges.
const StationRange* range_of(const Template& t, float station) {
    for (const StationRange& r : t.ranges) {
        if (r.first <= station && station <= r.last) return &r;
    }
    return nullptr;
}

// Every field in the settings table is overwritten, including those the template did not set,
// which bring the values of the range's fresh record. The station and the ground points are not in
// the table and stay unchanged.
void apply_range(const StationRange& range, SectionRecord& section) {
    // A copy is needed because the table's functions take a record that may be changed, while the
    // range is const.
    SectionRecord from = range.data;
    for (const Setting& s : settings) {
        const Target source = s.at(from);
        const Target target = s.at(section);
        std::visit(
            [&](auto to) {
                using T = decltype(to);
                // Both targets come from the same table entry and so hold the same type, which
                // means this std::get cannot throw.
                const T value = std::get<T>(source);
                // A ditch or table is copied whole, with its count. For Width and Shift the float
                // behind the pointer is copied, since assigning the wrapper would change only the
                // local to.
                if constexpr (std::is_pointer_v<T>) {
                    *to = *value;
                } else {
                    *to.value = *value.value;
                }
            },
            target);
    }
}

std::vector<std::string> template_lines(const SectionRecord& section) {
    SectionRecord r = section;
    std::vector<std::string> out;
    for (const Setting& s : settings) {
        const std::string value = target_text(s.at(r));
        // An empty ditch or table prints as "left_ditch =" with no blank after it.
        out.push_back(std::string(s.name) + " =" + (value.empty() ? "" : " " + value));
    }
    return out;
}

}  // namespace xs2db
