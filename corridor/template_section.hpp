#pragma once
// The typical section: template points from the centreline outward on each side, and the
// superelevation ranges that rotate it about the centreline.
//
// File format, one item a line, keywords in any letter case, "#" (or "!") starts a comment:
//     LEFT  name width fall [FIXED]    a point beyond the previous one on the left side
//     RIGHT name width fall [FIXED]    the same on the right side
//     SUPER start full-from full-to end rate%
// `width` is the horizontal distance from the previous point (the centreline for the first);
// `fall` is either a crossfall in per cent ("-2.5%", rising outward when positive) or an
// elevation difference from the previous point ("-0.15"). A name of "-" makes a point that
// is no break line. SUPER rotates every per-cent crossfall not marked FIXED: from `start` to
// `full-from` it turns linearly from its normal value to the rate (per cent rising to the
// right, so a right side rises and a left side falls by it), holds it to `full-to` and
// returns linearly to normal at `end`. Ranges may touch but not overlap.
#include <string>
#include <vector>

namespace corridor {

struct TemplatePoint {
    std::string name;   // "-" for a point that is no break line
    double width = 0;
    double fall = 0;    // per cent crossfall, or an elevation difference
    bool percent = false;
    bool fixed = false;  // keeps its crossfall through superelevation
};

struct Superelevation {
    double start = 0, full_from = 0, full_to = 0, end = 0;
    double rate = 0;  // per cent, rising to the right
    int line = 0;
};

struct Template {
    std::string path;
    std::vector<TemplatePoint> left, right;  // from the centreline outward
    std::vector<Superelevation> super;       // in station order
};

Template read_template(const std::string& path);

// One point of the section at a station: offset (negative to the left), elevation relative to
// the centreline.
struct SectionPoint {
    double offset = 0;
    double rise = 0;
};

// The section at `station`, left side outward then right side outward (the centreline is not
// included).
struct Section {
    std::vector<SectionPoint> left, right;
};
Section section_at(const Template& t, double station);

// Share of the full superelevation at `station`, 0 to 1, and its rate.
struct SuperShare {
    double share = 0;
    double rate = 0;
};
SuperShare super_at(const Template& t, double station);

}  // namespace corridor
