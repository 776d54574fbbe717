/*
 * Reads a template file into points and superelevation ranges, then works out the cross-section at
 * a station. read_template checks everything once and sorts the ranges; section_at asks super_at
 * how far the section is turned there and adds up the points from the centreline outward. super_at
 * relies on the order and separation that read_template has established. Nothing is kept between
 * calls, so stations may be asked for in any order.
 */
#include "corridor/template_section.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "corridor/text_input.hpp"

namespace corridor {

namespace {

// toupper is undefined for negative values, so each char goes through unsigned char first.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool good_name(const std::string& name) {
    if (name == "-") return true;
    if (name.empty() || name.size() > 16) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

TemplatePoint read_point(const std::string& path, const TextLine& line) {
    // The keyword counts as a field, so a point has four fields, or five with FIXED.
    if (line.fields.size() < 4 || line.fields.size() > 5) {
        throw InputError(at_line(path, line, line.fields[0].text + " takes a name, a width, a fall and an optional FIXED"));
    }
    TemplatePoint p;
    p.name = line.fields[1].text;
    if (!good_name(p.name)) {
        throw InputError(at_field(path, line, line.fields[1],
                                  "a name is 1 to 16 letters, digits, '_', '.' or '-', or '-' alone"));
    }
    p.width = number_field(path, line, line.fields[2]);
    if (p.width < 0) throw InputError(at_field(path, line, line.fields[2], "a width cannot be negative"));
    // A copy, so the sign can be cut off while the field number stays right for messages. A lone
    // "%" leaves an empty text, which number_field refuses.
    Field fall = line.fields[3];
    p.percent = !fall.text.empty() && fall.text.back() == '%';
    if (p.percent) fall.text.pop_back();
    p.fall = number_field(path, line, fall);
    if (line.fields.size() == 5) {
        if (upper(line.fields[4].text) != "FIXED") {
            throw InputError(at_field(path, line, line.fields[4], "only FIXED may follow the fall"));
        }
        if (!p.percent) {
            throw InputError(at_field(path, line, line.fields[4],
                                      "FIXED applies to a crossfall in per cent; an elevation difference never rotates"));
        }
        p.fixed = true;
    }
    return p;
}

Superelevation read_super(const std::string& path, const TextLine& line) {
    if (line.fields.size() != 6) {
        throw InputError(at_line(path, line, "SUPER takes four stations and a rate in per cent"));
    }
    Superelevation s;
    s.line = line.number;
    // Pointers in file order let one loop fill the four members and another compare neighbours.
    // Station i comes from field i + 1, after the keyword.
    double* stations[] = {&s.start, &s.full_from, &s.full_to, &s.end};
    for (std::size_t i = 0; i < 4; ++i) *stations[i] = number_field(path, line, line.fields[i + 1]);
    for (std::size_t i = 1; i < 4; ++i) {
        if (*stations[i] < *stations[i - 1]) {
            throw InputError(at_field(path, line, line.fields[i + 1],
                                      "the four stations must not decrease"));
        }
    }
    // The stations do not decrease, so this fails only when all four are equal. Equal neighbours
    // are allowed: with start equal to full_from the full rate applies at once.
    if (!(s.end > s.start)) throw InputError(at_field(path, line, line.fields[4], "the range has no length"));
    Field rate = line.fields[5];
    if (rate.text.empty() || rate.text.back() != '%') {
        throw InputError(at_field(path, line, rate, "the rate is a crossfall in per cent, such as 6%"));
    }
    rate.text.pop_back();
    s.rate = number_field(path, line, rate);
    return s;
}

}  // namespace

Template read_template(const std::string& path) {
    Template t;
    t.path = path;
    std::set<std::string> left_names, right_names;
    for (const TextLine& line : read_text_lines(path)) {
        const std::string keyword = upper(line.fields[0].text);
        if (keyword == "LEFT" || keyword == "RIGHT") {
            TemplatePoint p = read_point(path, line);
            auto& names = keyword == "LEFT" ? left_names : right_names;
            // Names are compared in capitals, so "Edge" and "EDGE" clash on one side, but the same
            // name may stand once on each side. "-" may be repeated.
            if (p.name != "-" && !names.insert(upper(p.name)).second) {
                throw InputError(at_field(path, line, line.fields[1], "a second point of that name on the " +
                                                                          std::string(keyword == "LEFT" ? "left" : "right") + " side"));
            }
            (keyword == "LEFT" ? t.left : t.right).push_back(p);
        } else if (keyword == "SUPER") {
            t.super.push_back(read_super(path, line));
        } else {
            throw InputError(at_field(path, line, line.fields[0], "expected LEFT, RIGHT or SUPER"));
        }
    }
    if (t.left.empty() && t.right.empty()) throw InputError(path + ": the template has no point");
    // Ranges may come in any order in the file. Once they are sorted by start, comparing each with
    // the one before it is enough to find an overlap.
    std::stable_sort(t.super.begin(), t.super.end(),
                     [](const Superelevation& a, const Superelevation& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < t.super.size(); ++i) {
        if (t.super[i].start < t.super[i - 1].end) {
            throw InputError(path + ":" + std::to_string(t.super[i].line) + ": the superelevation from " +
                             station_text(t.super[i].start) + " overlaps the one from " +
                             station_text(t.super[i - 1].start) + " to " + station_text(t.super[i - 1].end));
        }
    }
    return t;
}

// For a range 100 150 250 300, station 125 gives (125 - 100) / 50 = 0.5, station 200 gives 1 and
// station 290 gives (300 - 290) / 50 = 0.2. Outside the ranges both share and rate are 0.
SuperShare super_at(const Template& t, double station) {
    for (const Superelevation& s : t.super) {
        // Both ends belong to the range, so where two ranges touch the earlier one answers.
        if (station < s.start || station > s.end) continue;
        double share = 1;
        // No division by zero: a station at or after start and before full_from means that
        // full_from is greater than start. The same holds for the way back to normal.
        if (station < s.full_from) share = (station - s.start) / (s.full_from - s.start);
        else if (station > s.full_to) share = (s.end - station) / (s.end - s.full_to);
        return SuperShare{share, s.rate};
    }
    return SuperShare{};
}

Section section_at(const Template& t, double station) {
    const SuperShare super = super_at(t, station);
    Section section;
    for (int side = 0; side < 2; ++side) {
        const auto& points = side == 0 ? t.left : t.right;
        auto& out = side == 0 ? section.left : section.right;
        // Outward on the left runs against the offsets: a rate rising to the right falls there.
        const double full = side == 0 ? -super.rate : super.rate;
        const double direction = side == 0 ? -1 : 1;
        // Both are running sums from the centreline, so a change to one point moves all points
        // beyond it on that side. A width of 0 with an elevation difference makes a vertical step.
        double offset = 0, rise = 0;
        for (const TemplatePoint& p : points) {
            offset += direction * p.width;
            if (!p.percent) {
                rise += p.fall;
            } else {
                // Moves from the normal crossfall towards the full one by the share. With -2.5%
                // normal, a 6% rate and share 0.5, the right side gets -2.5 + 0.5 * 8.5 = 1.75%
                // and the left -2.5 + 0.5 * -3.5 = -4.25%. Over a width of 4 that is a rise of
                // 0.07 and -0.17.
                const double crossfall = p.fixed ? p.fall : p.fall + super.share * (full - p.fall);
                rise += p.width * crossfall / 100;
            }
            out.push_back(SectionPoint{offset, rise});
        }
    }
    return section;
}

}  // namespace corridor
