#pragma once
// Writes cross-section databases for the tests: a fixed-length-record file of 1856-byte
// records, little-endian, no framing. Record 1 is the header, record 2 is written as zeros and
// never read, records 3 onward hold one section each in increasing station order.
//
// Ditch storage order. Each ditch is stored in the order its points are inserted into the
// finish line:
//   - the left ditch from the outside in: its first point is the outermost one, the one the
//     plotter tests against the existing ground, and it becomes the first point of the finish
//     line; its last point lies next to the first finish point;
//   - the right ditch from the inside out: its first point lies next to the last finish point
//     and its last point, the outermost one, is the one tested against the ground and becomes
//     the last point of the finish line.
// Left ditch points are relative to the first finish point, right ditch points to the last.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace murvo_fixtures {

// Record 1. Fields the plotter does not read are written as stored here (zeros by default).
struct DatabaseHeader {
    std::array<float, 30> table1{};       // offset 0, not used
    std::array<float, 30> table2{};       // offset 120, not used
    int16_t unused_240 = 0;               // offset 240
    float first_station = 0;              // offset 242
    float last_station = 0;               // offset 246
    float finish_elevation_shift = 0;     // offset 250, added to every finish elevation
    float existing_offset_shift = 0;      // offset 254, subtracted from every existing offset
    std::array<uint8_t, 4> unused_258{};  // offset 258
    int16_t last_section_record = -1;     // offset 262; -1: 2 + the number of sections written
    std::array<uint8_t, 9> unused_264{};  // offset 264: 2 + 2 + 5 characters
    std::array<float, 4> unused_273{};    // offset 273
    int16_t unused_289 = 0;               // offset 289
    std::array<float, 5> unused_291{};    // offset 291
};

struct DatabaseSlopeTable {
    std::array<float, 4> ratio{};  // rise per unit of horizontal distance, signed
    std::array<float, 4> width{};  // horizontal widths
    int16_t rows = 0;
};

struct DatabaseDitch {
    std::array<float, 5> offset{};     // relative offsets, in storage order (see above)
    std::array<float, 5> elevation{};  // relative elevations
    int16_t count = 0;
};

// One section record.
struct DatabaseSection {
    float station = 0;                          // offset 0
    std::vector<float> existing_offset;         // offset 4, up to 100, increasing
    std::vector<float> existing_elevation;      // offset 404
    std::vector<float> finish_offset;           // offset 804, up to 100, increasing
    std::vector<float> finish_elevation;        // offset 1204
    DatabaseSlopeTable left_fill;               // offset 1604 (ratios, then widths)
    DatabaseSlopeTable left_cut;                // offset 1636
    DatabaseSlopeTable right_fill;              // offset 1668
    DatabaseSlopeTable right_cut;               // offset 1700
    DatabaseDitch left_ditch;                   // offsets 1732 and 1752
    DatabaseDitch right_ditch;                  // offsets 1772 and 1792
    float left_fill_tie = 0;                    // offset 1812
    float left_cut_tie = 0;                     // offset 1816
    float right_fill_tie = 0;                   // offset 1820
    float right_cut_tie = 0;                    // offset 1824
    float finish_elevation_shift = 0;           // offset 1828
    // Counts at offsets 1832 (existing), 1834 (finish): when not given, the size of the list;
    // a given value is written as it is (tests of counts out of range).
    std::optional<int16_t> existing_count;
    std::optional<int16_t> finish_count;
    // Slope rows at 1836..1842 and ditch counts at 1844, 1846 come from the tables above.
    bool has_existing = true;                   // offset 1848
    bool has_finish = true;                     // offset 1852
};

std::vector<uint8_t> encode_header(const DatabaseHeader& header, int sections);
std::vector<uint8_t> encode_section(const DatabaseSection& section);

// Writes the header, a zero record 2 and the sections.
void write_database(const std::filesystem::path& path, const DatabaseHeader& header,
                    const std::vector<DatabaseSection>& sections);

}  // namespace murvo_fixtures
