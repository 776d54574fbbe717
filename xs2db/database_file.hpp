#pragma once
// The cross-section database made from section files and a template, written whole, and any
// database printed as text.
#include <filesystem>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"
#include "sectionfiles/section_files.hpp"
#include "xs2db/template_file.hpp"

namespace xs2db {

using sectionfiles::Ground;
using sectionfiles::GroundSection;
using sectionfiles::read_section_file;
using sectionfiles::SectionFile;
using sectionfiles::start_reader;
using sectionfiles::station_text;

struct Database {
    plotdata::DatabaseHeader header;
    std::vector<plotdata::SectionRecord> sections;  // in increasing station order
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// One section record per station, with the existing and the finish line of that station from
// whichever file holds them, and the template data of the station's range (none without a
// template). The header names the first and last station and the last record.
Database build_database(const std::vector<SectionFile>& files, const Template* with_template);

// Writes header, a zero record 2 and the sections, whole; a toolkit::ToolError when it cannot.
void write_database(const std::filesystem::path& path, const Database& database);

struct DatabaseText {
    std::string text;
    std::vector<std::string> warnings;
    std::string error;  // the file could not be read at all
};
// The header, then each section with its points and template data.
DatabaseText dump_database(const std::filesystem::path& path);

}  // namespace xs2db
