#include "tolm/section_writer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr int pairs_per_line = 3;
constexpr int section_too_wide = 302;
constexpr int offsets_decrease = 305;

// A value that shows as zero with two decimals is written as zero, never as "-0.00".
// The test is made on the value as written: -0.005f is just above -0.005 and would show as
// "-0.00".
double shown(float value) {
    const double v = static_cast<double>(value);
    return std::fabs(v) < 0.005 ? 0.0 : v;
}

// Whether the section can be written so that it reads back: no field of asterisks, and a
// blank before every number that follows another number on its line. The station follows
// the label and the first offset of a continuation line follows blanks, so they may fill
// their fields.
bool fits_its_columns(const XSPNTS& s) {
    if (!suite::fits_F(shown(section_line().station), 10, 2)) return false;
    for (int i = 0; i < s.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool after_blanks = i >= pairs_per_line && i % pairs_per_line == 0;
        if (!suite::fits_F(shown(s.offsets[k]), 10, 2, after_blanks ? 0 : 1) ||
            !suite::fits_F(shown(s.elevations[k]), 10, 2, 1))
            return false;
    }
    return true;
}

// Whether the offsets, as written, never decrease: a reader refuses the section otherwise.
// They do only where the model's triangles overlap, and the cut walks back through them.
bool offsets_increase(const XSPNTS& s) {
    double previous = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < s.count; ++i) {
        const double offset = std::stod(suite::fmt_F(shown(s.offsets[static_cast<std::size_t>(i)]), 10, 2));
        if (offset < previous) return false;
        previous = offset;
    }
    return true;
}

void write_layout(const char* layout, const std::vector<suite::LayoutValue>& values) {
    const auto lines = suite::apply_layout(layout, values);
    if (!lines) return;
    for (const std::string& line : *lines) suite::write_line(units().cross_section, line);
}

}  // namespace

void WRTSEC() {
    const XSPNTS& s = section_points();
    if (!fits_its_columns(s)) {
        suite::ERROR(section_too_wide, "WRTSEC", " ", section_line().station, 0);
        return;
    }
    if (!offsets_increase(s)) {
        suite::ERROR(offsets_decrease, "WRTSEC", " ", section_line().station, 0);
        return;
    }
    const std::string label = alignment().finish ? "FINISH  " : "EXIST   ";
    std::vector<suite::LayoutValue> values{label, shown(section_line().station)};
    const int count = s.count;
    int i = 0;
    auto add_pairs = [&](int up_to) {
        for (; i < up_to; ++i) {
            values.emplace_back(shown(s.offsets[static_cast<std::size_t>(i)]));
            values.emplace_back(shown(s.elevations[static_cast<std::size_t>(i)]));
        }
    };
    add_pairs(std::min(pairs_per_line, count));
    write_layout("(A,7F10.2)", values);
    while (i < count) {
        values.clear();
        add_pairs(std::min(i + pairs_per_line, count));
        write_layout("('*',17X,6F10.2)", values);
    }
}

}  // namespace tolm
