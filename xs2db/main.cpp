// xs2db: the cross-section database murvo plots, made from the section files of tolm and sorvin.
#include <iostream>
#include <string>
#include <vector>

#include "cli/tool.hpp"
#include "xs2db/database_file.hpp"
#include "xs2db/template_file.hpp"

namespace {

constexpr const char* tool = "xs2db";

constexpr const char* usage_text =
    "Usage: xs2db [--template TEMPLATE] SECTIONS... -o DATABASE\n"
    "       xs2db --dump DATABASE\n"
    "Writes the cross-section database DATABASE that murvo plots from cross-section\n"
    "files in the layout tolm writes or the one sorvin writes, in any mix (a merged file,\n"
    "or an EXIST file and a FINISH file): one section for each station, with its\n"
    "existing and finish ground. TEMPLATE gives the ditches, side slopes, tie widths and\n"
    "shifts by station range; without it the sections carry none. On any error no\n"
    "database is written.\n"
    "\n"
    "  -o, --output DATABASE      the database to write\n"
    "  -t, --template TEMPLATE    the template text\n"
    "  --dump DATABASE            print a database as text on standard output\n"
    "  --help                     show this help and exit\n"
    "  --version                  show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 on an error in the files, 2 on wrong usage.\n";

int usage_error(const std::string& message) { return cli::usage_error(tool, message); }

int dump(const std::string& path) {
    const xs2db::DatabaseText db = xs2db::dump_database(path);
    return cli::show(tool, db.error, db.warnings, db.text);
}

int convert(const std::vector<std::string>& inputs, const std::string& template_path, const std::string& output) {
    xs2db::Template layout;
    if (!template_path.empty()) {
        std::string text;
        if (!cli::read_text(template_path, text)) {
            cli::error(tool, "cannot read " + template_path);
            return 1;
        }
        xs2db::TemplateText t = xs2db::read_template(text, template_path);
        if (!t.errors.empty()) return cli::refuse(tool, t.errors, "no database written");
        layout = std::move(t.data);
    }
    if (const std::string problem = xs2db::start_reader(); !problem.empty()) {
        cli::error(tool, problem);
        return 1;
    }
    std::vector<xs2db::SectionFile> files;
    bool failed = false;
    for (const std::string& name : inputs) {
        files.push_back(xs2db::read_section_file(name));
        for (const std::string& e : files.back().errors) cli::error(tool, e);
        failed = failed || !files.back().errors.empty();
    }
    if (failed) return cli::refuse(tool, {}, "no database written");
    const xs2db::Database db = xs2db::build_database(files, template_path.empty() ? nullptr : &layout);
    for (const std::string& w : db.warnings) cli::warning(tool, w);
    if (!db.errors.empty()) return cli::refuse(tool, db.errors, "no database written");
    std::string problem;
    if (!xs2db::write_database(output, db, problem)) {
        cli::error(tool, problem);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto status = cli::help_or_version(tool, args, usage_text)) return *status;
    std::vector<std::string> inputs;
    std::string output;
    std::string template_path;
    std::string dump_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(output)) return usage_error(a + " needs a file name");
        } else if (a == "-t" || a == "--template") {
            if (!value(template_path)) return usage_error(a + " needs a file name");
        } else if (a == "--dump") {
            if (!value(dump_path)) return usage_error("--dump needs a file name");
        } else if (a.size() > 1 && a[0] == '-') {
            return usage_error("unknown option " + a);
        } else {
            inputs.push_back(a);
        }
    }
    if (!dump_path.empty()) {
        if (!inputs.empty() || !output.empty() || !template_path.empty()) {
            return usage_error("--dump takes one database and nothing else");
        }
        return dump(dump_path);
    }
    if (inputs.empty()) return usage_error("no cross-section files given");
    if (output.empty()) return usage_error("no database given (-o DATABASE)");
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == output) return usage_error("the database " + output + " is also an input");
        for (std::size_t j = 0; j < i; ++j) {
            if (inputs[j] == inputs[i]) return usage_error(inputs[i] + " is given twice");
        }
    }
    return convert(inputs, template_path, output);
}
