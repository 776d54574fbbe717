// mkstd: the drawing-standards (FORMAT) file murvo reads, made from readable text.
#include <iostream>
#include <string>
#include <vector>

#include "mkstd/standards_text.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"

namespace {

const toolkit::ToolInfo INFO = {
    "mkstd",
    "mkstd TEXT FORMAT\n"
    "       mkstd --dump FORMAT\n"
    "       mkstd --defaults",
    "Writes the drawing-standards file FORMAT that murvo reads, from TEXT: lines\n"
    "GROUP.field = value (SHEET.frame_left = 2.3, LSTYLE.pattern2 = 200 100,\n"
    "EXGSTD.line_pen = 2, logicals as yes/no; # starts a comment). Every field TEXT\n"
    "does not name keeps its default. On any error in TEXT no file is written.\n"
    "\n"
    "  --dump FORMAT  print a FORMAT file as such text on standard output\n"
    "  --defaults     print the commented defaults, a start for a TEXT of your own\n",
    "",
    "",
};

// An unreadable file ends in an error, but a file with odd or refused values is still printed in
// full, with one warning for each finding. That lets a FORMAT file that murvo turns down be shown
// as text.
void dump(const std::string& path) {
    const mkstd::FormatFile file = mkstd::read_format_file(path);
    if (!file.error.empty()) throw toolkit::ToolError(file.error);
    for (const std::string& w : file.warnings) toolkit::warning(INFO.name, w);
    std::cout << mkstd::standards_text(file.standards);
}

// Starts from the complete defaults and lets apply_text overwrite the fields that TEXT names. The
// errors must be thrown before the write, because apply_text carries on after a bad line and may
// leave a refused value in standards.
void make(const std::string& text_path, const std::string& format_path) {
    const std::string text = toolkit::read_text(text_path);
    plotdata::Standards standards = mkstd::default_standards();
    std::vector<std::string> errors = mkstd::apply_text(text, text_path, standards);
    if (!errors.empty()) throw toolkit::Refusal(std::move(errors), "no FORMAT file written");
    mkstd::write_format_file(format_path, standards);
}

void run(const std::vector<std::string>& arguments) {
    // Neither option takes a value of its own: in "--dump FORMAT" the file arrives as a positional
    // argument, so each mode below checks the number of files itself.
    const toolkit::CommandLine line(arguments, {{"dump", 0, 0}, {"defaults", 0, 0}});
    const std::vector<std::string>& files = line.positional();
    if (line.has("defaults")) {
        if (line.has("dump") || !files.empty()) throw toolkit::UsageError("--defaults takes nothing else");
        std::cout << mkstd::default_text();
    } else if (line.has("dump")) {
        if (files.size() != 1) throw toolkit::UsageError("--dump takes one FORMAT file");
        dump(files[0]);
    } else {
        if (files.size() != 2) throw toolkit::UsageError("expected TEXT and FORMAT");
        // Must come before make: if both names meant one file, the output would replace the text
        // it was made from.
        toolkit::refuse_overwrite({files[1]}, {files[0]});
        make(files[0], files[1]);
    }
}

}  // namespace

int main(int argc, char** argv) { return toolkit::run_tool(INFO, argc, argv, run); }
