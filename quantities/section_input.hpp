#pragma once
// The sections quantities works on, station by station: from a cross-section database, each
// completed by the section assembly murvo draws it with, or from section files in the layouts
// of tolm and sorvin, taken as they are.
#include <optional>
#include <string>
#include <vector>

#include "plotdata/section_assembly.hpp"
#include "quantities/section_areas.hpp"

namespace quantities {

struct Station {
    double station = 0;
    bool has_existing = false, has_finish = false;
    Line existing, finish;  // the finish line as completed (database) or as read
    // From a database: the section shifted, before its assembly (for the middle section of the
    // prismoidal formula).
    std::optional<plotdata::XSECT> unassembled;
    std::string unusable;  // why the section cannot be measured (values that are not numbers)
};

struct Sections {
    std::vector<Station> stations;      // in increasing station order
    std::vector<std::string> warnings;  // each naming the file
};

// A database holds binary records: a zero byte in its first record tells it from the text of
// a section file.
bool is_database(const std::string& path);

// Faults that stop the work are toolkit::ToolError naming the file.
Sections read_database(const std::string& path);
Sections read_section_files(const std::vector<std::string>& paths);

}  // namespace quantities
