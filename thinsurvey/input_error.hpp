#pragma once
// The one kind of failure the tool reports: a message that names the file (and the line,
// where there is one) and says what is wrong. The run ends with it and writes no output.
#include <string>

#include "toolkit/command_line.hpp"

namespace thinsurvey {

// A fault of the input or the output, reported as the suite's tools report theirs.
struct InputError : toolkit::ToolError {
    using toolkit::ToolError::ToolError;
};

// Data that make no surface (fewer than three points, or all on one line): a tile of such
// data is left out rather than ending the run.
struct NoSurface : InputError {
    using InputError::InputError;
};

inline InputError file_error(const std::string& file, const std::string& what) {
    return InputError(file + ": " + what);
}

inline InputError line_error(const std::string& file, long line, const std::string& what) {
    return InputError(file + ":" + std::to_string(line) + ": " + what);
}

}  // namespace thinsurvey
