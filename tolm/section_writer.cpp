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

void write_layout(const char* layout, const std::vector<suite::LayoutValue>& values) {
    const auto lines = suite::apply_layout(layout, values);
    if (!lines) return;
    for (const std::string& line : *lines) suite::write_line(units().cross_section, line);
}

}  // namespace

void WRTSEC() {
    const XSPNTS& s = section_points();
    const std::string label = alignment().finish ? "FINISH  " : "EXIST   ";
    std::vector<suite::LayoutValue> values{label, static_cast<double>(section_line().station)};
    const int count = s.count;
    int i = 0;
    auto add_pairs = [&](int up_to) {
        for (; i < up_to; ++i) {
            values.emplace_back(static_cast<double>(s.offsets[static_cast<std::size_t>(i)]));
            values.emplace_back(static_cast<double>(s.elevations[static_cast<std::size_t>(i)]));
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
