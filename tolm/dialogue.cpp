/*
 * Asks at the console for the files of a run and opens them on the units held in the shared TLUNIT
 * record. The name questions repeat until a file opens or, for the listing, is declined; end of
 * input stops the run through abort_run. OPXFLS fixes the order: XLISTF settles whether u.listing
 * is zero before the message catalogue and the command reader are given that unit. XTEMPF sets
 * scratch_open, which CLXFLS tests, while the cross-section file has its own closing call for the
 * end of the run.
 */
#include "tolm/dialogue.hpp"

#include <string>
#include <vector>

#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

constexpr int name_length = 40;
constexpr int scratch_record = 28;
constexpr const char* scratch_name = "SCRATCH.TMP";

const char* const output_menu =
    "(//,5X,'SELECT OPTION',//,3X,'1 - Overwrite file',/,3X,'2 - Append to end of file',/,"
    "3X,'3 - Select another file',/,3X,'4 - QUIT',//)";
// There is no append choice here, so 2 and 3 mean what 3 and 4 mean in output_menu; each caller
// tests the numbers of its own menu.
const char* const listing_menu =
    "(//,5X,'SELECT OPTION',//,3X,'1 - Overwrite file',/,3X,'2 - Select another file',/,"
    "3X,'3 - QUIT',//)";

void say(const std::string& line) { suite::write_line(units().screen, line); }

void say_layout(const char* layout) {
    const auto lines = suite::apply_layout(layout, {});
    if (!lines) return;
    for (const std::string& line : *lines) say(line);
}

// Being noreturn, it lets callers use an answer straight after their end-of-input test, and lets
// case 4 in XOUPTF stand without a break.
[[noreturn]] void abort_run(const char* line) {
    say(line);
    suite::stop_requested();
}

// Shows a menu until a number is given; end of input aborts.
int choose(const char* menu, const char* abort_line) {
    const TLUNIT& u = units();
    for (;;) {
        say_layout(menu);
        suite::PROMPT(u.screen, "Enter selection > ");
        const suite::IntAnswer choice = suite::IREAD(u.keyboard);
        if (choice.end) abort_run(abort_line);
        // The range is not checked here: 0 or 9 goes back to the caller, which warns and calls
        // again. An answer that is not a number shows the menu again with no message.
        if (!choice.bad) return choice.value;
    }
}

void invalid_selection(int value) {
    say(" **WARNING** invalid selection " + suite::fmt_I(value, 8));
}

std::string exists_warning(const std::string& name) {
    return " **WARNING** file " + suite::trim(name) + " exists" + suite::BELL;
}

std::string could_not_open(const std::string& name) {
    return " ***ERROR*** Could not open " + name + suite::BELL;
}

// The cross-section file replaces (or extends) the old one only when the run is complete: a
// run that stops early leaves the old file as it was, and never a part of its sections.
void sections_whole() { suite::keep_only_when_closed(units().cross_section); }

}  // namespace

void XINPTF() {
    const TLUNIT& u = units();
    for (;;) {
        const suite::Answer name =
            suite::ask_name(u.keyboard, u.screen, "Enter name of TOLM input file ? ", name_length);
        if (name.end) abort_run("  USER requested abort of TOLM");
        // TXOPEN returns true on failure, which falls through to the message and a new question.
        if (!suite::TXOPEN(u.input, name.text, false)) return;
        say(" ***ERROR*** could not open file " + name.text + suite::BELL);
    }
}

void XOUPTF() {
    const TLUNIT& u = units();
    const char* abort_line = " USER requested abort";
    for (;;) {
        const suite::Answer name = suite::ask_name(
            u.keyboard, u.screen, "Enter name of CROSS SECTION file ? ", name_length);
        if (name.end) abort_run(abort_line);
        // Tested before the existence check, so a name already in use does not get as far as the
        // overwrite or append choice.
        if (suite::in_use(name.text)) {
            say(suite::in_use_line(name.text));
            continue;
        }
        if (!suite::FLTHER(name.text).exists) {
            if (!suite::TXOPEN(u.cross_section, name.text, true)) return sections_whole();
            say(could_not_open(name.text));
            continue;
        }
        say(exists_warning(name.text));
        // An invalid choice repeats only this menu for the same name; setting another drops back
        // to the name question, which is also where a failed open leads.
        for (bool another = false; !another;) {
            const int choice = choose(output_menu, abort_line);
            switch (choice) {
                case 1:
                    if (!suite::TXOPEN(u.cross_section, name.text, true)) return sections_whole();
                    say(could_not_open(name.text));
                    another = true;
                    break;
                case 2:
                    if (!suite::TXAPND(u.cross_section, name.text)) return sections_whole();
                    say(could_not_open(name.text));
                    another = true;
                    break;
                case 3: another = true; break;
                case 4: abort_run(abort_line);
                default: invalid_selection(choice); break;
            }
        }
    }
}

void XLISTF() {
    TLUNIT& u = units();
    const char* abort_line = " USER requested abort";
    for (;;) {
        suite::PROMPT(u.screen, "Do you want input LISTED (Y/N) ? ");
        const suite::Answer answer = suite::AREAD(u.keyboard, 1);
        if (answer.end) abort_run(abort_line);
        // An empty answer becomes a blank, which is neither letter, so it is refused and text[0]
        // is not read from an empty string.
        const char c = answer.text.empty() ? ' ' : answer.text[0];
        if (c == 'n' || c == 'N') {
            // Unit 0 stands for no listing: OPXFLS derives the reader's listing switch from it.
            u.listing = 0;
            return;
        }
        if (c == 'y' || c == 'Y') break;
        say(" ***ERROR*** invalid answer " + answer.text + suite::BELL);
    }
    for (;;) {
        const suite::Answer name =
            suite::ask_name(u.keyboard, u.screen, "Enter name of LISTING file ? ", name_length);
        if (name.end) abort_run(abort_line);
        if (suite::in_use(name.text)) {
            say(suite::in_use_line(name.text));
            continue;
        }
        if (suite::FLTHER(name.text).exists) {
            say(exists_warning(name.text));
            bool another = false;
            while (!another) {
                const int choice = choose(listing_menu, abort_line);
                // Leaves the menu with another still false, so control reaches TXOPEN below.
                // Choice 2 needs the flag because a continue inside this loop would repeat the
                // menu, not the name question.
                if (choice == 1) break;
                if (choice == 2) {
                    another = true;
                } else if (choice == 3) {
                    abort_run(abort_line);
                } else {
                    invalid_selection(choice);
                }
            }
            if (another) continue;
        }
        if (!suite::TXOPEN(u.listing, name.text, true)) return;
        say(could_not_open(name.text));
    }
}

void XTRNMF() {
    const TLUNIT& u = units();
    for (;;) {
        const suite::Answer name =
            suite::ask_name(u.keyboard, u.screen, "Enter TERRAIN MODEL name ? ", name_length);
        if (name.end) abort_run(" USER requested abort of TOLM");
        if (!model::OPNDTM(u.triangles, u.points, suite::trim(name.text))) return;
    }
}

void XTEMPF() {
    TLUNIT& u = units();
    if (suite::BFOPEN(u.scratch, scratch_name, scratch_record, true)) {
        say(" ***ERROR*** could not open scratch file");
        suite::STOP("", 1);
    }
    u.scratch_open = true;
}

void OPXFLS() {
    const TLUNIT& u = units();
    XINPTF();
    XOUPTF();
    XLISTF();
    suite::OPNERR(u.catalogue, "ERRMSG.$CT", u.listing, u.screen);
    suite::PRSNIT(u.input, u.listing, u.listing != 0, u.screen, 1, 2, 3);
    suite::ask_until_usable(XTRNMF);
    XTEMPF();
}

// sections_whole has marked this unit to be kept only when closed, so a call before the last
// section is written would let a partial file take the old one's place.
void close_cross_sections() { suite::FLCLOS(units().cross_section, "", false); }

void CLXFLS() {
    TLUNIT& u = units();
    if (!u.scratch_open) return;
    suite::FLCLOS(u.scratch, scratch_name, true);
    // Cleared so that a second call does nothing: main calls CLXFLS itself and the ScratchRemoval
    // destructor calls it again.
    u.scratch_open = false;
}

}  // namespace tolm
