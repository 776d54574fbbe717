/*
 * Reduces any pen number to a row of one fixed table of looks, while layer names keep the pen's
 * own number.
 */
#include "plotconv/pens.hpp"

namespace plotconv {

namespace {

// Indexed by pen_slot, so the row count and its modulus must change together.
const PenLook LOOKS[] = {
    {{0.55, 0.55, 0.55}, 0.18, 8, "grey"},     // 0: no pen
    {{0.00, 0.00, 0.00}, 0.25, 7, "black"},
    {{0.80, 0.10, 0.10}, 0.35, 1, "red"},
    {{0.10, 0.25, 0.80}, 0.50, 5, "blue"},
    {{0.00, 0.55, 0.20}, 0.70, 3, "green"},
    {{0.65, 0.10, 0.65}, 0.25, 6, "magenta"},
    {{0.00, 0.60, 0.70}, 0.35, 4, "cyan"},
    {{0.90, 0.50, 0.00}, 0.50, 30, "orange"},
    {{0.50, 0.30, 0.10}, 0.70, 34, "brown"},
};

}  // namespace

// Pen 9 gives 8 % 8 + 1 = 1, and pen 16 gives 8.
int pen_slot(int pen) { return pen <= 0 ? 0 : (pen - 1) % 8 + 1; }

const PenLook& pen_look(int pen) { return LOOKS[pen_slot(pen)]; }

// Pen 9 gets its own layer PEN9, although it looks like pen 1.
std::string pen_layer(int pen) { return "PEN" + std::to_string(pen <= 0 ? 0 : pen); }

}  // namespace plotconv
