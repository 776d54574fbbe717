#include "ptconv/command_lines.hpp"

#include <algorithm>
#include <cstdio>

#include "suite/layout_format.hpp"

namespace ptconv {

std::string real_field(double value, int width, int decimals) {
    char buffer[400];
    const int needed = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // Values too long even for the buffer (or not finite) keep the asterisk fill.
    if (needed > 0 && needed < static_cast<int>(sizeof buffer)) width = std::max(width, needed);
    return suite::fmt_F(value, width, decimals);
}

std::string point_line(std::string_view lead, double east, double north, float elevation) {
    return std::string(lead) + " " + real_field(east, 9, 3) + " " + real_field(north, 9, 3) + " " +
           real_field(static_cast<double>(elevation), 7, 2);
}

std::string boundary_line(std::string_view lead, double east, double north) {
    return std::string(lead) + " " + real_field(east, 9, 3) + " " + real_field(north, 9, 3);
}

std::string changed_line(int32_t found_first, int32_t new_number) {
    return "Point # " + std::to_string(found_first) + " changed to " + std::to_string(new_number);
}

std::string elevations_line(float first, float repeated) {
    return "Els = " + real_field(static_cast<double>(first), 7, 3) + "    " +
           real_field(static_cast<double>(repeated), 7, 3);
}

}  // namespace ptconv
