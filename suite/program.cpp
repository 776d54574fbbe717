#include "suite/program.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "suite/files.hpp"

namespace suite {

namespace {

ProgramTraits traits_for(Program id) {
    ProgramTraits t;
    t.id = id;
    switch (id) {
        case Program::terrain: t.name = "TERRAIN"; break;
        case Program::tolm: t.name = "TOLM"; break;
        case Program::sorvin:
        case Program::velkaro:
            t.name = id == Program::sorvin ? "SORVIN" : "VELKARO";
            t.logical_name_width = 16;
            t.existing_file_wins = false;
            t.catalogue_optional = false;
            t.stop_severity = 4;
            t.severe_has_text = false;
            t.severe_line_on_screen = false;
            t.keyword_failure_has_text = id != Program::sorvin;
            // SORVIN reads its section lines as written and builds numbers in single precision.
            t.reader_upper_case = id != Program::sorvin;
            t.reader_single_precision = id == Program::sorvin;
            break;
        case Program::murvo:
            t.name = "MURVO";
            t.catalogue_optional = false;
            t.severe_has_text = false;
            t.severe_line_on_screen = false;
            break;
        case Program::ptconv: t.name = "PTCONV"; break;
    }
    return t;
}

ProgramTraits current = traits_for(Program::terrain);

}  // namespace

const ProgramTraits& program() { return current; }
void set_program(Program id) { current = traits_for(id); }

void STOP(std::string_view text, int status) { throw ProgramStop{std::string(text), status}; }

int run_program(Program id, const std::function<void()>& body) {
    set_program(id);
    attach_console(5, 6);
    int status = 0;
    std::string text;
    try {
        body();
    } catch (const ProgramStop& stop) {
        text = stop.text;
        status = stop.status;
    }
    close_all_files();
    if (!text.empty()) std::cout << ' ' << text << '\n';
    std::cout.flush();
    return status;
}

std::string installation_data_dir() {
    if (const char* dir = std::getenv("EARTHWORK_DATA")) return dir;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "share/earthwork";
    return (exe.parent_path().parent_path() / "share" / "earthwork").string();
}

}  // namespace suite
