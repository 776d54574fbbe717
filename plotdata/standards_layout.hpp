#pragma once
// The drawing standards (FORMAT file): fourteen groups of fields in two sequential binary
// records, a version record and one 664-byte record holding the groups back to back. The
// groups, their fields, byte offsets and value ranges are defined here once; murvo reads the
// file with this codec, mkstd writes it and prints it as text.
//
// Positions and heights are in sheet units unless a field says otherwise; "above/below"
// offsets are measured up from the higher of two lines when zero or more, down from the lower
// one when negative.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace plotdata {

inline constexpr int16_t FORMAT_VERSION = 257;
inline constexpr int STANDARDS_RECORD_BYTES = 664;
inline constexpr int PATTERN_ELEMENTS = 10;
// Sheet and frame dimensions beyond this (sheet units) are refused: a plot file addresses
// about 65 units.
inline constexpr float largest_sheet_dimension = 1000.0f;

// SHEET, 78 bytes: sheet, frame, scales and centreline.
struct SheetStd {
    float width = 0;
    float height = 0;
    float frame_left = 0;
    float frame_bottom = 0;
    float frame_right = 0;
    float frame_top = 0;
    bool rotate = false;             // the drawing is turned by 90 degrees on the sheet
    bool border = false;             // draw the sheet border
    int16_t border_pen = 0;
    bool frame = false;              // draw the frame
    int16_t frame_pen = 0;
    float centreline = 0;            // distance of the centreline from the left sheet edge
    float horizontal_scale = 0;      // ground units per sheet unit
    float vertical_scale = 0;
    bool automatic_centreline = false;
};

// LFTVSC and RGTVSC, 42 bytes: the elevation scale strips. x positions from the left sheet
// edge (LFTVSC) or added to the sheet width (RGTVSC).
struct VerticalStripStd {
    bool line = false;               // draw the scale line
    int16_t line_pen = 0;
    float line_x = 0;
    bool ticks = false;
    float tick_start_x = 0;
    float tick_end_x = 0;
    int16_t tick_pen = 0;
    bool numbers = false;            // write the elevations
    int16_t number_pen = 0;
    float number_height = 0;
    float number_x = 0;
    bool on = false;                 // the strip is switched on
};

// BOTSCL, TOPSCL and SECSCL, 42 bytes: the offset scale strips. y positions from the sheet's
// bottom edge (BOTSCL), added to the sheet height (TOPSCL), or above the section scale base
// (SECSCL). The tick pen sits before the tick positions here, unlike the vertical strips.
struct HorizontalStripStd {
    bool line = false;
    int16_t line_pen = 0;
    float line_y = 0;
    bool ticks = false;
    int16_t tick_pen = 0;
    float tick_start_y = 0;
    float tick_end_y = 0;
    bool numbers = false;            // write the offsets
    int16_t number_pen = 0;
    float number_height = 0;
    float number_y = 0;
    bool on = false;
};

// STALBL, 36 bytes: the station label of each section (x offsets from the centreline).
struct StationLabelStd {
    bool station = false;            // write the station number
    int16_t station_pen = 0;
    float station_height = 0;
    float station_x = 0;
    float station_y = 0;             // above/below
    bool word = false;               // write the word "STATION"
    int16_t word_pen = 0;
    float word_height = 0;
    float word_x = 0;
    float word_y = 0;                // above/below
};

// CLNSTD, 48 bytes: centreline line, symbol and elevation.
struct CentrelineStd {
    bool line = false;
    float line_y1 = 0;               // above/below, first end
    float line_y2 = 0;               // above/below, second end
    int16_t line_pen = 0;
    int16_t line_style = 0;
    bool symbol = false;
    int16_t symbol_pen = 0;
    float symbol_height = 0;
    float symbol_y = 0;              // above/below
    bool elevation = false;          // write the centreline elevation
    int16_t elevation_pen = 0;
    float elevation_height = 0;
    float elevation_y = 0;           // above/below
    float elevation_x = 0;           // its sign selects the side
};

// EXGSTD and FGSTD, 24 bytes: a ground line and its point marks.
struct GroundStd {
    bool plot = false;               // set by the dialogue
    int16_t line_pen = 0;
    int16_t line_style = 0;          // 0 solid, 1 to 5 dash patterns
    bool marks = false;
    int16_t marker_pen = 0;
    int16_t marker_symbol = 0;
    float marker_height = 0;
    float marker_angle = 0;          // degrees
};

// SLPSTD, 16 bytes: slope ratio labels.
struct SlopeStd {
    bool write = false;
    int16_t decimals = 0;
    int16_t pen = 0;
    float height = 0;
    float distance = 0;              // of the text from the slope line
};

// DCHSTD, 66 bytes: ditch line, labels and symbol.
struct DitchStd {
    bool line = false;               // vertical line at the ditch bottom
    float line_y1 = 0;               // above/below
    float line_y2 = 0;               // above/below
    int16_t line_pen = 0;
    int16_t line_style = 0;
    bool elevation = false;          // write the ditch bottom elevation
    float elevation_height = 0;
    int16_t elevation_pen = 0;
    float elevation_y = 0;           // above/below
    float elevation_x = 0;
    bool offset = false;             // write the ditch offset
    float offset_height = 0;
    int16_t offset_pen = 0;
    float offset_y = 0;              // above/below
    float offset_x = 0;
    float symbol_y = 0;              // above/below
    bool symbol = false;             // draw the ditch symbol
};

// FBPSTD, 52 bytes: finish-ground break points. Every y offset is measured from the break
// point's own elevation, upward when zero or more, downward when negative.
struct BreakPointStd {
    bool line = false;               // vertical line at each break point
    float line_y1 = 0;
    int16_t line_pen = 0;
    int16_t line_style = 0;
    float line_y2 = 0;
    bool offset = false;             // write each break point's offset
    float offset_y = 0;
    float offset_x = 0;
    float offset_height = 0;
    int16_t offset_pen = 0;
    bool elevation = false;          // write each break point's elevation
    float elevation_y = 0;
    float elevation_x = 0;
    float elevation_height = 0;
    int16_t elevation_pen = 0;
};

// LSTYLE, 110 bytes in the file: five dash patterns, element lengths in thousandths of a sheet
// unit, odd elements drawn and even ones skipped. After them the dash state of the plotting
// layer, which is not in the file and persists from one line to the next.
struct LineStyleStd {
    std::array<int16_t, 5> count{};
    std::array<std::array<int16_t, 10>, 5> element{};
    // dash state
    int16_t style = 0;               // 0 solid
    int16_t index = 1;               // current element, from 1
    float used = 0;                  // length already drawn of the current element
    std::array<float, 10> length{};  // the current style's elements in sheet units
};

// The fourteen groups, members named as the records.
struct Standards {
    SheetStd SHEET;
    VerticalStripStd LFTVSC;
    VerticalStripStd RGTVSC;
    HorizontalStripStd BOTSCL;
    HorizontalStripStd TOPSCL;
    StationLabelStd STALBL;
    CentrelineStd CLNSTD;
    GroundStd EXGSTD;
    SlopeStd SLPSTD;
    DitchStd DCHSTD;
    BreakPointStd FBPSTD;
    GroundStd FGSTD;
    HorizontalStripStd SECSCL;
    LineStyleStd LSTYLE;
};

// The groups in file order, with their sizes and byte offsets in the standards record.
struct StandardsGroup {
    std::string_view name;
    int offset;
    int size;
};
inline constexpr std::array<StandardsGroup, 14> standards_groups = {{
    {"SHEET", 0, 78},    {"LFTVSC", 78, 42},  {"RGTVSC", 120, 42}, {"BOTSCL", 162, 42},
    {"TOPSCL", 204, 42}, {"STALBL", 246, 36}, {"CLNSTD", 282, 48}, {"EXGSTD", 330, 24},
    {"SLPSTD", 354, 16}, {"DCHSTD", 370, 66}, {"FBPSTD", 436, 52}, {"FGSTD", 488, 24},
    {"SECSCL", 512, 42}, {"LSTYLE", 554, 110},
}};
// Offset of a group by name; -1 for a name that is not a group.
constexpr int group_offset(std::string_view group) {
    for (const StandardsGroup& g : standards_groups) {
        if (g.name == group) return g.offset;
    }
    return -1;
}

enum class FieldType {
    real,     // 32-bit IEEE single
    int16,    // 16-bit signed integer
    logical,  // 4 bytes, true when the first is not 0; written 255 0 0 0 or 0 0 0 0
    pattern,  // a dash pattern: its element count (int16) and its 10 elements (int16)
};

// What a field may hold: murvo refuses a file with a real that is not a finite number (but for
// the values its dialogue replaces) or a sheet dimension beyond the largest; the rest is what
// the plotting layer can draw.
enum class FieldRange {
    finite,           // any finite real
    sheet_dimension,  // a finite real within +-largest_sheet_dimension
    replaced,         // a real the dialogue replaces: anything
    int16,            // any 16-bit value
    line_style,       // 0 solid, 1 to 5 a dash pattern
    logical,
    pattern,          // none, or 2 to 10 elements of 1 to 32767 thousandths
};

struct PatternRef {
    int16_t* count;
    std::array<int16_t, PATTERN_ELEMENTS>* elements;
};
using FieldRef = std::variant<float*, int16_t*, bool*, PatternRef>;

struct StandardsField {
    std::string_view group;
    std::string_view name;
    int offset;           // byte offset in the standards record (of the count, for a pattern)
    int element_offset;   // a pattern's elements; 0 for the other types
    FieldType type;
    FieldRange range;
    FieldRef (*at)(Standards&);  // where the value lives in the groups
};

// Every field of the fourteen groups, in file order. Bytes the table does not name are not
// used: they are written as zeros and ignored when read.
const std::vector<StandardsField>& standards_fields();

// The 664 bytes of the standards record (the dash state of LSTYLE is not written).
std::vector<uint8_t> encode_standards(const Standards& standards);
// Loads the groups from a standards record; bytes missing from a short record read as zeros.
// The dash state of LSTYLE is left as it is.
void decode_standards(std::span<const uint8_t> record, Standards& standards);
// Whether a field holds a value of its range.
bool in_range(const StandardsField& field, Standards& standards);
// Whether murvo can use the standards: every real finite (but those the dialogue replaces) and
// the sheet and frame within the largest sheet dimension.
bool usable_standards(const Standards& standards);

// The version record (4 bytes): an int16 read and not used, then the version.
inline constexpr int VERSION_RECORD_BYTES = 4;
struct VersionRecord {
    int16_t unused = 0;
    int16_t version = FORMAT_VERSION;
};
std::vector<uint8_t> encode_version_record(const VersionRecord& record);
VersionRecord decode_version_record(std::span<const uint8_t> record);

}  // namespace plotdata
