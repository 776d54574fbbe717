#pragma once
// The converter's point table, its used list, and loading and renumbering the survey points.
#include <array>
#include <cstdint>
#include <istream>
#include <ostream>

namespace ptconv {

inline constexpr int table_slots = 1000;

struct PointSlot {
    // Input numbers are 16-bit; renumbering adds or subtracts 1000 per repeat, so the number is
    // held wider and a long run of repeats never wraps into another point's number.
    int32_t number = 0;
    double north = 0.0;
    double east = 0.0;
    float elevation = 0.0f;
};

struct PointTable {
    std::array<PointSlot, table_slots + 1> slot{};  // slots 1..1000; slot 0 unused
    int count = 0;                                   // points read: slots 1..count
    // Slots removed or written into a path; a slot is listed once, so at most 1000 entries.
    std::array<int, table_slots> used{};
    int used_count = 0;
    int not_read = 0;  // data lines reported and skipped: the run ends with the status for errors
};

PointTable& points();
void reset_points();

enum class LoadResult { loaded, table_full };

// Reads the point file: a data line "number north east elevation" (anything after the four
// values ignored) and one description line per point, both skipped as whole lines whatever
// their length. Blank lines before a data line are skipped; a data line whose four values cannot
// be read is reported on `screen` and skipped with its description line.
LoadResult read_points(std::istream& input, std::ostream& screen);

// Renumbers repeated point numbers (later repeats get -1000 for negative numbers, +1000
// otherwise) and logs each change to `report`.
void renumber(std::ostream& report);

// First slot 1..count holding `number`, 0 when there is none.
int find_point(long long number);
bool is_used(int slot);
void mark_used(int slot);

}  // namespace ptconv
