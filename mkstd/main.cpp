// mkstd: the drawing-standards (FORMAT) file murvo reads, made from readable text.
#include <iostream>
#include <string>
#include <vector>

#include "cli/tool.hpp"
#include "mkstd/standards_text.hpp"

namespace {

constexpr const char* tool = "mkstd";

constexpr const char* usage_text =
    "Usage: mkstd TEXT FORMAT\n"
    "       mkstd --dump FORMAT\n"
    "       mkstd --defaults\n"
    "Writes the drawing-standards file FORMAT that murvo reads, from TEXT: lines\n"
    "GROUP.field = value (SHEET.frame_left = 2.3, LSTYLE.pattern2 = 200 100,\n"
    "EXGSTD.line_pen = 2, logicals as yes/no; # starts a comment). Every field TEXT\n"
    "does not name keeps its default. On any error in TEXT no file is written.\n"
    "\n"
    "  --dump FORMAT  print a FORMAT file as such text on standard output\n"
    "  --defaults     print the commented defaults, a start for a TEXT of your own\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 on an error in the files, 2 on wrong usage.\n";

int usage_error(const std::string& message) { return cli::usage_error(tool, message); }

int dump(const std::string& path) {
    const mkstd::FormatFile file = mkstd::read_format_file(path);
    return cli::show(tool, file.error, file.warnings, file.error.empty() ? mkstd::standards_text(file.standards) : "");
}

int make(const std::string& text_path, const std::string& format_path) {
    std::string text;
    if (!cli::read_text(text_path, text)) {
        cli::error(tool, "cannot read " + text_path);
        return 1;
    }
    plotdata::Standards standards = mkstd::default_standards();
    const std::vector<std::string> errors = mkstd::apply_text(text, text_path, standards);
    if (!errors.empty()) return cli::refuse(tool, errors, "no FORMAT file written");
    std::string problem;
    if (!mkstd::write_format_file(format_path, standards, problem)) {
        cli::error(tool, problem);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = cli::help_or_version(tool, args, usage_text)) return *status;
    if (args.size() == 1 && args[0] == "--defaults") {
        std::cout << mkstd::default_text();
        return 0;
    }
    if (!args.empty() && args[0] == "--dump") {
        if (args.size() != 2) return usage_error("--dump takes one FORMAT file");
        return dump(args[1]);
    }
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') return usage_error("unknown option " + a);
    }
    if (args.size() != 2) return usage_error("expected TEXT and FORMAT");
    return make(args[0], args[1]);
}
