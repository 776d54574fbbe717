/*
 * Puts one section out as fixed-column text: WRTSEC reads the shared point list, section line and
 * alignment records, and sends a header line followed by as many continuation lines as the points
 * need. The widths are checked before the first line goes out, so a section with a number too wide
 * for its column leaves no partial record behind. The same value buffer is refilled for each line,
 * in the order its layout expects.
 */
#include "tolm/section_writer.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/section_lines.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr int pairs_per_line = 3;
constexpr int section_too_wide = 302;
// Station, offsets and elevations all F10.2.
constexpr suite::SectionColumns columns{10, 2, 10, 2, 10, 2, pairs_per_line};

// The two line layouts of a section, parsed once.
const suite::Layout header_line("(A,7F10.2)");
// The star and 17 blanks fill 18 columns, the width of the header's 8-character label and
// 10-column station, so continuation pairs stand under the header's pairs.
const suite::Layout continuation_line("('*',17X,6F10.2)");

// The values of one line, kept from line to line for their storage.
std::vector<suite::LayoutValue> line_values;

}  // namespace

void WRTSEC() {
    const XSPNTS& s = section_points();
    const auto count_of = static_cast<std::size_t>(std::clamp<int>(s.count, 0, section_limit));
    if (!suite::fits_its_columns(columns, section_line().station, std::span(s.offsets).first(count_of),
                                 std::span(s.elevations).first(count_of))) {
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
    suite::write_layout(units().cross_section, header_line, values);
    while (i < count) {
        values.clear();
        add_pairs(std::min(i + pairs_per_line, count));
        suite::write_layout(units().cross_section, continuation_line, values);
    }
}

}  // namespace tolm
