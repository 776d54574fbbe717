// xs2db: the cross-section database murvo plots, made from the section files of tolm and sorvin.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/output_files.hpp"
#include "xs2db/database_file.hpp"
#include "xs2db/template_file.hpp"

namespace {

const toolkit::ToolInfo INFO = {
    "xs2db",
    "xs2db [--template TEMPLATE] SECTIONS... -o DATABASE\n"
    "       xs2db --dump DATABASE",
    "Writes the cross-section database DATABASE that murvo plots from cross-section\n"
    "files in the layout tolm writes or the one sorvin writes, in any mix (a merged file,\n"
    "or an EXIST file and a FINISH file): one section for each station, with its\n"
    "existing and finish ground. TEMPLATE gives the ditches, side slopes, tie widths and\n"
    "shifts by station range; without it the sections carry none. On any error no\n"
    "database is written.\n"
    "\n"
    "  -o, --output DATABASE      the database to write\n"
    "  -t, --template TEMPLATE    the template text\n"
    "  --dump DATABASE            print a database as text on standard output\n",
    "",
    "",
};

// Goes with each Refusal in convert; all of those are thrown before write_database is called,
// which keeps the words true.
constexpr const char* not_written = "no database written";

// The error is thrown before anything is printed, so a failed dump leaves standard output empty.
void dump(const std::string& path) {
    const xs2db::DatabaseText db = xs2db::dump_database(path);
    if (!db.error.empty()) throw toolkit::ToolError(db.error);
    for (const std::string& w : db.warnings) toolkit::warning(INFO.name, w);
    std::cout << db.text;
}

// Works in stages, template, section files, merging and writing, and each of the first three
// refuses with its whole list of errors before the next begins.
void convert(const std::vector<std::string>& inputs, const std::string& template_path, const std::string& output) {
    xs2db::Template layout;
    if (!template_path.empty()) {
        xs2db::TemplateText t = xs2db::read_template(toolkit::read_text(template_path), template_path);
        if (!t.errors.empty()) throw toolkit::Refusal(std::move(t.errors), not_written);
        layout = std::move(t.data);
    }
    xs2db::start_reader();
    std::vector<xs2db::SectionFile> files;
    std::vector<std::string> errors;
    // Errors are gathered over all the inputs before refusing, so one run reports the faults of
    // every file.
    for (const std::string& name : inputs) {
        files.push_back(xs2db::read_section_file(name));
        errors.insert(errors.end(), files.back().errors.begin(), files.back().errors.end());
    }
    if (!errors.empty()) throw toolkit::Refusal(std::move(errors), not_written);
    // Without a template this passes null, not the empty layout: an empty Template would make
    // every station count as outside its ranges and bring a warning.
    xs2db::Database db = xs2db::build_database(files, template_path.empty() ? nullptr : &layout);
    // Warnings and errors do not come together here, because build_database returns on errors
    // before it makes its first warning.
    for (const std::string& w : db.warnings) toolkit::warning(INFO.name, w);
    if (!db.errors.empty()) throw toolkit::Refusal(std::move(db.errors), not_written);
    xs2db::write_database(output, db);
}

void run(const std::vector<std::string>& arguments) {
    const toolkit::CommandLine line(arguments, {{"output", 'o', 1}, {"template", 't', 1}, {"dump", 0, 1}});
    const std::vector<std::string>& inputs = line.positional();
    const std::string output = line.value("output");
    const std::string template_path = line.value("template");
    if (line.has("dump")) {
        // Dumping is a separate mode, so the options and inputs of a conversion are refused, not
        // ignored.
        if (!inputs.empty() || line.has("output") || line.has("template")) {
            throw toolkit::UsageError("--dump takes one database and nothing else");
        }
        dump(line.value("dump"));
        return;
    }
    if (inputs.empty()) throw toolkit::UsageError("no cross-section files given");
    if (output.empty()) throw toolkit::UsageError("no database given (-o DATABASE)");
    // Compares each input with those before it. A file read twice would otherwise show up in
    // build_database as a repeated ground for each of its stations.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (toolkit::same_file(inputs[j], inputs[i])) throw toolkit::UsageError(inputs[i] + " is given twice");
        }
    }
    std::vector<std::filesystem::path> read(inputs.begin(), inputs.end());
    // The template is an input too, so the output must not replace it; the path is empty when none
    // was given.
    read.push_back(template_path);
    // Must come before convert, which ends by writing the output.
    toolkit::refuse_overwrite({output}, read);
    convert(inputs, template_path, output);
}

}  // namespace

int main(int argc, char** argv) { return toolkit::run_tool(INFO, argc, argv, run); }
