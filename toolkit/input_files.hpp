#pragma once
// Input files read whole.
#include <filesystem>
#include <string>

namespace toolkit {

// The whole of a file; a ToolError "FILE: cannot open the file" (or "cannot read") when it
// cannot be had.
std::string read_text(const std::filesystem::path& path);

}  // namespace toolkit
