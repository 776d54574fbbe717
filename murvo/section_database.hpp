#pragma once
// Reading the cross-section database: the header, positioning at the first section of a range,
// stepping to the next, the shifts and the section assembly (the record layout and the
// assembly itself are shared, in plotdata/).
#include <cstdint>
#include <string_view>

#include "plotdata/database_layout.hpp"
#include "plotdata/section_assembly.hpp"

namespace murvo {

using plotdata::DATABASE_RECORD_LENGTH;
using plotdata::MAX_DITCH_POINTS;
using plotdata::MAX_SECTION_POINTS;
using plotdata::MAX_SLOPE_ROWS;
using plotdata::Ditch;
using plotdata::SlopeTable;
// The current cross section, completed by the shared section assembly.
using plotdata::XSECT;
using plotdata::Bracket;
using plotdata::BRACKT;
using plotdata::Crossing;
using plotdata::CROSS;
using plotdata::GELV;
using plotdata::GETPNT;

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

// Completes the current section's finish line with ditches and side slopes.
void ASEMBL();

}  // namespace murvo
