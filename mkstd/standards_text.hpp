#pragma once
// The drawing standards as readable text, one field a line ("SHEET.frame_left = 2.3"), and the
// FORMAT file read and written whole.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "plotdata/standards_layout.hpp"

namespace mkstd {

// Every field, group by group, in file order: what --dump prints. Reals are written with the
// fewest digits that read back as the same value.
std::string standards_text(const plotdata::Standards& standards);

// Sets the fields a text names; returns the errors, each naming the file, the line and the
// field. On errors `standards` may be partly changed.
std::vector<std::string> apply_text(std::string_view text, std::string_view file_name,
                                    plotdata::Standards& standards);

// The commented defaults (data/standards.txt, compiled in) and the standards they give.
std::string_view default_text();
plotdata::Standards default_standards();

struct FormatFile {
    plotdata::Standards standards;
    std::vector<std::string> warnings;  // the file is readable but murvo would refuse it
    std::string error;                  // not readable at all; empty when it was read
};
// Reads a FORMAT file for printing: a wrong version, a short standards record (its missing
// bytes read as zeros) and values murvo refuses are warnings.
FormatFile read_format_file(const std::filesystem::path& path);

// Writes the FORMAT file whole (version 257); a toolkit::ToolError when it could not.
void write_format_file(const std::filesystem::path& path, const plotdata::Standards& standards);

}  // namespace mkstd
