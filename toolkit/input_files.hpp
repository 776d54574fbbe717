#pragma once
// Input files, opened or read whole, with one wording for the faults of every tool.
#include <filesystem>
#include <fstream>
#include <string>

namespace toolkit {

// The file opened for reading in binary; a ToolError "FILE: cannot open the file" when it
// cannot be opened, "FILE: cannot read the file: Is a directory" for a directory (which opens
// as a file would, and reads as nothing).
std::ifstream open_input(const std::filesystem::path& path);

// The fault of an input that could not be opened, in open_input's wording: "FILE: cannot read
// the file: Is a directory" for a directory, else "FILE: cannot open the file".
std::string input_fault(const std::filesystem::path& path);

// The whole of a file; the faults of open_input, and "FILE: cannot read the file" when it
// cannot be read to its end.
std::string read_text(const std::filesystem::path& path);

}  // namespace toolkit
