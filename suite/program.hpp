#pragma once
// Program identity, per-program behaviour differences and run termination.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

enum class Program { terrain, tolm, sorvin, velkaro, murvo, ptconv };

// The places where the suite's routines behave differently from one program to another.
struct ProgramTraits {
    Program id = Program::terrain;
    const char* name = "TERRAIN";
    int logical_name_width = 40;       // LOGTRN: characters of a logical name
    int logical_value_width = 40;      // and of its value (longer values stop the start-up)
    bool existing_file_wins = true;    // LOGTRN tests for an existing file before logical names
    bool catalogue_optional = true;    // a missing catalogue degrades messages instead of stopping
    int stop_severity = 3;             // ERROR stops the run at this severity or above
    bool severe_has_text = true;       // a stopping message ends with "ABNORMALLY"
    bool severe_line_on_screen = true; // the termination line of ERROR also goes to the screen
    bool keyword_failure_has_text = true;  // CMNDIN's stop carries "ABNORMALLY"
    bool reader_upper_case = true;         // DRDCRD works on an upper-cased copy of the card
    bool reader_single_precision = false;  // DCRKNM builds numbers in 32-bit reals
    // Logical names of the program's scratch files: the file layer keeps them in memory and
    // removes the file it made for each (see files.hpp).
    std::vector<std::string> scratch_names;
    // Installation files the program reads (EVIRON, the catalogue, keyword files): no output
    // may be one of them.
    std::vector<std::string> installation_inputs;
};

const ProgramTraits& program();
void set_program(Program id);

// Thrown to end the run; caught by run_program, which flushes and closes every file,
// writes the termination text (if any) on a line of its own and returns the exit status.
struct ProgramStop {
    std::string text;        // empty: no termination text
    int status = 0;          // 0: a normal end; anything else: an abnormal end
    bool requested = false;  // a stop the user asked for
};

// Exit statuses of every program.
inline constexpr int exit_normal = 0;         // a normal end with no error reported, or a stop the user asked for
inline constexpr int exit_after_errors = 1;   // a normal end after errors were reported
inline constexpr int exit_abnormal = 2;       // an abnormal end

[[noreturn]] void STOP(std::string_view text, int status);
[[noreturn]] inline void stop_normally() { STOP("NORMALLY", 0); }
[[noreturn]] inline void stop_abnormally() { STOP("ABNORMALLY", exit_abnormal); }
// A stop the user asked for (an abort answer, a STOP card): no termination text.
[[noreturn]] void stop_requested();
// The abnormal end of this program: "ABNORMALLY" where its severe messages carry that text.
[[noreturn]] void stop_on_failure();

// Runs a program's body: sets the program traits and the console units (keyboard 5, screen 6),
// and turns a ProgramStop (or a body that returns) into the exit status. Any other exception
// ends the run abnormally with a message; every file is closed and scratch files removed.
int run_program(Program id, const std::function<void()>& body);

// Directory of the installation data (EVIRON, ERRMSG.$CT, keyword files): the
// share/earthwork directory beside the program's bin/ directory, or EARTHWORK_DATA when set
// by the tests.
std::string installation_data_dir();

}  // namespace suite
