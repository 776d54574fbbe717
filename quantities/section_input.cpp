/*
 * Turns a plot database or a set of section files into stations in the form the area code takes.
 * is_database tells the two kinds of input apart, and both readers pass their records through
 * station_of, where take_line makes the offsets non-decreasing. Database records are shifted and
 * assembled first; section files are paired into records instead. Bad values in a section's lines
 * mark that station unusable, while input that cannot be used as a whole throws.
 */
#include "quantities/section_input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "alignment/alignment_run.hpp"
#include "plotdata/database_file.hpp"
#include "quantities/assembly_session.hpp"
#include "sectionfiles/section_files.hpp"
#include "suite/files.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "xs2db/database_file.hpp"

namespace quantities {

namespace {

constexpr const char* nothing_measured = "no quantities worked out";

std::string number_text(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Relies on offset and elevation being equally long, which take_line ensures by adding to both.
bool finite(const Line& line) {
    for (std::size_t i = 0; i < line.offset.size(); ++i) {
        if (!std::isfinite(line.offset[i]) || !std::isfinite(line.elevation[i])) return false;
    }
    return true;
}

// A line of a record. The assembly may place a slope's crossing with the ground up to 0.05
// inside the end it starts from; an offset that steps back is taken as a vertical step.
// Returns the largest step back.
double take_line(const float* x, const float* y, int count, Line& line) {
    // Measured from the last stored offset, which is the furthest reached: 10, 9.97, 9.96 is
    // stored as 10, 10, 10 and returns 0.04. A NaN fails the comparison and is stored as it is,
    // for finite() to find.
    double back = 0;
    for (int i = 0; i < count; ++i) {
        double offset = x[i];
        if (!line.offset.empty() && offset < line.offset.back()) {
            back = std::max(back, line.offset.back() - offset);
            offset = line.offset.back();
        }
        line.offset.push_back(offset);
        line.elevation.push_back(y[i]);
    }
    return back;
}

Station station_of(const plotdata::SectionRecord& r, const std::string& file, std::vector<std::string>& warnings) {
    Station s;
    s.station = r.station;
    s.has_existing = r.has_existing;
    s.has_finish = r.has_finish;
    const double back = std::max(
        take_line(r.existing_offset.data(), r.existing_elevation.data(), r.existing_count, s.existing),
        take_line(r.finish_offset.data(), r.finish_elevation.data(), r.finish_count, s.finish));
    if (!std::isfinite(s.station) || !finite(s.existing) || !finite(s.finish)) {
        // The station is kept with its reason instead of being dropped, and no step-back warning
        // is given for it.
        s.unusable = "values that are not numbers";
    } else if (back > 0.05) {
        warnings.push_back(file + ": station " + alignment::station_text(s.station) +
                           ": offsets step back by " + number_text(back) + ": taken as a vertical step");
    }
    return s;
}

}  // namespace

bool is_database(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(plotdata::DATABASE_RECORD_LENGTH, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts the buffer to the bytes read. Its zero filler would otherwise make a text shorter than
    // one record look like a database; a file that cannot be opened leaves it empty and gives
    // false.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find('\0') != std::string::npos;
}

Sections read_database(const std::string& path) {
    const std::string file = toolkit::read_text(path);
    const plotdata::DatabaseContents db =
        plotdata::decode_database({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, path);
    if (!db.error.empty()) throw toolkit::ToolError(db.error);
    if (db.sections.empty()) {
        // What the warnings say (a header naming records the file lacks) is why, often.
        for (const std::string& w : db.warnings) toolkit::warning("quantities", w);
        throw toolkit::ToolError(path + ": the database holds no section");
    }
    Sections out;
    out.warnings = db.warnings;
    // Declared outside the loop, so one session assembles all the records in file order.
    AssemblySession assembly;
    for (std::size_t i = 0; i < db.sections.size(); ++i) {
        const plotdata::SectionRecord& record = db.sections[i];
        plotdata::XSECT x;
        static_cast<plotdata::SectionRecord&>(x) = record;
        plotdata::apply_shifts(x, db.header.finish_shift, db.header.existing_offset_shift);
        // Copied after the shifts and before assemble() is handed x, so the station also keeps its
        // section as it stood before assembly.
        const plotdata::XSECT unassembled = x;
        for (const std::string& m : assembly.assemble(x)) out.warnings.push_back(path + ": " + m);
        Station s = station_of(x, path, out.warnings);
        const std::string record_name = "record " + std::to_string(plotdata::FIRST_SECTION_RECORD + i);
        // A section without a place on the line can be neither measured nor left out between two.
        if (!std::isfinite(s.station)) throw toolkit::ToolError(path + ": " + record_name + ": the station is not a number");
        // Written as a negated "greater than", so a repeated station is refused as well as a
        // smaller one: 200 after 200 throws.
        if (!out.stations.empty() && !(s.station > out.stations.back().station)) {
            throw toolkit::ToolError(path + ": " + record_name + ": station " + alignment::station_text(s.station) +
                                     " does not follow " +
                                     alignment::station_text(out.stations.back().station) +
                                     ": the sections must come in increasing station order");
        }
        s.unassembled = unassembled;
        out.stations.push_back(std::move(s));
    }
    return out;
}

Sections read_section_files(const std::vector<std::string>& paths) {
    sectionfiles::start_reader();
    std::vector<sectionfiles::SectionFile> files;
    std::vector<std::string> errors;
    for (const std::string& name : paths) {
        files.push_back(sectionfiles::read_section_file(name));
        // Errors are gathered over all the files before refusing, so one run reports them
        // together.
        errors.insert(errors.end(), files.back().errors.begin(), files.back().errors.end());
    }
    // Comes before the throw so that the reset also happens when errors were found.
    suite::reset_files();
    if (!errors.empty()) throw toolkit::Refusal(std::move(errors), nothing_measured);
    // Stations are paired exactly as xs2db pairs them into a database.
    const xs2db::Database db = xs2db::build_database(files, nullptr);
    if (!db.errors.empty()) throw toolkit::Refusal(db.errors, nothing_measured);
    Sections out;
    // With several files a warning cannot tell which one a paired record came from, so it names
    // them together.
    const std::string names = paths.size() == 1 ? paths.front() : "the section files";
    // No shifts or assembly here, so unassembled is not set, and a station that is not a finite
    // number is marked unusable instead of throwing as in read_database.
    for (const plotdata::SectionRecord& record : db.sections) out.stations.push_back(station_of(record, names, out.warnings));
    return out;
}

}  // namespace quantities
