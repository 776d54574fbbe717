#pragma once
// What the suite's command-line tools share: their messages on standard error, the version
// line, and output files that appear whole or not at all.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view suite_version = "1.0";

// Writes "<tool>: <message>" on standard error.
void error(std::string_view tool, std::string_view message);
void warning(std::string_view tool, std::string_view message);

// "<tool> (earthwork design suite) 1.0".
std::string version_line(std::string_view tool);

// Writes `path` whole: `write` fills a new file of a temporary name in the same directory,
// which then replaces `path` by a rename. When `write` fails (returns false) or the rename
// fails, the temporary file is removed and `path` is left as it was. Returns true on success;
// on failure `problem` says what went wrong (empty when `write` has reported it already).
bool write_whole(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& write,
                 std::string& problem);

// A number with the fewest digits that read back as the same single-precision value.
std::string shortest(float value);

}  // namespace cli
