#pragma once
// The command line of a tool: options (--name VALUE, -x VALUE, --flag) and positional
// arguments; --help and --version are answered by run_tool. Errors are UsageError.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

// A fault of the tool's use (unknown option, missing value): exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fault of the input or the output: exit status 1. The text names the file.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Faults found all together (every bad line of a text), reported one a line and then what was
// therefore not written ("no database written"): exit status 1.
struct Refusal : ToolError {
    Refusal(std::vector<std::string> faults, const std::string& not_written)
        : ToolError(not_written), faults(std::move(faults)) {}
    std::vector<std::string> faults;
};

struct OptionSpec {
    std::string name;        // long name without the dashes: "to"
    char short_name = 0;     // 'o' for -o, 0 for none
    int values = 1;          // the values it takes: 0 for a flag, 2 for "--surfaces A B"
};

class CommandLine {
public:
    CommandLine(const std::vector<std::string>& arguments, const std::vector<OptionSpec>& options);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    // The option's value, or `fallback` when it was not given.
    std::string value(const std::string& name, const std::string& fallback = "") const;
    // All the values of an option that takes several, none when it was not given.
    const std::vector<std::string>& values(const std::string& name) const;
    // Number options, or `fallback` when not given. A value that is not a finite number, or lies
    // outside the range, is a UsageError worded alike for every option and every fault:
    // "--NAME needs a number, not 'X'" (number), "... a number greater than 0 ..." (positive),
    // "... a number from LOW to HIGH ..." or "... of at least LOW ..." when HIGH is infinite
    // (within), "... a whole number from LOW to HIGH ..." (count).
    double number(const std::string& name, double fallback) const;
    double positive(const std::string& name, double fallback) const;
    double within(const std::string& name, double low, double high, double fallback) const;
    long long count(const std::string& name, long long low, long long high, long long fallback) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::map<std::string, std::vector<std::string>> values_;
    std::vector<std::string> positional_;
};

struct ToolInfo {
    const char* name;      // "plotconv"
    const char* summary;   // the usage line (or lines), after "Usage: "
    std::string help;      // what the tool does, then its options: "  -o NAME    what it is"
    std::string notes;     // paragraphs after the options, or none
    std::string statuses;  // exit statuses besides 0, 1 and 2: "3 the model breaks a rule"
};

// --help, alike for every tool: the usage, the tool's help, the --help and --version lines
// aligned with the tool's options, its notes, and the exit statuses (0 done, 1 a fault in an
// input or an output, 2 wrong use, then the tool's own).
std::string help_text(const ToolInfo& info);

// Runs a tool's body: --help and --version (anywhere before "--") are answered on standard
// output; a UsageError is reported on standard error with a pointer to --help (status 2), a
// Refusal as its faults and then what was not written, a ToolError or any other exception as
// "<tool>: <message>" (status 1). Standard output that cannot be written is a fault (status 1).
// Otherwise the status is the body's: what it returns, or 0 for a body that returns nothing.
using ToolBody = std::function<int(const std::vector<std::string>&)>;
int run_tool(const ToolInfo& info, int argc, char** argv, const ToolBody& body);
inline int run_tool(const ToolInfo& info, int argc, char** argv, void (*body)(const std::vector<std::string>&)) {
    return run_tool(info, argc, argv, ToolBody([body](const std::vector<std::string>& a) {
                        body(a);
                        return 0;
                    }));
}

inline constexpr const char* SUITE_VERSION = "1.0";

}  // namespace toolkit
