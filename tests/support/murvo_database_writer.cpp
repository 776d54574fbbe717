/*
 * Turns sections given as vectors into a database file in memory, then writes it in one go. The
 * encoded header comes first, then one zero record, then each section, passed through to_record
 * and the shared encoder in the order given.
 */
#include "support/murvo_database_writer.hpp"

#include <algorithm>

#include "support/test_support.hpp"

namespace murvo_fixtures {

plotdata::SectionRecord to_record(const DatabaseSection& s) {
    plotdata::SectionRecord r;
    r.station = s.station;
    auto copy = [](const std::vector<float>& from, auto& to) {
        // A list longer than the record's array is cut to fit; a shorter one leaves the remaining
        // entries as the new record had them.
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    };
    copy(s.existing_offset, r.existing_offset);
    copy(s.existing_elevation, r.existing_elevation);
    copy(s.finish_offset, r.finish_offset);
    copy(s.finish_elevation, r.finish_elevation);
    // A count given by the test is stored unchecked, even when it disagrees with the list.
    // Otherwise the offset list alone sets it, so the elevation list needs the same length.
    r.existing_count = s.existing_count.value_or(static_cast<int16_t>(s.existing_offset.size()));
    r.finish_count = s.finish_count.value_or(static_cast<int16_t>(s.finish_offset.size()));
    r.left_fill = s.left_fill;
    r.left_cut = s.left_cut;
    r.right_fill = s.right_fill;
    r.right_cut = s.right_cut;
    r.left_ditch = s.left_ditch;
    r.right_ditch = s.right_ditch;
    r.left_fill_tie = s.left_fill_tie;
    r.left_cut_tie = s.left_cut_tie;
    r.right_fill_tie = s.right_fill_tie;
    r.right_cut_tie = s.right_cut_tie;
    r.finish_shift = s.finish_shift;
    r.has_existing = s.has_existing;
    r.has_finish = s.has_finish;
    return r;
}

void write_database(const std::filesystem::path& path, DatabaseHeader header,
                    const std::vector<DatabaseSection>& sections) {
    // Zero asks for the number to be worked out: five sections give 7, since sections start at
    // record 3.
    if (header.last_record == 0) {
        header.last_record = static_cast<int16_t>(plotdata::FIRST_SECTION_RECORD - 1 + sections.size());
    }
    std::vector<uint8_t> bytes = plotdata::encode_header(header);
    // Without this blank record 2 every section would sit one record too early.
    bytes.resize(bytes.size() + plotdata::DATABASE_RECORD_LENGTH, 0);
    for (const DatabaseSection& s : sections) {
        const std::vector<uint8_t> record = plotdata::encode_section(to_record(s));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    testing_support::write_bytes(path, bytes);
}

}  // namespace murvo_fixtures
