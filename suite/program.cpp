/*
 * Keeps the traits of the running program in one shared value and carries a program body through
 * to its exit status. run_program installs the traits and the console before the body starts, so
 * routines that consult program() see the right behaviour. A stop anywhere below is a thrown
 * ProgramStop, which unwinds to run_program; there the files are closed, the closing text is
 * printed and the status is chosen, in that order.
 */
#include "suite/program.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <system_error>

#include "suite/files.hpp"
#include "suite/messages.hpp"

namespace suite {

namespace {

ProgramTraits traits_for(Program id) {
    ProgramTraits t;
    t.id = id;
    t.installation_inputs = {"EVIRON", "ERRMSG.$CT"};
    // Each case overrides only what differs from the defaults in ProgramTraits. The two common
    // inputs are already in the list, so a case appends to it, or clears it when the program reads
    // none.
    switch (id) {
        case Program::terrain:
            t.name = "TERRAIN";
            t.scratch_names = {"SCRATCH", "SCRTC1", "SCRTC2", "SCRTC3", "SCRTC4",
                               "SCRTC5",  "TMPPTF", "CONLST", "PTHLST", "OPTSCR"};
            t.installation_inputs.insert(t.installation_inputs.end(), {"TERRAIN.CMD", "BOUNDARY.CMD"});
            break;
        case Program::tolm:
            t.name = "TOLM";
            t.scratch_names = {"SCRATCH.TMP"};
            t.installation_inputs.insert(t.installation_inputs.end(), {"TOLMP1.CMD", "TOLMP2.CMD", "BOUNDARY.CMD"});
            break;
        case Program::sorvin:
        case Program::velkaro:
            t.name = id == Program::sorvin ? "SORVIN" : "VELKARO";
            t.logical_name_width = 16;
            t.existing_file_wins = false;
            t.catalogue_optional = false;
            t.stop_severity = 4;
            t.severe_has_text = false;
            t.severe_line_on_screen = false;
            t.keyword_failure_has_text = id != Program::sorvin;
            // SORVIN reads its section lines as written and builds numbers in single precision.
            t.reader_upper_case = id != Program::sorvin;
            t.reader_single_precision = id == Program::sorvin;
            if (id == Program::sorvin) t.installation_inputs.push_back("SORVIN.CMD");
            break;
        case Program::murvo:
            t.name = "MURVO";
            t.catalogue_optional = false;
            t.severe_has_text = false;
            t.severe_line_on_screen = false;
            break;
        case Program::ptconv:
            t.name = "PTCONV";
            t.installation_inputs.clear();
            break;
    }
    return t;
}

ProgramTraits current = traits_for(Program::terrain);

}  // namespace

const ProgramTraits& program() { return current; }
// Overwrites the shared value in place: a reference obtained earlier from program() then shows the
// new traits.
void set_program(Program id) { current = traits_for(id); }

void STOP(std::string_view text, int status) { throw ProgramStop{std::string(text), status, false}; }

void stop_requested() { throw ProgramStop{"", 0, true}; }

// The text depends on the program but the status does not, so a stop without text still ends
// abnormally.
void stop_on_failure() { STOP(current.severe_has_text ? "ABNORMALLY" : "", exit_abnormal); }

int run_program(Program id, const std::function<void()>& body) {
    set_program(id);
    attach_console(5, 6);
    // The error count outlives a run, so it starts again from zero here.
    forget_errors_since(0);
    ProgramStop end;
    // A failure that is no ProgramStop (memory exhausted, a library's exception) ends the run
    // through the same path as a severe message.
    auto internal_failure = [&end](const std::string& what) {
        report_internal_failure(what);
        end = ProgramStop{current.severe_has_text ? "ABNORMALLY" : "", exit_abnormal, false};
    };
    try {
        body();
    } catch (const ProgramStop& stop) {
        end = stop;
    } catch (const std::bad_alloc&) {
        internal_failure("not enough memory");
    } catch (const std::exception& e) {
        internal_failure(e.what());
    } catch (...) {
        internal_failure("an unknown failure");
    }
    // Closing stands first in the condition so that it happens after every kind of end. A run that
    // already failed keeps its own text.
    if (!close_all_files() && end.status == 0) {
        // An output could not be put in place: the run did not end normally after all.
        end = ProgramStop{current.severe_has_text ? "ABNORMALLY" : "", exit_abnormal, false};
    }
    if (!end.text.empty()) std::cout << ' ' << end.text << '\n';
    std::cout.flush();
    // Any nonzero status becomes exit_abnormal. A requested stop is tested before the error count:
    // after three errors it still returns 0, while a body that simply returns gives 1.
    if (end.status != 0) return exit_abnormal;
    if (end.requested) return exit_normal;
    return errors_reported() > 0 ? exit_after_errors : exit_normal;
}

std::string installation_data_dir() {
    // An empty value counts as unset.
    if (const char* dir = std::getenv("EARTHWORK_DATA"); dir != nullptr && *dir != '\0') return dir;
    std::error_code ec;
    // The error code overload reports failure without throwing. A program at /opt/x/bin/tolm
    // yields /opt/x/share/earthwork; the fallback is relative to the working directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "share/earthwork";
    return (exe.parent_path().parent_path() / "share" / "earthwork").string();
}

}  // namespace suite
