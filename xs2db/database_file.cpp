/*
 * Merges cross-section files into one record per station, adds template data by station range and
 * encodes the result as a database; in the other direction it decodes a database into readable
 * text. build_database collects the grounds in a map keyed by station, which both joins the files
 * and sorts the sections. It returns early on errors, before the header and sections are filled,
 * so its result may go to write_database only when the error list is empty.
 */
#include "xs2db/database_file.hpp"

#include <algorithm>
#include <map>
#include <sstream>

#include "plotdata/database_file.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/output_files.hpp"
#include "toolkit/settings_text.hpp"

namespace xs2db {

namespace {

using plotdata::DATABASE_RECORD_LENGTH;
using plotdata::SectionRecord;

// Limit on the single-ground stations named in the warnings: with 13 of them, ten are named and a
// last line counts 3 more.
constexpr int max_named = 10;

// A station being put together, and the files its two grounds came from.
struct Station {
    SectionRecord record;
    // An empty file name means that this ground has not been given yet; build_database relies on
    // that to detect a repeat.
    std::string existing_file;
    std::string finish_file;
};

// The copy does not grow its destination, so a section must have no more points than the record's
// arrays hold, and as many elevations as offsets for the count to fit both.
void put_ground(const GroundSection& g, SectionRecord& r) {
    const bool finish = g.ground == Ground::finish;
    auto& offsets = finish ? r.finish_offset : r.existing_offset;
    auto& elevations = finish ? r.finish_elevation : r.existing_elevation;
    std::copy(g.offsets.begin(), g.offsets.end(), offsets.begin());
    std::copy(g.elevations.begin(), g.elevations.end(), elevations.begin());
    (finish ? r.finish_count : r.existing_count) = static_cast<int16_t>(g.offsets.size());
    (finish ? r.has_finish : r.has_existing) = true;
}

// An absent ground prints as "existing = no", which keeps it apart from one that is present
// without points, "existing = 0 points".
std::string points_text(const char* name, bool present, int count, const float* x, const float* y) {
    if (!present) return std::string(name) + " = no\n";
    std::string text = std::string(name) + " = " + std::to_string(count) + (count == 1 ? " point\n" : " points\n");
    for (int i = 0; i < count; ++i) text += "  " + toolkit::shortest(x[i]) + " " + toolkit::shortest(y[i]) + "\n";
    return text;
}

}  // namespace

Database build_database(const std::vector<SectionFile>& files, const Template* with_template) {
    Database db;
    // The map's order later gives the sections in increasing station order. Its float key joins
    // only stations that are exactly equal, so 100 and 100.01 become two sections.
    std::map<float, Station> stations;
    for (const SectionFile& file : files) {
        for (const GroundSection& g : file.sections) {
            Station& s = stations[g.station];
            s.record.station = g.station;
            // A reference to the station's own file name, so the assignment further down marks
            // this ground as taken.
            std::string& from = g.ground == Ground::finish ? s.finish_file : s.existing_file;
            if (!from.empty()) {
                db.errors.push_back(file.name + ": station " + station_text(g.station) + ": the " +
                                    (g.ground == Ground::finish ? "finish" : "existing") +
                                    " ground is given again (first in " + from + ")");
                // The ground given first stays in the record; going on with the loop lets one run
                // list every repeat.
                continue;
            }
            from = file.name;
            put_ground(g, s.record);
        }
    }
    if (stations.empty()) {
        std::string names;
        for (const SectionFile& file : files) names += (names.empty() ? "" : ", ") + file.name;
        db.errors.push_back(names + (files.size() == 1 ? ": holds no section" : ": none of them holds a section"));
    }
    if (stations.size() > static_cast<std::size_t>(plotdata::MAX_SECTIONS)) {
        // Counting from zero, the entry at index MAX_SECTIONS is the first past the limit, in
        // station order and not in the order of input.
        db.errors.push_back(std::to_string(stations.size()) + " sections, more than a database holds (" +
                            std::to_string(plotdata::MAX_SECTIONS) + "); the first too many is at station " +
                            station_text(std::next(stations.begin(), plotdata::MAX_SECTIONS)->first));
    }
    // Beyond this point there is at least one station, which front() and back() below depend on.
    if (!db.errors.empty()) return db;

    int outside = 0;
    int one_ground = 0;
    for (auto& [station, s] : stations) {
        // Each map entry received a ground when it was made, so lacking one means that exactly one
        // is present and its file name is set.
        if (!s.record.has_existing || !s.record.has_finish) {
            // The first few by name, the rest counted.
            if (++one_ground <= max_named) {
                const bool finish = s.record.has_finish;
                db.warnings.push_back((finish ? s.finish_file : s.existing_file) + ": station " + station_text(station) +
                                      (finish ? " has finish ground only" : " has existing ground only"));
            }
        }
        if (with_template) {
            if (const StationRange* r = range_of(*with_template, station)) {
                apply_range(*r, s.record);
            } else {
                // The section keeps the template fields of a fresh record; it is only counted
                // here, so that one warning covers all such sections.
                ++outside;
            }
        }
        db.sections.push_back(s.record);
    }
    if (one_ground > max_named) {
        db.warnings.push_back("and " + std::to_string(one_ground - max_named) + " more stations with only one ground");
    }
    if (outside > 0) {
        db.warnings.push_back(std::to_string(outside) + " of " + std::to_string(db.sections.size()) +
                              " sections lie in no station range of the template: no ditches or slopes there");
    }
    db.header.first_station = db.sections.front().station;
    db.header.last_station = db.sections.back().station;
    // Sections take consecutive records, so the last is the first plus the count less one:
    // starting at record 3, four sections end at record 6.
    db.header.last_record = static_cast<int16_t>(plotdata::FIRST_SECTION_RECORD - 1 + db.sections.size());
    if (with_template) {
        db.header.finish_shift = with_template->finish_shift;
        db.header.existing_offset_shift = with_template->existing_offset_shift;
    }
    return db;
}

// All records are encoded in memory before the output is touched, so a failure while encoding
// leaves no half-written file.
void write_database(const std::filesystem::path& path, const Database& db) {
    std::string bytes;
    auto put = [&](const std::vector<uint8_t>& record) { bytes.append(record.begin(), record.end()); };
    put(plotdata::encode_header(db.header));
    // Holds the place of record 2; without it every section would sit one record too early.
    put(std::vector<uint8_t>(DATABASE_RECORD_LENGTH, 0));  // record 2 is not read
    for (const SectionRecord& s : db.sections) put(plotdata::encode_section(s));
    toolkit::OutputFiles out;
    out.add(path, bytes);
    out.commit();
}

DatabaseText dump_database(const std::filesystem::path& path) {
    DatabaseText result;
    std::string file;
    try {
        // A read failure becomes result.error, so the caller handles it in the same way as a
        // decoding error.
        file = toolkit::read_text(path);
    } catch (const toolkit::ToolError& e) {
        result.error = e.what();
        return result;
    }
    const plotdata::DatabaseContents db = plotdata::decode_database(
        {reinterpret_cast<const uint8_t*>(file.data()), file.size()}, path.string());
    // Taken over before the error test, so the result carries the warnings even when decoding
    // failed.
    result.warnings = db.warnings;
    if (!db.error.empty()) {
        result.error = db.error;
        return result;
    }
    const plotdata::DatabaseHeader& h = db.header;
    const std::size_t count = db.sections.size();
    std::ostringstream out;
    out << "# cross-section database: " << count << (count == 1 ? " section" : " sections") << "\n"
        << "first_station = " << toolkit::shortest(h.first_station) << "\n"
        << "last_station = " << toolkit::shortest(h.last_station) << "\n"
        << "finish_shift = " << toolkit::shortest(h.finish_shift) << "\n"
        << "existing_offset_shift = " << toolkit::shortest(h.existing_offset_shift) << "\n"
        << "last_record = " << h.last_record << "\n";
    for (std::size_t i = 0; i < count; ++i) {
        const SectionRecord& s = db.sections[i];
        // Numbered as in the file, so the heading of the last section can be compared with
        // last_record above.
        out << "\n[record " << plotdata::FIRST_SECTION_RECORD + i << "]\n"
            << "station = " << toolkit::shortest(s.station) << "\n"
            << points_text("existing", s.has_existing, s.existing_count, s.existing_offset.data(),
                           s.existing_elevation.data())
            << points_text("finish", s.has_finish, s.finish_count, s.finish_offset.data(), s.finish_elevation.data());
        for (const std::string& line : template_lines(s)) out << line << "\n";
    }
    result.text = out.str();
    return result;
}

}  // namespace xs2db
