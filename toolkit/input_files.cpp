/*
 * Opens inputs and reads them whole; read_text goes through open_input, which throws with the
 * wording input_fault picks.
 */
#include "toolkit/input_files.hpp"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "toolkit/command_line.hpp"
#include "toolkit/messages.hpp"

namespace toolkit {

std::string input_fault(const std::filesystem::path& path) {
    std::error_code ec;
    // A failed lookup gives false, so a missing path falls through to cannot_open.
    if (std::filesystem::is_directory(path, ec)) return cannot_read(path, std::strerror(EISDIR));
    return cannot_open(path);
}

std::ifstream open_input(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) throw ToolError(input_fault(path));
    return in;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in = open_input(path);
    std::ostringstream all;
    // An empty file comes back as an empty string.
    all << in.rdbuf();
    if (in.bad()) throw ToolError(cannot_read(path));
    return all.str();
}

}  // namespace toolkit
