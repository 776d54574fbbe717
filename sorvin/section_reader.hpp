#pragma once
// Reading cross-section files: the single-precision line reader and the section reader.
#include <array>
#include <cstdint>
#include <string>

namespace sorvin {

inline constexpr int max_values = 25;
inline constexpr int max_points = 100;

// Keywords of SORVIN.CMD by line.
enum Keyword { finish = 1, exist = 2, continuation = 3, end_of_input = 4 };

// One line after decoding: keyword number, values as 32-bit reals.
struct Line {
    int keyword = 0;
    int count = 0;  // values found; max_values + 1 when there were too many
    std::array<float, max_values> values{};
    bool error = false;  // the reader rejected the line
};

// One input file: its current section and the line read last (the next header once a
// section has been read).
struct SectionInput {
    int unit = 0;
    int16_t label = 0;      // FINISH or EXIST
    float station = 0.0f;   // 9.9E9 once the file is exhausted; it only orders sections
    std::array<float, max_points> offsets{};
    std::array<float, max_points> elevations{};
    int16_t count = 0;
    Line line;
    bool exhausted = false;
};

// The command reader's card reader in SORVIN's setting: numbers built in single precision and
// the line kept as read (a keyword in lower case is not recognised).
Line ARDCRD(int maximum);

// Makes the reader read from `unit`; each file keeps its own position.
void SETINP(int unit);
// Sets the reader's echo switch.
void SECHO(bool echo);

// Reads the points of the section whose header is `input.line`, leaving in `input.line` the
// line read last: the first line after the section, or after an error (reported; returns true)
// the line at which reading stopped.
bool GINPUT(SectionInput& input);

}  // namespace sorvin
