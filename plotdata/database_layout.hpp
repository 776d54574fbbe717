#pragma once
// The cross-section database: a fixed-length-record file of 1856-byte records, little-endian,
// no framing. Record 1 is the header, record 2 is not read (written as zeros), records 3 up to
// the header's last section record hold one cross section each, in increasing station order.
// The records, their fields and byte offsets are defined here once: murvo reads them with this
// codec, xs2db writes them.
//
// Ditch storage order. Each ditch is stored in the order its points are inserted into the
// finish line, that is from left to right:
//   - the left ditch from the outside in: its first point is the outermost one, the one tested
//     against the existing ground, and becomes the first point of the finish line; its last
//     point lies next to the first finish point;
//   - the right ditch from the inside out: its first point lies next to the last finish point,
//     its last point, the outermost one, is the one tested and becomes the last finish point.
// Left ditch points are relative to the first finish point, right ditch points to the last.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace plotdata {

inline constexpr int DATABASE_RECORD_LENGTH = 1856;
inline constexpr int HEADER_RECORD = 1;
inline constexpr int FIRST_SECTION_RECORD = 3;
// The header numbers the last section record in 16 bits.
inline constexpr int MAX_SECTIONS = 32767 - FIRST_SECTION_RECORD + 1;
inline constexpr int MAX_SECTION_POINTS = 100;
inline constexpr int MAX_DITCH_POINTS = 5;
inline constexpr int MAX_SLOPE_ROWS = 4;

// Byte offsets of the header's fields. The fields marked not used are kept as they are read,
// so that a database can be written back unchanged.
namespace header_offset {
inline constexpr int table1 = 0;                  // 30 reals, not used
inline constexpr int table2 = 120;                // 30 reals, not used
inline constexpr int unused_240 = 240;            // int16
inline constexpr int first_station = 242;         // real
inline constexpr int last_station = 246;          // real
inline constexpr int finish_shift = 250;          // real, added to every finish elevation
inline constexpr int existing_offset_shift = 254; // real, subtracted from every existing offset
inline constexpr int unused_258 = 258;            // 4 bytes
inline constexpr int last_record = 262;           // int16, number of the last section record
inline constexpr int unused_264 = 264;            // 2 + 2 + 5 characters
inline constexpr int unused_273 = 273;            // 4 reals
inline constexpr int unused_289 = 289;            // int16
inline constexpr int unused_291 = 291;            // 5 reals
inline constexpr int end = 311;                   // the rest of the record is not used
}  // namespace header_offset

struct DatabaseHeader {
    std::array<float, 30> table1{};
    std::array<float, 30> table2{};
    int16_t unused_240 = 0;
    float first_station = 0;
    float last_station = 0;
    float finish_shift = 0;
    float existing_offset_shift = 0;
    std::array<uint8_t, 4> unused_258{};
    int16_t last_record = 0;
    std::array<uint8_t, 9> unused_264{};
    std::array<float, 4> unused_273{};
    int16_t unused_289 = 0;
    std::array<float, 5> unused_291{};
};

// Byte offsets of a section record's fields.
namespace section_offset {
inline constexpr int station = 0;               // real
inline constexpr int existing_offset = 4;       // 100 reals, increasing
inline constexpr int existing_elevation = 404;  // 100 reals
inline constexpr int finish_offset = 804;       // 100 reals, increasing
inline constexpr int finish_elevation = 1204;   // 100 reals
inline constexpr int left_fill = 1604;          // slope table: 4 ratios, then 4 widths
inline constexpr int left_cut = 1636;
inline constexpr int right_fill = 1668;
inline constexpr int right_cut = 1700;
inline constexpr int left_ditch_offset = 1732;  // 5 reals each
inline constexpr int left_ditch_elevation = 1752;
inline constexpr int right_ditch_offset = 1772;
inline constexpr int right_ditch_elevation = 1792;
inline constexpr int left_fill_tie = 1812;      // reals
inline constexpr int left_cut_tie = 1816;
inline constexpr int right_fill_tie = 1820;
inline constexpr int right_cut_tie = 1824;
inline constexpr int finish_shift = 1828;       // finish elevation shift of this section
inline constexpr int existing_count = 1832;     // int16 counts
inline constexpr int finish_count = 1834;
inline constexpr int left_fill_rows = 1836;
inline constexpr int left_cut_rows = 1838;
inline constexpr int right_fill_rows = 1840;
inline constexpr int right_cut_rows = 1842;
inline constexpr int left_ditch_count = 1844;
inline constexpr int right_ditch_count = 1846;
inline constexpr int has_existing = 1848;       // logicals
inline constexpr int has_finish = 1852;
inline constexpr int end = 1856;
}  // namespace section_offset

// A side-slope table: up to 4 rows, each a slope ratio (rise per unit of horizontal distance,
// signed) and a horizontal width.
struct SlopeTable {
    std::array<float, MAX_SLOPE_ROWS> ratio{};
    std::array<float, MAX_SLOPE_ROWS> width{};
    int16_t rows = 0;
};

// A ditch: points relative to the first finish point (left) or the last one (right), in the
// storage order above.
struct Ditch {
    std::array<float, MAX_DITCH_POINTS> offset{};
    std::array<float, MAX_DITCH_POINTS> elevation{};
    int16_t count = 0;
};

// One section record. Point lists are stored from index 0.
struct SectionRecord {
    float station = 0;
    std::array<float, MAX_SECTION_POINTS> existing_offset{};
    std::array<float, MAX_SECTION_POINTS> existing_elevation{};
    int16_t existing_count = 0;
    std::array<float, MAX_SECTION_POINTS> finish_offset{};
    std::array<float, MAX_SECTION_POINTS> finish_elevation{};
    int16_t finish_count = 0;
    SlopeTable left_fill, left_cut, right_fill, right_cut;
    Ditch left_ditch, right_ditch;
    float left_fill_tie = 0, left_cut_tie = 0, right_fill_tie = 0, right_cut_tie = 0;
    float finish_shift = 0;  // finish elevation shift of this section
    bool has_existing = false;
    bool has_finish = false;
};

// The record bytes (1856); counts are written as they stand.
std::vector<uint8_t> encode_header(const DatabaseHeader& header);
std::vector<uint8_t> encode_section(const SectionRecord& section);
// Bytes missing from a short record read as zeros.
DatabaseHeader decode_header(std::span<const uint8_t> record);
SectionRecord decode_section(std::span<const uint8_t> record);

// A database comes from outside the program that reads it: counts beyond their tables are
// limited to them (a negative count to 0). Says which kinds of count had to be limited.
struct LimitedCounts {
    bool points = false;
    bool ditches = false;
    bool rows = false;
};
LimitedCounts limit_counts(SectionRecord& section);

}  // namespace plotdata
