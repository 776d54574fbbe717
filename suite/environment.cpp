/*
 * Turns file names into paths, by files on disk and by a table of logical names read from EVIRON.
 * EVLOAD fills the one shared table, and LOGTRN consults it only once a load has completed.
 * installation_file builds on LOGTRN and adds the installation directory as a last place to look;
 * EVLOAD finds its own file that way.
 */
#include "suite/environment.hpp"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace suite {

namespace {

ENVTBL table;

bool is_file(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The existing file whose name equals `name`, exactly or else ignoring letter case in its
// last component (the first such name in sorted order); empty when there is none.
std::string find_existing(const std::string& name) {
    if (name.empty()) return {};
    if (is_file(name)) return name;
    namespace fs = std::filesystem;
    const fs::path p(name);
    const std::string base = p.filename().string();
    if (base.empty()) return {};
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<std::string> matches;
    // A directory that cannot be read sets ec, which ends the scan instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (same_ignoring_case(entry, base) && is_file((dir / entry).string())) matches.push_back(entry);
    }
    if (matches.empty()) return {};
    // Directory order is unspecified, so sorting makes the choice repeatable: of Data.txt and
    // data.TXT the first wins, as capitals sort before small letters.
    std::sort(matches.begin(), matches.end());
    return p.has_parent_path() ? (dir / matches.front()).string() : matches.front();
}

}  // namespace

ENVTBL& environment() { return table; }
void reset_environment() { table = ENVTBL{}; }

std::string LOGTRN(std::string_view name) {
    const ProgramTraits& traits = program();
    const std::string typed = trim(RMVBNK(name));
    const std::string upper = CVCASE(typed);
    // The program's traits decide which is tried first, a file on disk or the table.
    if (traits.existing_file_wins) {
        if (std::string found = find_existing(typed); !found.empty()) return found;
    }
    if (table.loaded && static_cast<int>(upper.size()) <= traits.logical_name_width) {
        for (int i = 0; i < table.count; ++i) {
            if (table.names[static_cast<std::size_t>(i)] == upper) {
                // The value is looked up as a file but not translated again: with A=B and B=C, A
                // gives B. It is returned even when no such file exists, so it can name a new
                // output.
                const std::string& value = table.values[static_cast<std::size_t>(i)];
                std::string found = find_existing(value);
                return found.empty() ? value : found;
            }
        }
    }
    if (!traits.existing_file_wins) {
        if (std::string found = find_existing(typed); !found.empty()) return found;
    }
    return typed;
}

std::string installation_file(std::string_view name) {
    const std::string translated = LOGTRN(name);
    if (is_file(translated)) return translated;
    const std::string installed = installation_data_dir() + "/" + trim(RMVBNK(name));
    // With neither copy present the caller gets the translated name, not the installed path.
    return is_file(installed) ? installed : translated;
}

void EVLOAD(int unit) {
    // Cleared first so that the search for EVIRON goes by files alone, not by entries of an
    // earlier load; a load that stops half-way leaves the table unused.
    table.loaded = false;
    table.count = 0;
    const ProgramTraits& traits = program();
    if (TXOPEN(unit, installation_file("EVIRON"), false)) {
        STOP("***ERROR*** could not open environemt file", 1);
    }
    std::string line;
    while (read_line(unit, line)) {
        if (line.size() > 80) line.resize(80);
        // Only the first equals sign splits: "A=B=C" gives A the value "B=C". Lines without one
        // are skipped.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = trim(RMVBNK(line.substr(0, eq)));
        const std::string value = trim(RMVBNK(line.substr(eq + 1)));
        // A line that begins with the equals sign names nothing: ignored.
        if (name.empty()) continue;
        if (table.count >= 40) STOP("***ERROR*** environment exhausted", 1);
        if (static_cast<int>(value.size()) > traits.logical_value_width) {
            STOP("***ERROR*** value of logical name " + name + " is longer than " +
                     std::to_string(traits.logical_value_width) + " characters",
                 1);
        }
        // Names are kept whole: a name longer than the logical-name width matches nothing.
        table.names[static_cast<std::size_t>(table.count)] = name;
        // A repeated name takes another slot, but LOGTRN searches from the front, so the first
        // value holds.
        table.values[static_cast<std::size_t>(table.count)] = value;
        ++table.count;
    }
    FLCLOS(unit, "EVIRON", false);
    table.loaded = true;
}

}  // namespace suite
