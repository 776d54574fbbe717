/*
 * Runs a TOLM input file through the two reading phases and collects the elements and stations
 * they produce in an AlignmentRun. Everything works on shared TOLM and model state, so a
 * TolmSession first resets it, and the request's origin, interval and stations are then written
 * into it. Results come back through a station sink installed around the phases, while screen
 * lines pass through the session's callback, which shows them and remembers errors. Phase two runs
 * only when phase one reported no error.
 */
#include "alignment/alignment_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "tolm/alignment.hpp"
#include "tolm/tolm_state.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"

namespace alignment {

namespace {

// Not owned: the vector must outlive its use here, and null sends messages to standard error.
std::vector<std::string>* message_lines = nullptr;

// Stations of the request that coincide with a regular station (within this) add nothing.
constexpr double same_station = 0.01;

// Only the start of the line counts, so these words further along in a message do not make it an
// error.
bool is_error_line(std::string_view line) {
    for (const char* word : {" ***ERROR*** ", " ***SEVERE** ", " **INTERNAL* "}) {
        if (line.rfind(word, 0) == 0) return true;
    }
    return false;
}

void show(const std::string& line) {
    if (message_lines) message_lines->push_back(line);
    else std::cerr << line << '\n';
}

// The request's stations on the design's range, sorted, without those on a regular station,
// added to the SELECT list.
void add_stations(const AlignmentRequest& request) {
    tolm::ALNREC& a = tolm::alignment();
    std::vector<float> stations(a.selected.begin(), a.selected.begin() + a.nselected);
    for (double s : request.extra_stations) {
        if (s < a.base) continue;
        const double k = (s - a.base) / a.interval;
        // The distance to the nearest multiple of the interval, in station units: with base 0 and
        // interval 20, station 40.005 gives k = 2.00025, which is 0.005 away, so it is dropped.
        if (std::fabs(k - std::round(k)) * a.interval < same_station) continue;
        stations.push_back(static_cast<float>(s));
    }
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    // Checked after duplicates are gone and before anything is copied back, so a refused request
    // leaves the SELECT list as it was.
    if (stations.size() > a.selected.size()) {
        throw toolkit::ToolError(request.path + ": more than " + std::to_string(a.selected.size()) +
                         " stations besides the regular ones (SELECT, element ends, vertical curves); "
                         "use a shorter interval or fewer curves");
    }
    std::copy(stations.begin(), stations.end(), a.selected.begin());
    a.nselected = static_cast<int16_t>(stations.size());
}

}  // namespace

void set_message_sink(std::vector<std::string>* lines) { message_lines = lines; }

TolmSession::TolmSession(std::string subject, bool quiet, std::function<int()> line)
    : suite_({.program = suite::Program::tolm, .environment = true, .keywords = "", .catalogue = true},
             [this, subject, quiet, line](std::string_view text) {
                 if (text.find_first_not_of(' ') == std::string_view::npos) return;
                 if (text.rfind(" **REPORTED BY**", 0) == 0) return;
                 // Noted before the quiet test, so a quiet run still fails on errors it does not
                 // show.
                 if (is_error_line(text)) failed_ = true;
                 if (quiet) return;
                 const int at = line ? line() : 0;
                 // Trims trailing blanks. The blank-line test above guarantees that a non-blank
                 // character is found.
                 text.remove_suffix(text.size() - 1 - text.find_last_not_of(' '));
                 show(subject + (at > 0 ? ":" + std::to_string(at) : std::string()) + ":" + std::string(text));
             }) {
    tolm::reset_tolm_state();
    model::reset_model_state();
    model::reset_boundary();
}

AlignmentRun run_alignment(const AlignmentRequest& request) {
    const std::string text = toolkit::read_text(request.path);
    AlignmentRun run;
    run.origin_x = request.origin_x;
    run.origin_y = request.origin_y;
    const tolm::TLUNIT& u = tolm::units();
    TolmSession session(request.path, request.quiet, [&u] { return suite::lines_read(u.keyboard); });
    // Set after the session is built, because its constructor resets the model state.
    model::model_header().X0 = request.origin_x;
    model::model_header().Y0 = request.origin_y;
    // The file is read through the keyboard channel, so that its name needs no translation.
    suite::redirect_console(text, nullptr);

    tolm::StationSink sink;
    // The sink's callbacks hold references to the local run, so the sink must be removed on every
    // way out of the phases.
    sink.element = [&](const tolm::Element& e) { run.elements.push_back(e); };
    sink.station = [&](const tolm::Element& e, float s) { run.rows.push_back(Row{s, tolm::station_frame(e, s), e}); };
    tolm::set_station_sink(&sink);

    bool stopped = false;
    try {
        suite::PRSNIT(u.keyboard, 0, false, u.screen, 1, 2, 3);
        tolm::read_phase_one();
        tolm::ALNREC& a = tolm::alignment();
        run.reference_x = a.x;
        run.reference_y = a.y;
        run.first = a.base;
        if (!session.failed()) {
            // Replaced before add_stations, which measures the extra stations against the interval
            // in force.
            if (request.interval) a.interval = *request.interval;
            add_stations(request);
            tolm::read_phase_two();
        }
    } catch (const suite::ProgramStop&) {
        stopped = true;
    } catch (...) {
        tolm::set_station_sink(nullptr);
        throw;
    }
    tolm::set_station_sink(nullptr);
    const bool failed = session.failed();
    // A stop is reported ahead of errors when both occurred.
    if (stopped) throw toolkit::ToolError(request.path + ": the file stops the run before the alignment ends");
    if (failed) throw toolkit::ToolError(request.path + ": errors in the alignment, see the messages above");
    if (run.elements.empty()) throw toolkit::ToolError(request.path + ": the alignment has no element");

    const tolm::ALNREC& a = tolm::alignment();
    run.last = run.elements.back().station1;
    // LAST STATION can only shorten the range: with an alignment ending at 1500, 1200 gives 1200
    // but 2000 leaves 1500.
    if (a.last_given && a.last < run.last) run.last = a.last;
    if (run.first > run.last) {
        throw toolkit::ToolError(request.path + ": no station to work on: the first station " +
                         station_text(run.first) + " lies beyond " + station_text(run.last));
    }
    return run;
}

}  // namespace alignment
