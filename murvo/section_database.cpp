#include "murvo/section_database.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "suite/files.hpp"
#include "suite/messages.hpp"

namespace murvo {

namespace {

constexpr int DATABASE_UNIT = 2;
constexpr int HEADER_RECORD = plotdata::HEADER_RECORD;

XSECT current_section;
DBPOS current_position;

// Reads section record `record` into the current section; false when the record is not there.
bool read_section(int record, const char* routine) {
    std::vector<uint8_t> data(DATABASE_RECORD_LENGTH);
    if (!suite::read_direct(DATABASE_UNIT, record, data)) return false;
    XSECT& s = current_section;
    s = XSECT{};
    static_cast<plotdata::SectionRecord&>(s) = plotdata::decode_section(data);
    // The database comes from outside the suite: no count may reach past its table.
    const plotdata::LimitedCounts limited = plotdata::limit_counts(s);
    if (limited.points) suite::ERROR(270, routine, " ", s.station, 0);
    if (limited.ditches) suite::ERROR(271, routine, " ", s.station, 0);
    if (limited.rows) suite::ERROR(272, routine, " ", s.station, 0);
    return true;
}

}  // namespace

XSECT& section() { return current_section; }
DBPOS& database_position() { return current_position; }

void reset_section_database() {
    current_section = XSECT{};
    current_position = DBPOS{};
}

bool OPNXST(std::string_view name) {
    if (!suite::FLTHER(name).exists) return true;
    // No more of the file is read than the records a header can count (its record numbers are
    // 16-bit): the rest of a larger file could never be reached.
    constexpr std::size_t most_bytes = std::size_t{32767} * DATABASE_RECORD_LENGTH;
    if (suite::open_direct_input(DATABASE_UNIT, name, DATABASE_RECORD_LENGTH, most_bytes)) return true;
    if (BEGER()) {
        suite::FLCLOS(DATABASE_UNIT, name, false);
        return true;
    }
    return false;
}

bool BEGER() {
    std::vector<uint8_t> data(DATABASE_RECORD_LENGTH);
    if (!suite::read_direct(DATABASE_UNIT, HEADER_RECORD, data)) return true;
    const plotdata::DatabaseHeader header = plotdata::decode_header(data);
    DBPOS& p = current_position;
    p.database_first = header.first_station;
    p.database_last = header.last_station;
    p.finish_shift = header.finish_shift;
    p.existing_offset_shift = header.existing_offset_shift;
    p.last_record = header.last_record;
    // A header naming more records than the file holds would read past its end.
    const int records = suite::direct_record_count(DATABASE_UNIT);
    if (p.last_record > records) {
        p.last_record = static_cast<int16_t>(std::min(records, 32767));
        suite::ERROR(273, "BEGER", " ", 0.0f, p.last_record);
    }
    return false;
}

bool READX() {
    DBPOS& p = current_position;
    XSECT& s = current_section;
    p.read_failed = false;
    s.has_existing = false;
    s.has_finish = false;

    // A range of just the first or just the last section is allowed.
    bool bad_first = false, bad_last = false;
    if (p.first > p.database_last) bad_first = true;
    if (p.first < p.database_first - 0.9f) bad_first = true;
    if (p.last < p.database_first) bad_last = true;
    if (p.last > p.database_last + 0.9f) bad_last = true;
    if (bad_first) suite::ERROR(118, "READX", " ", p.first, 0);
    if (bad_last) suite::ERROR(119, "READX", " ", p.last, 0);
    if (bad_first || bad_last) {
        p.read_failed = true;
        return true;
    }

    int record = HEADER_RECORD + 2;
    for (;; ++record) {
        if (record > p.last_record || !read_section(record, "READX")) {
            suite::ERROR(118, "READX", " ", p.first, 0);
            p.read_failed = true;
            return true;
        }
        if (!(s.station + 1.0f < p.first)) break;
    }
    p.next_record = static_cast<int16_t>(record + 1);
    if (std::fabs(s.station - p.first) > 1.0f) {
        suite::ERROR(118, "READX", " ", p.first, 0);
        p.read_failed = true;
        return true;
    }
    MOVE();
    return false;
}

bool RDBEG() {
    if (READX()) return true;
    ASEMBL();
    return false;
}

bool NEXTX() {
    DBPOS& p = current_position;
    XSECT& s = current_section;
    if (std::fabs(s.station - p.last) <= 1.0f) return true;
    if (p.next_record > p.last_record || !read_section(p.next_record, "NEXTX")) {
        suite::ERROR(119, "NEXTX", " ", p.last, 0);
        p.read_failed = true;
        return true;
    }
    MOVE();
    ++p.next_record;
    return p.read_failed || s.station - 1.0f > p.last;
}

bool RDNXT() {
    if (NEXTX()) return true;
    ASEMBL();
    return false;
}

void MOVE() {
    const DBPOS& p = current_position;
    plotdata::apply_shifts(current_section, p.finish_shift, p.existing_offset_shift);
}

void ASEMBL() { plotdata::ASEMBL(current_section); }

}  // namespace murvo
