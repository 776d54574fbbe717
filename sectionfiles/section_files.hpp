#pragma once
// Reading cross-section files in the layout tolm writes or the one sorvin writes, in any mix,
// with sorvin's own section reader (the suite's command reader in sorvin's setting), for the
// tools that take section files (xs2db, quantities). The reader reports what it finds wrong as
// sorvin does; here every such report is a fault of the file, and reading it stops.
#include <string>
#include <vector>

#include "toolkit/messages.hpp"

namespace sectionfiles {

enum class Ground { existing, finish };

// One section of a file: one ground line at one station.
struct GroundSection {
    Ground ground = Ground::existing;
    float station = 0;
    std::vector<float> offsets;
    std::vector<float> elevations;
};

struct SectionFile {
    std::string name;
    std::vector<GroundSection> sections;
    std::vector<std::string> errors;  // each naming the file and the station
};

// Sets up the reader: the vocabulary SORVIN.CMD and the message catalogue of the installation,
// the reader's reports caught. A toolkit::ToolError naming the data directory when either
// cannot be had.
void start_reader();

// Reads one file whole. Sections must come in order of station; one ground may appear once
// at a station.
SectionFile read_section_file(const std::string& name);

// A station as the tools' messages name it.
using toolkit::station_text;

}  // namespace sectionfiles
