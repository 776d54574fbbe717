/*
 * Brings the suite to a known state and ties its screen output to a session. Resets come first,
 * then the console, then the data files, so that text written while loading is already caught. The
 * state lies in the suite itself, not in the session object.
 */
#include "toolkit/suite_session.hpp"

#include "suite/command_reader.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "toolkit/command_line.hpp"

namespace toolkit {

void start_suite(const SuiteSetting& setting, std::string* screen,
                 std::function<void(std::string_view)> screen_lines) {
    suite::set_program(setting.program);
    suite::reset_files();
    suite::reset_environment();
    suite::reset_messages();
    suite::reset_command_reader();
    suite::attach_console(keyboard_unit, screen_unit);
    suite::redirect_console("", screen);
    if (screen_lines) suite::send_screen_lines(std::move(screen_lines));
    const auto open = [](const std::string& file, const std::function<void()>& step) {
        try {
            step();
        } catch (const suite::ProgramStop&) {
            // A constructor that throws gets no destructor call, so the files are closed here.
            suite::reset_files();
            throw ToolError(suite::installation_data_dir() + ": the suite's installation data cannot be read (" +
                            file + ")");
        }
    };
    if (setting.environment) open("EVIRON", [] { suite::EVLOAD(vocabulary_unit); });
    // The first character is read, so "no keyword file" is an empty string, never a null pointer.
    if (*setting.keywords) {
        open(setting.keywords, [&] { suite::CMNDIN(screen_unit, vocabulary_unit, setting.keywords); });
    }
    if (setting.catalogue) open("ERRMSG.$CT", [] { suite::OPNERR(catalogue_unit, "ERRMSG.$CT", 0, screen_unit); });
}

SuiteSession::SuiteSession(const SuiteSetting& setting, std::function<void(std::string_view)> screen_lines) {
    start_suite(setting, &screen_, std::move(screen_lines));
    // Text from the start itself is dropped; take_screen begins with what follows.
    screen_.clear();
}

SuiteSession::~SuiteSession() { suite::reset_files(); }

std::string SuiteSession::take_screen() {
    std::string text;
    text.swap(screen_);
    return text;
}

}  // namespace toolkit
