#include "quantities/assembly_session.hpp"

#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "toolkit/command_line.hpp"

namespace quantities {

namespace {

constexpr int KEYBOARD_UNIT = 5;
constexpr int SCREEN_UNIT = 6;
constexpr int CATALOGUE_UNIT = 10;

}  // namespace

AssemblySession::AssemblySession() {
    suite::reset_files();
    suite::reset_messages();
    suite::set_program(suite::Program::murvo);
    suite::attach_console(KEYBOARD_UNIT, SCREEN_UNIT);
    suite::redirect_console("", &screen_);
    try {
        suite::OPNERR(CATALOGUE_UNIT, "ERRMSG.$CT", 0, SCREEN_UNIT);
    } catch (const suite::ProgramStop&) {
        suite::reset_files();
        throw toolkit::ToolError("the suite's message catalogue ERRMSG.$CT cannot be read");
    }
    screen_.clear();
}

AssemblySession::~AssemblySession() { suite::reset_files(); }

std::vector<std::string> AssemblySession::assemble(plotdata::XSECT& section) {
    screen_.clear();
    plotdata::ASEMBL(section);
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < screen_.size()) {
        std::size_t end = screen_.find('\n', start);
        if (end == std::string::npos) end = screen_.size();
        std::string line = screen_.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 15, "**REPORTED BY**") == 0) continue;
        line.erase(0, first);
        for (const std::string word : {"**WARNING** ", "***ERROR*** ", "***SEVERE** ", "**INTERNAL* "}) {
            if (line.rfind(word, 0) == 0) line.erase(0, word.size());
        }
        out.push_back(line);
    }
    screen_.clear();
    return out;
}

}  // namespace quantities
