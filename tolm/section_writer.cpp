#include "tolm/section_writer.hpp"

#include <algorithm>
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

// The two line layouts of a section, parsed once.
const suite::Layout header_line("(A,7F10.2)");
const suite::Layout continuation_line("('*',17X,6F10.2)");

// Whether the section can be written so that it reads back: no field of asterisks, and a
// blank before every number that follows another number on its line. The station follows
// the label and the first offset of a continuation line follows blanks, so they may fill
// their fields.
bool fits_its_columns(const XSPNTS& s) {
    if (!suite::fits_F(section_line().station, 10, 2)) return false;
    for (int i = 0; i < s.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool after_blanks = i >= pairs_per_line && i % pairs_per_line == 0;
        if (!suite::fits_F(s.offsets[k], 10, 2, after_blanks ? 0 : 1) ||
            !suite::fits_F(s.elevations[k], 10, 2, 1))
            return false;
    }
    return true;
}

// The values of one line and the text it makes, kept from line to line for their storage.
std::vector<suite::LayoutValue> line_values;
std::vector<std::string> line_text;

void write_layout(const suite::Layout& layout, const std::vector<suite::LayoutValue>& values) {
    if (!layout.apply(values, line_text)) return;
    for (const std::string& line : line_text) suite::write_line(units().cross_section, line);
}

}  // namespace

void WRTSEC() {
    const XSPNTS& s = section_points();
    if (!fits_its_columns(s)) {
        suite::ERROR(section_too_wide, "WRTSEC", " ", section_line().station, 0);
        return;
    }
    const std::string label = alignment().finish ? "FINISH  " : "EXIST   ";
    std::vector<suite::LayoutValue>& values = line_values;
    values.clear();
    values.emplace_back(label);
    values.emplace_back(static_cast<double>(section_line().station));
    const int count = s.count;
    int i = 0;
    auto add_pairs = [&](int up_to) {
        for (; i < up_to; ++i) {
            values.emplace_back(static_cast<double>(s.offsets[static_cast<std::size_t>(i)]));
            values.emplace_back(static_cast<double>(s.elevations[static_cast<std::size_t>(i)]));
        }
    };
    add_pairs(std::min(pairs_per_line, count));
    write_layout(header_line, values);
    while (i < count) {
        values.clear();
        add_pairs(std::min(i + pairs_per_line, count));
        write_layout(continuation_line, values);
    }
}

}  // namespace tolm
