#pragma once
// The suite's routines set up for a tool that calls them: the program whose behaviour they
// take, the console on the units every program has with what they write on the screen caught,
// and the installation data they read.
#include <functional>
#include <string>
#include <string_view>

#include "suite/program.hpp"

namespace toolkit {

// The units of the suite's console, catalogue and keyword files, as every program has them.
inline constexpr int keyboard_unit = 5;
inline constexpr int screen_unit = 6;
inline constexpr int catalogue_unit = 10;
inline constexpr int vocabulary_unit = 15;

struct SuiteSetting {
    suite::Program program = suite::Program::terrain;
    bool environment = false;  // EVIRON, on the vocabulary unit
    const char* keywords = "";  // a keyword file the command reader loads ("SORVIN.CMD"), or none
    bool catalogue = true;     // the message catalogue ERRMSG.$CT
};

// Starts the suite afresh in `setting`: its files, environment, messages and command reader
// reset, the console on units 5 and 6 with the screen written to `screen` (or handed line by
// line to `screen_lines` when given), then EVIRON, the keyword file and the catalogue opened
// as asked, in that order. Data that stops the program is a ToolError
// "DIR: the suite's installation data cannot be read (FILE)", every file closed.
void start_suite(const SuiteSetting& setting, std::string* screen,
                 std::function<void(std::string_view)> screen_lines = {});

// start_suite for the object's lifetime, with the screen kept by the object; every file is
// closed at its end and the console writes to standard output again.
class SuiteSession {
public:
    explicit SuiteSession(const SuiteSetting& setting, std::function<void(std::string_view)> screen_lines = {});
    ~SuiteSession();
    SuiteSession(const SuiteSession&) = delete;
    SuiteSession& operator=(const SuiteSession&) = delete;

    // What the screen got since the last call.
    std::string take_screen();

private:
    std::string screen_;
};

}  // namespace toolkit
