/*
 * Asks at the keyboard for the command file, the listing and the model name, and leaves the files
 * a terrain run needs open on the units held in the shared TMUNIT record. OPTMFL runs the steps in
 * a fixed order, because later steps test names against files already in use. A name that cannot
 * be used is asked for again, while end of input at a prompt ends the run through abort_run. The
 * model step also resets the counts in the shared model header. The closing functions delete
 * scratch files when stages or the run end.
 */
#include "terrain/dialogue.hpp"

#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "terrain/shape_optimise.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

using suite::BELL;

namespace {

constexpr int kNameLength = 40;

void say(const std::string& line) { suite::write_line(units().screen, line); }

// A layout that cannot be applied prints nothing and is not reported.
void say_lines(const char* layout, const std::vector<suite::LayoutValue>& values = {}) {
    if (const auto lines = suite::apply_layout(layout, values)) {
        for (const std::string& line : *lines) say(line);
    }
}

// Being noreturn, it lets callers go on to use an answer without an else branch, and lets a switch
// case end with it.
[[noreturn]] void abort_run(const char* line) {
    say(line);
    suite::stop_requested();
}

// The three model files must be three files: logical names may make two of them one.
bool distinct_files(const std::string& hed, const std::string& pnt, const std::string& tri) {
    if (!suite::same_file(hed, pnt) && !suite::same_file(hed, tri) && !suite::same_file(pnt, tri)) return true;
    say(" ***ERROR*** the model files " + suite::trim(hed) + ", " + suite::trim(pnt) + " and " + suite::trim(tri) +
        " are not three files" + BELL);
    return false;
}

}  // namespace

void announce(const char* announcement) { say(" " + std::string(announcement)); }

// TXOPEN returns an error flag, so false means the file is open and the dialogue can move on.
void TMNPUT() {
    const TMUNIT& u = units();
    for (;;) {
        const suite::Answer name = suite::ask_name(u.keyboard, u.screen, "Enter name of TERRAIN input file ? ", kNameLength);
        if (name.end) abort_run("  USER requested abort of TERRAIN");
        if (!suite::TXOPEN(u.command, name.text, false)) return;
        say(" ***ERROR*** could not open file " + name.text + BELL);
    }
}

// Returns in one of two states: the listing unit set to 0, or a listing file open on it.
void TMLIST() {
    TMUNIT& u = units();
    const char* abort_line = " USER requested abort of TERRAIN";
    for (;;) {
        suite::PROMPT(u.screen, "Do you want input LISTED (Y/N) ? ");
        const suite::Answer yes_no = suite::AREAD(u.keyboard, 1);
        if (yes_no.end) abort_run(abort_line);
        const char c = yes_no.text[0];
        if (c == 'n' || c == 'N') {
            // Unit 0 stands for no listing; OPTMFL tests for it when it sets up the command
            // reader.
            u.listing = 0;
            return;
        }
        if (c == 'y' || c == 'Y') break;
        say(" ***ERROR*** invalid answer " + std::string(1, c) + BELL);
    }
    for (;;) {
        const suite::Answer name = suite::ask_name(u.keyboard, u.screen, "Enter name of LISTING file ? ", kNameLength);
        if (name.end) abort_run(abort_line);
        const std::string could_not = " ***ERROR*** Could not open " + name.text + BELL;
        // The command file is already open at this point, so a name that matches it has to be
        // caught before TXOPEN can write over it.
        if (suite::in_use(name.text)) {
            say(suite::in_use_line(name.text));
            continue;
        }
        if (!suite::FLTHER(name.text).exists) {
            if (!suite::TXOPEN(u.listing, name.text, true)) return;
            say(could_not);
            continue;
        }
        say(" **WARNING** file " + suite::trim(name.text) + " exists" + BELL);
        // Setting this leaves only the menu loop; the outer loop then asks for a new name. An
        // unreadable or invalid selection leaves it false and shows the menu again.
        bool another = false;
        while (!another) {
            say_lines("(//,5X,'SELECT OPTION',//,3X,'1 - Overwrite file',/,3X,'2 - Select another file',/,3X,'3 - QUIT',//)");
            suite::PROMPT(u.screen, "Enter selection > ");
            const suite::IntAnswer choice = suite::IREAD(u.keyboard);
            if (choice.end) abort_run(abort_line);
            if (choice.bad) continue;
            switch (choice.value) {
                case 1:
                    if (!suite::TXOPEN(u.listing, name.text, true)) return;
                    say(could_not);
                    another = true;
                    break;
                case 2: another = true; break;
                // No break is needed, since abort_run does not return.
                case 3: abort_run(abort_line);
                default: say(" **WARNING** invalid selection " + suite::fmt_I(choice.value, 8)); break;
            }
        }
    }
}

// Settles the names first, then opens header, work point file and triangle file in that order. A
// failed open closes and deletes what this attempt had opened before it, so the next name starts
// with those units free.
void TMCRET() {
    const TMUNIT& u = units();
    const char* abort_line = " User requested abort of TERRAIN";
    model::TMHEAD& head = model::model_header();
    model::TMFNAM& names = model::model_file_names();
    for (;;) {
        const suite::Answer name = suite::ask_name(u.keyboard, u.screen, "Enter the TERRAIN MODEL name ? ", kNameLength);
        if (name.end) abort_run(abort_line);
        // The three file names must stay distinct: a name that leaves no room for ".HED" is refused.
        if (suite::ENDSTR(name.text) > kNameLength - 4) {
            say(" ***ERROR*** model name longer than " + std::to_string(kNameLength - 4) + " characters" + BELL);
            continue;
        }
        // With at most 36 characters accepted, the dot and three-letter extension bring a path to
        // no more than 40, so the extension is not cut off.
        const std::string hed = suite::MKPATH(name.text, "HED", kNameLength);
        const std::string pnt = suite::MKPATH(name.text, "PNT", kNameLength);
        const std::string tri = suite::MKPATH(name.text, "TRI", kNameLength);
        // No model file may be a file the run reads or writes already (its command file, its
        // listing, one model file under two names): the name is asked again.
        bool used = false;
        // Stops testing after the first clash, so one refused name gives one message.
        for (const std::string& file : {hed, pnt, tri}) {
            if (!used && suite::in_use(file)) {
                say(suite::in_use_line(file));
                used = true;
            }
        }
        if (used || !distinct_files(hed, pnt, tri)) continue;
        // Whether the model already exists is judged by its header file alone.
        if (suite::FLTHER(hed).exists) {
            bool overwrite = false;
            while (!overwrite) {
                say_lines("(1X,'**WARNING** file ',A,A,' exists',//,10X,'SELECT OPTION',//,5X,'1 - overwrite files',/,"
                          "5X,'2 - select another name',/,5X,'3 - quit',//,5X,'SELECTION > ')",
                          {suite::trim(hed), std::string(1, BELL)});
                const suite::IntAnswer choice = suite::IREAD(u.keyboard);
                if (choice.end) abort_run(abort_line);
                if (choice.bad || choice.value < 1 || choice.value > 3) {
                    say(std::string(" ***ERROR*** invalid response") + BELL);
                    continue;
                }
                if (choice.value == 3) abort_run(abort_line);
                // Leaves the menu with overwrite still false, which sends the outer loop back for
                // another name.
                if (choice.value == 2) break;
                overwrite = true;
            }
            if (!overwrite) continue;
        }
        if (suite::BFOPEN(u.header, hed, 0, true)) {
            say(" ***ERROR*** could not open " + hed);
            continue;
        }
        suite::keep_only_when_closed(u.header);
        // The final point file is only named here. The point handle refers to the work file
        // TMPPTF, where the points live while the model is being built.
        names.PNTNAM = pnt;
        head.PNTHDL = u.work_points;
        head.NPNT = 0;
        head.BSTART = 0;
        if (suite::DAOPEN(u.work_points, "TMPPTF", model::work_record_length, true)) {
            suite::FLCLOS(u.header, hed, true);
            say(" ***ERROR*** could not open TMPPTF");
            continue;
        }
        names.TRINAM = tri;
        head.NTRI = 0;
        head.TRIHDL = u.triangles;
        if (suite::DAOPEN(u.triangles, names.TRINAM, model::triangle_record_length, true)) {
            suite::FLCLOS(u.header, hed, true);
            suite::FLCLOS(u.work_points, "TMPPTF", true);
            say(" ***ERROR*** could not open " + names.TRINAM);
            continue;
        }
        suite::keep_only_when_closed(u.triangles);
        // Defaults, set before the command file is read so that commands 18 and 19 in RDTMIN can
        // replace them.
        tuning().THINRT = 0.02f;
        tuning().SNAPDS = 1.5f;
        return;
    }
}

void TMTPTF() {
    if (suite::BFOPEN(units().raw_points, "SCRATCH", 26, true)) suite::ERROR(15, "TMTPTF", " ", 0.0f, 0);
}

// TMNPUT and TMLIST must come before PRSNIT, which is handed the command and listing units they
// settle.
void OPTMFL() {
    TMNPUT();
    TMLIST();
    TMCRET();
    // The catalogue opens before the scratch files, whose failures are catalogue messages.
    const TMUNIT& u = units();
    suite::OPNERR(u.catalogue, "ERRMSG.$CT", u.listing, u.screen);
    TMTPTF();
    TMPATH();
    suite::PRSNIT(u.command, u.listing, u.listing != 0, u.screen, 1, 2, 3);
}

// Must not run until CREPTF has taken the raw points, because the file is deleted here.
void close_raw_points() {
    if (suite::FLCLOS(units().raw_points, "SCRATCH", true)) suite::ERROR(58, "TERRAIN", "SCRATCH", 0.0f, 0);
}

// Passes over units that are already closed, so it serves a run that finished and one that stopped
// partway. Close errors are ignored, as nothing is left to act on them.
ScratchRemoval::~ScratchRemoval() {
    const TMUNIT& u = units();
    for (int unit : {u.raw_points, u.sort_work, u.contour_list, u.path_list, u.number_map, u.work_points,
                     u.contour_correction, u.path_correction, flag_file_unit}) {
        if (suite::is_open(unit)) suite::FLCLOS(unit, "", true);
    }
}

void CLXFLS() {
    suite::FLCLOS(units().contour_correction, "CONLST", true);
    suite::FLCLOS(units().path_correction, "PTHLST", true);
}

}  // namespace terrain
