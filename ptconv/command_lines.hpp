#pragma once
// Text layouts of the command-file lines and the report lines the converter writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ptconv {

// A number in at least `width` columns with `decimals` decimals; a value that needs more
// columns widens its field, so a large survey coordinate is written in full.
std::string real_field(double value, int width, int decimals);

// "<lead> <east 9.3> <north 9.3> <elevation 7.2>": PATH, POINTS and "*" continuation lines.
std::string point_line(std::string_view lead, double east, double north, float elevation);
// "<lead> <east 9.3> <north 9.3>": DEFINE_BOUNDARY and INVERSE lines.
std::string boundary_line(std::string_view lead, double east, double north);

// Terrain reads the first 80 columns of a card.
inline constexpr std::size_t card_columns = 80;

// A value of a free-form card with `decimals` decimals, a negative zero written as zero.
std::string card_value(double value, int decimals);
// "<keyword> <value> <value> ...", each value as card_value gives it. A card longer than
// terrain reads is a std::length_error naming it.
std::string command_card(std::string_view keyword, const std::vector<double>& values, int decimals);
// A note as comment cards ("! " and the text), each within the 80 columns, broken between words
// (and within a word too long for a card); a run of blanks or line ends between words is one
// blank, so that no line end of the note starts a card.
std::vector<std::string> comment_cards(std::string_view note);

// The two report lines of one renumbering (the empty line after them is the caller's).
std::string changed_line(int32_t found_first, int32_t new_number);
std::string elevations_line(float first, float repeated);

}  // namespace ptconv
