#include "tolm/section_writer.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr int pairs_per_line = 3;

// The two line layouts of a section, parsed once.
const suite::Layout header_line("(A,7F10.2)");
const suite::Layout continuation_line("('*',17X,6F10.2)");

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
