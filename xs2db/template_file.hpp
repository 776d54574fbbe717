#pragma once
// The template of xs2db: the header's shifts once for the file, and for ranges of stations the
// ditches, side-slope tables, tie widths and finish shift that the database's sections carry,
// as readable text:
//
//     existing_offset_shift = 0          # the header's shifts
//     finish_shift = 0
//     [stations 0 500]                   # the sections from station 0 to 500
//     left_ditch = -3 -1  -2 -1          # offset elevation pairs, left to right
//     left_cut = 0.5 20                  # ratio width, a row each (up to four)
//     left_cut_tie = 1
//
// The same names serve the sections of xs2db --dump.
#include <string>
#include <string_view>
#include <vector>

#include "plotdata/database_layout.hpp"

namespace xs2db {

// The template data of the sections of one station range (a record of which only the
// template fields are used).
struct StationRange {
    float first = 0;
    float last = 0;
    int line = 0;  // of its heading
    plotdata::SectionRecord data;
};

struct Template {
    float finish_shift = 0;           // header: added to every finish elevation
    float existing_offset_shift = 0;  // header: subtracted from every existing offset
    std::vector<StationRange> ranges;
};

struct TemplateText {
    Template data;
    std::vector<std::string> errors;  // each naming the file, the line and the setting
};
TemplateText read_template(std::string_view text, std::string_view file_name);

// The range that holds the station, or none.
const StationRange* range_of(const Template& t, float station);
// Copies the template fields of a range into a section.
void apply_range(const StationRange& range, plotdata::SectionRecord& section);

// The template fields of a section as lines "name = values", as the template writes them.
std::vector<std::string> template_lines(const plotdata::SectionRecord& section);

}  // namespace xs2db
