#pragma once
// A whole cross-section database, decoded from the bytes of its file: the header and every
// section record up to the header's last one, for the tools that take a database at once
// (xs2db's dump, quantities). A database comes from outside the program, so what does not fit
// is said.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plotdata/database_layout.hpp"

namespace plotdata {

struct DatabaseContents {
    DatabaseHeader header;
    std::vector<SectionRecord> sections;  // records 3 up to the last, counts limited to their tables
    std::vector<std::string> warnings;    // each naming the file
    std::string error;                    // the bytes hold no header record
};

// The bytes of the file `name`. A last part shorter than a record is left out, a header naming
// more records than there are is taken up to the last record there is, and counts beyond
// their tables are limited to them; each with a warning.
DatabaseContents decode_database(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace plotdata
