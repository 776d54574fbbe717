/*
 * Turns a tool's arguments into options and positional arguments, and gives every tool the same
 * help text, error reports and exit statuses. run_tool answers help and version requests itself,
 * otherwise calls the tool's body and turns what that throws into messages and a status. A body
 * that builds a CommandLine gets unknown options and missing values refused at once, while the
 * text of a number is judged only when its accessor is called. These faults are thrown as
 * UsageError, which run_tool reports as wrong use.
 */
#include "toolkit/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>

#include "toolkit/messages.hpp"

namespace toolkit {

CommandLine::CommandLine(const std::vector<std::string>& arguments,
                         const std::vector<OptionSpec>& options) {
    bool only_positional = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // A lone "-" and an empty argument count as positional, as does everything after "--".
        if (only_positional || a.size() < 2 || a[0] != '-') {
            positional_.push_back(a);
            continue;
        }
        if (a == "--") {
            only_positional = true;
            continue;
        }
        const OptionSpec* spec = nullptr;
        std::string inline_value;
        bool has_inline = false;
        if (a.rfind("--", 0) == 0) {
            std::string name = a.substr(2);
            // Split at the first "=", so the value may hold more of them: "--to=a=b" gives "a=b"
            // to the option "to".
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inline_value = name.substr(eq + 1);
                has_inline = true;
                name.resize(eq);
            }
            for (const OptionSpec& o : options)
                if (o.name == name) spec = &o;
        } else if (a.size() == 2) {
            // A short option must stand alone: "-ofile" matches nothing and is refused as unknown.
            for (const OptionSpec& o : options)
                if (o.short_name == a[1]) spec = &o;
        }
        if (!spec) throw UsageError("unknown option " + a);
        if (spec->values == 0) {
            if (has_inline) throw UsageError("option --" + spec->name + " takes no value");
            // The empty list records that the flag was given: has() looks for the key, not for a
            // value.
            values_[spec->name] = {};
            continue;
        }
        std::vector<std::string> given;
        if (has_inline) given.push_back(inline_value);
        if (spec->values == 1) {
            if (given.empty()) {
                if (i + 1 >= arguments.size()) throw UsageError("option " + a + " needs a value");
                // The next argument is taken whatever it begins with, so "-5" can be the value
                // here. When such an option is repeated, the last value replaces the earlier one.
                given.push_back(arguments[++i]);
            }
        } else {
            // Several values: the option's own, up to the next option; and given once.
            if (values_.count(spec->name)) throw UsageError("option --" + spec->name + " is given twice");
            // An inline value counts as the first, so "--surfaces=A B" yields A and B. Unlike a
            // single value, none of the following ones may begin with "-" unless it is "-" alone.
            while (int(given.size()) < spec->values && i + 1 < arguments.size() &&
                   (arguments[i + 1].size() < 2 || arguments[i + 1][0] != '-')) {
                given.push_back(arguments[++i]);
            }
            if (int(given.size()) < spec->values) {
                throw UsageError("option --" + spec->name + " needs " + std::to_string(spec->values) + " values");
            }
        }
        values_[spec->name] = std::move(given);
    }
}

std::string CommandLine::value(const std::string& name, const std::string& fallback) const {
    const auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    // A flag that was given yields an empty text, not the fallback.
    return it->second.empty() ? std::string() : it->second.front();
}

const std::vector<std::string>& CommandLine::values(const std::string& name) const {
    // Static, because the returned reference must outlive the call.
    static const std::vector<std::string> none;
    const auto it = values_.find(name);
    return it == values_.end() ? none : it->second;
}

namespace {

// The shortest text of a range's end: 10, 0.5, 1e+09.
std::string bound_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// The value of `text` in full, if it is one.
template <typename T>
std::optional<T> parsed(const std::string& text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12abc" stops at "a" and is refused, and so is "3.0" as a
    // whole number. Leading blanks, a leading "+" and values out of the type's range fail too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan". Refusing them here matters to within(), since a NaN
        // would pass both of its comparisons with the bounds.
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

}  // namespace

double CommandLine::number(const std::string& name, double fallback) const {
    // Infinite bounds let every finite number through and leave the range out of the message.
    return within(name, -HUGE_VAL, HUGE_VAL, fallback);
}

double CommandLine::positive(const std::string& name, double fallback) const {
    if (!has(name)) return fallback;
    const std::string text = value(name);
    const std::optional<double> v = parsed<double>(text);
    // Zero itself is refused, which the inclusive lower bound of within() could not express.
    if (!v || !(*v > 0)) throw UsageError("--" + name + " needs a number greater than 0, not '" + text + "'");
    return *v;
}

double CommandLine::within(const std::string& name, double low, double high, double fallback) const {
    if (!has(name)) return fallback;
    const std::string text = value(name);
    const std::optional<double> v = parsed<double>(text);
    if (!v || *v < low || *v > high) {
        std::string range;
        if (std::isfinite(low) && std::isfinite(high)) range = " from " + bound_text(low) + " to " + bound_text(high);
        else if (std::isfinite(low)) range = " of at least " + bound_text(low);
        else if (std::isfinite(high)) range = " of at most " + bound_text(high);
        throw UsageError("--" + name + " needs a number" + range + ", not '" + text + "'");
    }
    return *v;
}

long long CommandLine::count(const std::string& name, long long low, long long high, long long fallback) const {
    if (!has(name)) return fallback;
    const std::string text = value(name);
    const std::optional<long long> v = parsed<long long>(text);
    if (!v || *v < low || *v > high) {
        throw UsageError("--" + name + " needs a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + text + "'");
    }
    return *v;
}

namespace {

// Standard output taken whole: a status 1 with its message when it could not be written.
int flushed(const char* tool) {
    // Output may still sit in the stream's buffer, so a failed write can go unnoticed until the
    // flush.
    if (std::cout.flush()) return 0;
    error(tool, "cannot write to standard output");
    return 1;
}

}  // namespace

namespace {

// The column where the descriptions of the options begin: the commonest one after an option
// and two blanks.
std::size_t description_column(const std::string& help) {
    // Counts how many option lines start their description at each column. For "  -o NAME    what"
    // the gap is found at 9 and the text at 13, so 13 gets one more.
    std::map<std::size_t, int> seen;
    std::size_t start = 0;
    while (start < help.size()) {
        std::size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        const std::string_view line(help.data() + start, end - start);
        start = end + 1;
        if (line.rfind("  -", 0) != 0) continue;
        // The search starts after the two leading blanks, which would otherwise be taken for the
        // gap.
        const std::size_t gap = line.find("  ", 2);
        if (gap == std::string_view::npos) continue;
        const std::size_t text = line.find_first_not_of(' ', gap);
        if (text != std::string_view::npos) ++seen[text];
    }
    // Used when no option line has a description to measure.
    std::size_t column = 20;
    int most = 0;
    for (const auto& [at, count] : seen) {
        // The map runs through the columns in increasing order and only a larger count replaces
        // the choice, so a tie goes to the leftmost column.
        if (count > most) column = at, most = count;
    }
    return column;
}

// A sentence broken between words into lines of at most 80 columns.
std::string wrapped(const std::string& sentence) {
    std::string text, line;
    std::size_t start = 0;
    while (start < sentence.size()) {
        std::size_t end = sentence.find(' ', start);
        if (end == std::string::npos) end = sentence.size();
        const std::string word = sentence.substr(start, end - start);
        start = end + 1;
        // The 1 is the blank before the word. A word longer than 80 columns is not cut but gets a
        // line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > 80) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return text + line + "\n";
}

// Pads the option so that its description starts at `column`: "  -h, --help" has 12 characters, so
// column 20 gives 8 blanks, while column 10 gives the minimum of 2.
std::string option_line(const std::string& option, std::size_t column, const char* what) {
    // At least two blanks after an option longer than the column leaves room for.
    return option + std::string(std::max(column, option.size() + 2) - option.size(), ' ') + what + "\n";
}

}  // namespace

// The two common option lines are appended directly to the tool's help, so that text must end with
// a line break for them to start on their own line.
std::string help_text(const ToolInfo& info) {
    const std::size_t column = description_column(info.help);
    std::string text = "Usage: " + std::string(info.summary) + "\n" + info.help;
    text += option_line("  -h, --help", column, "show this help and exit");
    text += option_line("      --version", column, "show the version and exit");
    if (!info.notes.empty()) text += "\n" + info.notes;
    std::string statuses = "Exit status: 0 done, 1 a fault in an input or an output, 2 wrong use";
    if (!info.statuses.empty()) statuses += ", " + info.statuses;
    return text + "\n" + wrapped(statuses + ".");
}

int run_tool(const ToolInfo& info, int argc, char** argv, const ToolBody& body) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Looked for before the body runs, so help is given even when other arguments are wrong. Every
    // argument before "--" is compared, even one meant as an option's value.
    for (const std::string& a : arguments) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::cout << help_text(info);
            return flushed(info.name);
        }
        if (a == "--version") {
            std::cout << version_line(info.name) << "\n";
            return flushed(info.name);
        }
    }
    // The handlers go from the particular to the general, as the first that matches is taken:
    // UsageError and Refusal are both std::exception too. A plain ToolError needs no handler of
    // its own and ends in the last one with status 1.
    try {
        const int status = body(arguments);
        const int written = flushed(info.name);
        // A failed write overrides the body's status, even one that is not 0.
        return written != 0 ? written : status;
    } catch (const UsageError& e) {
        error(info.name, e.what());
        std::cerr << "Try '" << info.name << " --help' for more information.\n";
        return 2;
    } catch (const Refusal& e) {
        for (const std::string& fault : e.faults) error(info.name, fault);
        error(info.name, e.what());
        return 1;
    } catch (const std::exception& e) {
        error(info.name, e.what());
        return 1;
    }
}

}  // namespace toolkit
