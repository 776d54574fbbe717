#pragma once
// The section assembly as murvo runs it: a ditch or side slope that cannot be built is reported
// as a catalogue message, which the tool passes on as a warning.
#include <string>
#include <vector>

#include "plotdata/section_assembly.hpp"
#include "toolkit/suite_session.hpp"

namespace quantities {

// The suite set up for the assembly's messages (the catalogue of the installation) for the
// object's lifetime; a toolkit::ToolError when the catalogue cannot be had.
class AssemblySession {
public:
    AssemblySession();

    // Completes the section (ASEMBL) and returns its messages, one a line, without their
    // severity word.
    std::vector<std::string> assemble(plotdata::XSECT& section);

private:
    toolkit::SuiteSession suite_;
};

}  // namespace quantities
