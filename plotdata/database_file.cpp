/*
 * Cuts the bytes of a database into fixed-length records, decodes the header first and lets its
 * last record number bound the loop over the sections. Only input too short for a header sets the
 * error; other misfits add a warning and decoding goes on. Each section has its counts limited
 * before it is stored, so code that loops over them stays inside the tables.
 */
#include "plotdata/database_file.hpp"

namespace plotdata {

DatabaseContents decode_database(std::span<const uint8_t> bytes, const std::string& name) {
    DatabaseContents result;
    const std::size_t length = DATABASE_RECORD_LENGTH;
    if (bytes.size() < length) {
        result.error = name + ": holds no header record (" + std::to_string(bytes.size()) + " bytes)";
        return result;
    }
    if (bytes.size() % length != 0) {
        result.warnings.push_back(name + ": " + std::to_string(bytes.size()) +
                                  " bytes, not a whole number of 1856-byte records: the last part is left out");
    }
    const int records = static_cast<int>(bytes.size() / length);
    // Records count from 1, so record 3 starts at byte 2 * 1856 = 3712.
    auto record = [&](int n) { return bytes.subspan(static_cast<std::size_t>(n - 1) * length, length); };
    result.header = decode_header(record(HEADER_RECORD));
    int last = result.header.last_record;
    if (last > records) {
        result.warnings.push_back(name + ": the header names record " + std::to_string(last) +
                                  " as the last, but the file holds " + std::to_string(records) + " records");
        last = records;
    }
    // A last record below 3, negative included, gives no sections and no warning.
    for (int n = FIRST_SECTION_RECORD; n <= last; ++n) {
        SectionRecord s = decode_section(record(n));
        const LimitedCounts limited = limit_counts(s);
        if (limited.points || limited.ditches || limited.rows) {
            result.warnings.push_back(name + ": record " + std::to_string(n) +
                                      " has counts beyond their tables: limited to them");
        }
        result.sections.push_back(s);
    }
    return result;
}

}  // namespace plotdata
