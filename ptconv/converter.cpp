/*
 * Runs the dialogue that turns a file of survey points into a command file. run_converter asks for
 * the names, opens the files, loads the point table, renumbers repeated points into the report and
 * then hands a Session to menu, which calls one action per selection until another number quits.
 * The actions share the global point table and its list of used slots: path and remove mark slots,
 * wash writes the unmarked ones, and translate moves the points for all actions after it.
 */
#include "ptconv/converter.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "model/model_files.hpp"
#include "ptconv/answers.hpp"
#include "ptconv/command_lines.hpp"
#include "ptconv/point_table.hpp"

namespace ptconv {

namespace {

const char* const report_name = "PTREC";

struct Session {
    Answers& answers;
    std::ostream& screen;
    std::ostream& output;
};

// equivalent compares the files themselves, so two spellings of one path match. A file that does
// not exist gives an error or false, and so counts as different.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// Slots count from 1, which leaves 0 free as find_point's answer for an unknown number.
const PointSlot& slot(int i) { return points().slot[static_cast<std::size_t>(i)]; }

// A point TERRAIN would refuse, written in full on a card longer than it reads.
bool beyond_terrain(double north, double east) {
    // The same test is applied to the coordinates when the input file is read, so moved points
    // keep to the same bound.
    return !(model::takes_coordinate(north) && model::takes_coordinate(east));
}

// Starts with the keyword line at the first point found, so that a path whose first number is
// unknown does not continue whatever the file held before it.
void path(Session& s) {
    bool started = false;
    for (;;) {
        const std::string prompt = "Enter path point number\n";
        s.screen << prompt << std::flush;
        const long long number = s.answers.integer(prompt);
        if (number == 0) return;
        const int i = find_point(number);
        if (i == 0) {
            s.screen << "Point Not Found\n";
            continue;
        }
        s.output << point_line(started ? "*" : "PATH", slot(i).east, slot(i).north, slot(i).elevation)
                 << '\n';
        started = true;
        // Keeps the point out of a later wash; it can still be chosen again for a path or a
        // boundary.
        mark_used(i);
    }
}

// Writes the points that neither a path nor a removal has marked. It marks none itself, so a
// second wash writes them again.
void wash(Session& s) {
    bool started = false;
    for (int i = 1; i <= points().count; ++i) {
        if (is_used(i)) continue;
        s.output << point_line(started ? "*" : "POINTS", slot(i).east, slot(i).north, slot(i).elevation)
                 << '\n';
        started = true;
    }
}

// Removal only marks the slot as used. The point stays in the table, where path, boundary and
// translate still reach it.
void remove(Session& s) {
    for (;;) {
        const std::string prompt = "Enter point number to be removed\n";
        s.screen << prompt << std::flush;
        const long long number = s.answers.integer(prompt);
        if (number == 0) return;
        const int i = find_point(number);
        if (i == 0)
            s.screen << "Point Not Found\n";
        else
            mark_used(i);
    }
}

// The boundary starts at the first point found and is closed only when it was started, so an
// unknown first number never leaves a leg card outside a boundary.
void boundary(Session& s) {
    bool started = false;
    for (;;) {
        const std::string prompt = "Enter boundary point number\n";
        s.screen << prompt << std::flush;
        const long long number = s.answers.integer(prompt);
        if (number == 0) {
            if (started) s.output << "CLOSE\n";
            return;
        }
        const std::string bias_prompt = "Enter N & E bias values\n\n";
        s.screen << bias_prompt << std::flush;
        // The bias is read before the number is looked up, so an unknown point takes its two
        // answers as well and the following ones stay in step.
        const auto [north_offset, east_offset] = s.answers.two_singles(bias_prompt);
        const int i = find_point(number);
        if (i == 0) {
            s.screen << "Point Not Found\n";
            continue;
        }
        // The bias applies to this line only; the table keeps the point's own coordinates, and the
        // point is not marked as used.
        const double east = slot(i).east + static_cast<double>(east_offset);
        const double north = slot(i).north + static_cast<double>(north_offset);
        if (beyond_terrain(north, east)) {
            s.screen << "Bias refused: point " << slot(i).number << " would lie beyond 1E15\n";
            continue;
        }
        s.output << boundary_line(started ? "INVERSE" : "DEFINE_BOUNDARY", east, north) << '\n';
        started = true;
    }
}

// Adds one of two offsets to each point, chosen by point number and not by place in the table.
// With 50 as the last answer, point 50 moves by the first offset and point 51 by the second. Calls
// add up, and lines already written keep the old coordinates.
void translate(Session& s) {
    const std::string first_prompt = "Enter first N & E coordinate translations\n";
    s.screen << first_prompt << std::flush;
    const auto [north1, east1] = s.answers.two_reals(first_prompt);
    const std::string second_prompt = "Enter second N & E coordinate translations\n";
    s.screen << second_prompt << std::flush;
    const auto [north2, east2] = s.answers.two_reals(second_prompt);
    const std::string last_prompt = "Enter point number after which second translation applies\n";
    s.screen << last_prompt << std::flush;
    const long long after = s.answers.integer(last_prompt);
    PointTable& t = points();
    // A translation that would take a point beyond what TERRAIN takes is refused whole: its cards
    // could not be read there, and no point moves.
    for (int i = 1; i <= t.count; ++i) {
        const PointSlot& p = t.slot[static_cast<std::size_t>(i)];
        // Must choose as the moving loop below does, or the check would cover other sums than
        // those stored.
        const bool first = p.number <= after;
        if (beyond_terrain(p.north + (first ? north1 : north2), p.east + (first ? east1 : east2))) {
            s.screen << "Translation refused: point " << p.number << " would lie beyond 1E15\n";
            return;
        }
    }
    for (int i = 1; i <= t.count; ++i) {
        PointSlot& p = t.slot[static_cast<std::size_t>(i)];
        const bool first = p.number <= after;
        p.north += first ? north1 : north2;
        p.east += first ? east1 : east2;
    }
}

constexpr int status_after_errors = 1;
constexpr int status_abnormal = 2;

// Returns the status so that a caller can report and leave in one statement.
int fatal(std::ostream& errors, const char* text) {
    errors << "copy: " << text << '\n' << std::flush;
    return status_abnormal;
}

// Only a regular file is read: a device would be read as one endless line.
bool is_readable_file(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(name, error) && !error;
}

int menu(Session& s) {
    const std::string prompt =
        "Enter Selection\n1 = Path\n2 = Wash\n3 = Remove\n4 = Boundary\n5 = Quit\n6 = Translate\n\n";
    for (;;) {
        s.screen << prompt << std::flush;
        switch (s.answers.integer(prompt)) {
            case 1: path(s); break;
            case 2: wash(s); break;
            case 3: remove(s); break;
            case 4: boundary(s); break;
            case 6: translate(s); break;
            default:  // Quit; any other number quits as well
                // Written on quitting only: when the keyboard input ends inside an action,
                // EndOfInput passes through menu and this line is left out.
                s.output << "BUILD_MODEL";
                return 0;
        }
    }
}

}  // namespace

int run_converter(std::istream& keyboard, std::ostream& screen, std::ostream& errors) {
    // The table is global, so a second run in the same process would otherwise start with the
    // points of the first.
    reset_points();
    Answers answers(keyboard, screen);
    std::string input_name;
    std::string output_name;
    try {
        screen << "Enter input file name\n" << std::flush;
        input_name = answers.name();
        screen << "enter output file name\n" << std::flush;
        output_name = answers.name();
    } catch (const EndOfInput&) {
        return fatal(errors, "End of input");
    }

    // A report or output file that is the input file would be emptied before it is read.
    if (same_file(input_name, report_name)) return fatal(errors, "Cannot open input file");
    std::ofstream report(report_name, std::ios::binary | std::ios::trunc);
    if (!report) return fatal(errors, "Cannot open file PTREC");
    if (!is_readable_file(input_name)) return fatal(errors, "Cannot open input file");
    std::ifstream input(input_name, std::ios::binary);
    if (!input) return fatal(errors, "Cannot open input file");
    // Tested after the report was created, because same_file can match PTREC only once it exists,
    // and before the output is opened, because opening empties it.
    if (same_file(output_name, input_name) || same_file(output_name, report_name))
        return fatal(errors, "Cannot open output file");
    std::ofstream output(output_name, std::ios::binary | std::ios::trunc);
    if (!output) return fatal(errors, "Cannot open output file");

    if (read_points(input, screen) == LoadResult::table_full) {
        screen << "ALLOCATED ARRAY MEMORY EXCEEDED - REDUCE INPUT FILE SIZE\n" << std::flush;
        return status_abnormal;
    }
    screen << "Number of data points read into memory = " << points().count << "\n\n" << std::flush;
    // Comes before the menu, as find_point returns the first slot with a number and a repeated
    // point could not be reached until it has its own.
    renumber(report);
    // Closing writes out what is still buffered, so the test that follows also sees a failure of
    // that last write.
    report.close();
    if (!report) return fatal(errors, "Cannot write file PTREC");

    Session session{answers, screen, output};
    int status = 0;
    try {
        status = menu(session);
    } catch (const EndOfInput&) {
        status = fatal(errors, "End of input");
    }
    output.close();
    // A failed write outranks the status from the menu, even that of a normal quit.
    if (!output) return fatal(errors, "Cannot write output file");
    // Skipped point records show only after a normal quit; status 2 is kept as it is.
    if (status == 0 && points().not_read > 0) return status_after_errors;
    return status;
}

}  // namespace ptconv
