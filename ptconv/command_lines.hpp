#pragma once
// Text layouts of the command-file lines and the report lines the converter writes.
#include <cstdint>
#include <string>
#include <string_view>

namespace ptconv {

// A number in at least `width` columns with `decimals` decimals; a value that needs more
// columns widens its field, so a large survey coordinate is written in full.
std::string real_field(double value, int width, int decimals);

// "<lead> <east 9.3> <north 9.3> <elevation 7.2>": PATH, POINTS and "*" continuation lines.
std::string point_line(std::string_view lead, double east, double north, float elevation);
// "<lead> <east 9.3> <north 9.3>": DEFINE_BOUNDARY and INVERSE lines.
std::string boundary_line(std::string_view lead, double east, double north);

// The two report lines of one renumbering (the empty line after them is the caller's).
std::string changed_line(int32_t found_first, int32_t new_number);
std::string elevations_line(float first, float repeated);

}  // namespace ptconv
