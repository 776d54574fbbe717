#pragma once
// A cross-section database read whole from its file: the header and every section record up
// to the header's last one, for the tools that read a database at once (xs2db's dump,
// quantities). A database comes from outside the program, so what does not fit is said.
#include <filesystem>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"

namespace plotdata {

struct DatabaseContents {
    DatabaseHeader header;
    std::vector<SectionRecord> sections;  // records 3 up to the last, counts limited to their tables
    std::vector<std::string> warnings;    // each naming the file
    std::string error;                    // the file cannot be read at all
};

// Reads the file. A last part shorter than a record is left out, a header naming more records
// than the file holds is taken up to the last record there is, and counts beyond their tables
// are limited to them; each with a warning.
DatabaseContents read_database_file(const std::filesystem::path& path);

}  // namespace plotdata
