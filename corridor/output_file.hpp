#pragma once
// Whole files or nothing: the text goes to a temporary file beside the target, which is
// renamed onto it once completely written.
#include <string>

namespace corridor {

// Writes `text` to `path`; "-" is standard output. An InputError when it cannot be done, and
// then no file of that name is made or changed.
void write_whole_file(const std::string& path, const std::string& text);

}  // namespace corridor
