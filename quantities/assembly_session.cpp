/*
 * Runs the section assembly under a suite session and turns what it writes to the screen into a
 * list of plain message texts. The session is opened with the object and lasts as long as it does,
 * so one object can serve section after section.
 */
#include "quantities/assembly_session.hpp"

namespace quantities {

AssemblySession::AssemblySession()
    : suite_({.program = suite::Program::murvo, .environment = false, .keywords = "", .catalogue = true}) {}

std::vector<std::string> AssemblySession::assemble(plotdata::XSECT& section) {
    // Takes and drops whatever the screen already holds, so that the text taken after ASEMBL
    // belongs to this section alone.
    suite_.take_screen();
    plotdata::ASEMBL(section);
    const std::string screen = suite_.take_screen();
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < screen.size()) {
        std::size_t end = screen.find('\n', start);
        // A last line without a newline ends at the end of the text.
        if (end == std::string::npos) end = screen.size();
        std::string line = screen.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 15, "**REPORTED BY**") == 0) continue;
        line.erase(0, first);
        // With the leading blanks gone, the severity word can only stand at position 0, so "
        // **WARNING** TEXT" comes out as "TEXT".
        for (const std::string word : {"**WARNING** ", "***ERROR*** ", "***SEVERE** ", "**INTERNAL* "}) {
            if (line.rfind(word, 0) == 0) line.erase(0, word.size());
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace quantities
