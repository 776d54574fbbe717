#pragma once
// What the suite's command-line tools share: their messages on standard error, the version
// line, and output files that appear whole or not at all.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr std::string_view suite_version = "1.0";

// Writes "<tool>: <message>" on standard error.
void error(std::string_view tool, std::string_view message);
void warning(std::string_view tool, std::string_view message);

// Answers --help and --version given alone: prints the usage or the version line and gives the
// exit status 0; nothing for any other arguments.
std::optional<int> help_or_version(std::string_view tool, const std::vector<std::string>& args,
                                   std::string_view usage);

// Reports each error, then that nothing was written ("no database written"); returns the exit
// status for it, 1.
int refuse(std::string_view tool, const std::vector<std::string>& errors, std::string_view not_written);

// What a --dump gives: on an error the error alone (status 1); otherwise the warnings on
// standard error and the text on standard output (status 0).
int show(std::string_view tool, const std::string& error_text, const std::vector<std::string>& warnings,
         std::string_view text);

// A wrong command line: the message and a pointer to --help on standard error; returns the
// exit status for it, 2.
int usage_error(std::string_view tool, std::string_view message);

// "<tool> (earthwork design suite) 1.0".
std::string version_line(std::string_view tool);

// Writes `path` whole: `write` fills a new file of a temporary name in the same directory,
// which then replaces `path` by a rename. When `write` fails (returns false) or the rename
// fails, the temporary file is removed and `path` is left as it was. Returns true on success;
// on failure `problem` says what went wrong (empty when `write` has reported it already).
bool write_whole(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& write,
                 std::string& problem);

// The whole of a file; false when it cannot be read.
bool read_text(const std::filesystem::path& path, std::string& text);

// A message of the suite's file layer or reader without its "***ERROR*** " mark.
std::string without_error_mark(std::string text);

// A number with the fewest digits that read back as the same single-precision value.
std::string shortest(float value);

}  // namespace cli
