#pragma once
// Cross-section databases for the tests, written with the shared record codec: sections are
// given with their point lists as vectors, the counts following from the lists unless a test
// gives its own (counts out of range).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "plotdata/database_layout.hpp"

namespace murvo_fixtures {

// The header as stored; a last record of 0 is written as 2 + the number of sections.
using DatabaseHeader = plotdata::DatabaseHeader;

// One section to be written. Both grounds are present unless a test says otherwise.
struct DatabaseSection {
    float station = 0;
    std::vector<float> existing_offset;  // up to 100, increasing
    std::vector<float> existing_elevation;
    std::vector<float> finish_offset;    // up to 100, increasing
    std::vector<float> finish_elevation;
    plotdata::SlopeTable left_fill, left_cut, right_fill, right_cut;
    plotdata::Ditch left_ditch, right_ditch;  // in storage order
    float left_fill_tie = 0, left_cut_tie = 0, right_fill_tie = 0, right_cut_tie = 0;
    float finish_shift = 0;
    std::optional<int16_t> existing_count;  // default: the size of the list
    std::optional<int16_t> finish_count;
    bool has_existing = true;
    bool has_finish = true;
};

plotdata::SectionRecord to_record(const DatabaseSection& section);

// Writes the header, a zero record 2 and the sections.
void write_database(const std::filesystem::path& path, DatabaseHeader header,
                    const std::vector<DatabaseSection>& sections);

}  // namespace murvo_fixtures
