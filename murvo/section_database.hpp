#pragma once
// The cross-section database: a fixed-length-record file of 1856-byte records. Record 1 is the
// header, record 2 is not read, records 3 up to the header's last section record hold one cross
// section each, in increasing station order.
//
// Point lists are stored from index 0; the point numbers kept in the records (hinge points,
// ditch scan starts, segment indices) count from 1, 0 meaning none.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace murvo {

inline constexpr int DATABASE_RECORD_LENGTH = 1856;
inline constexpr int MAX_SECTION_POINTS = 100;
inline constexpr int MAX_DITCH_POINTS = 5;
inline constexpr int MAX_SLOPE_ROWS = 4;

// A side-slope table: up to 4 rows, each a slope ratio (rise per unit of horizontal distance,
// signed) and a horizontal width.
struct SlopeTable {
    std::array<float, MAX_SLOPE_ROWS> ratio{};
    std::array<float, MAX_SLOPE_ROWS> width{};
    int16_t rows = 0;
};

// A ditch: points relative to the first finish point (left) or the last one (right).
struct Ditch {
    std::array<float, MAX_DITCH_POINTS> offset{};
    std::array<float, MAX_DITCH_POINTS> elevation{};
    int16_t count = 0;
};

// The current cross section.
struct XSECT {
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
    // Added by the section assembly.
    int16_t left_ditch_start = 0;   // finish point number of the left ditch's first point
    int16_t right_ditch_start = 0;  // finish point just before the right ditch
    bool left_ditch_added = false;
    bool right_ditch_added = false;
    int16_t left_hinge = 0;   // finish point where the left side slope begins, 0: no slope
    int16_t right_hinge = 0;  // finish point where the right side slope begins, 0: no slope
};

// The database and the plotting range.
struct DBPOS {
    float database_first = 0;  // first station of the database (header)
    float database_last = 0;   // last station of the database (header)
    float finish_shift = 0;    // added to every finish elevation
    float existing_offset_shift = 0;  // subtracted from every existing offset
    int16_t last_record = 0;   // number of the last section record
    float first = 0;           // plotting range
    float last = 0;
    bool read_failed = false;
    int16_t next_record = 0;   // the next record to read
};

XSECT& section();
DBPOS& database_position();
void reset_section_database();

// Opens the database on unit 2 and reads its header; returns true when it failed.
bool OPNXST(std::string_view name);
// Reads the header record; returns true when it could not be read.
bool BEGER();

// Positions at the first section of the range FIRST..LAST (READX) and assembles it; returns
// true when the range does not fit the database.
bool RDBEG();
bool READX();
// Reads and assembles the next section; returns true when there is none to plot (NEXTX is the
// reading without the assembly).
bool RDNXT();
bool NEXTX();

// Applies the database's shifts to the current section.
void MOVE();

// Completes the finish line with ditches and side slopes.
void ASEMBL();
void LFTDCH();
void RGHDCH();

// One side slope built from the end of the finish line: the points inserted and whether the
// slope failed.
struct SlopeResult {
    int inserted = 0;
    bool failed = false;
};
SlopeResult LSLP();
SlopeResult RSLP();
struct SlopeEnd {
    int segment = 0;  // existing segment at the end point
    float x = 0, y = 0;
    int inserted = 0;
    bool failed = false;
};
SlopeEnd LFTSLP(int segment, const SlopeTable& table, float tie_width);
SlopeEnd RGHSLP(int segment, const SlopeTable& table, float tie_width);

// Geometry on point lists (offsets increasing).
struct Bracket {
    int index = 0;  // point number i >= 2 with offsets(i-1) <= x <= offsets(i)
    bool outside = true;
};
Bracket BRACKT(std::span<const float> offsets, float x, int count);
// Elevation at x on the line through the two points; the lower elevation when the offsets
// differ by 0.01 or less.
float GELV(float x1, float y1, float x2, float y2, float x);
// Elevation of a point list at offset x into y; returns true (outside) and leaves y alone when
// x lies outside the list.
bool GETPNT(std::span<const float> offsets, std::span<const float> elevations, int count, float x,
            float& y);
struct Crossing {
    float x = 0, y = 0;
    bool found = false;
};
// Intersection of segment 1-2 with segment 3-4, counted when its offset lies within both
// segments' offset ranges widened by 0.05 at each end.
Crossing CROSS(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

}  // namespace murvo
