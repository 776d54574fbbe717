/*
 * Runs the plotter from the first console question to the end of the last sheet. The answers go
 * into the shared standards, layout and database position, which the sizing and drawing routines
 * then work from. A range must have its first section read before a sheet is begun, because the
 * sheet's opening messages name that section's station. After that each section is sized, given a
 * new sheet if it needs one, drawn and followed by the next. A user's stop and the end of keyboard
 * input both leave through terminate_run, which ends the plot output only if it was opened.
 */
#include "murvo/dialogue.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>

#include "murvo/plot_primitives.hpp"
#include "murvo/section_database.hpp"
#include "murvo/section_drawing.hpp"
#include "murvo/section_layout.hpp"
#include "murvo/standards_file.hpp"
#include "suite/console.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace murvo {

namespace {

// Handed out by reference through units(), so a number changed there takes effect in the dialogue
// here as well.
UNITS unit_numbers;
// Set once OPLTFL has succeeded and cleared before PLEXIT, so terminate_run ends the plot output
// at most once.
bool plot_output_open = false;  // the plot file was opened by the plot-file dialogue

// End of input is kept apart from no: yes_or_end stops the run on it, while the question about
// more plotting treats both alike.
enum class Reply { yes, no, end };

// A yes/no question: one character, y or Y yes, n or N no; anything else is refused and the
// question asked again.
Reply ask_yes_no(std::string_view prompt) {
    const UNITS& u = unit_numbers;
    for (;;) {
        suite::PROMPT(u.screen, prompt);
        const suite::Answer a = suite::AREAD(u.keyboard, 1);
        if (a.end) return Reply::end;
        // An empty line counts as a blank, which is neither yes nor no, so pressing return alone
        // is refused; there is no default answer.
        const char c = a.text.empty() ? ' ' : a.text[0];
        if (c == 'y' || c == 'Y') return Reply::yes;
        if (c == 'n' || c == 'N') return Reply::no;
        suite::write_line(u.screen, std::string(" ***ERROR*** invalid response ") + suite::BELL);
    }
}

// terminate_run does not return, so the caller gets true for yes and false for a real no.
bool yes_or_end(Reply r) {
    if (r == Reply::end) terminate_run();
    return r == Reply::yes;
}

// A real answer; an invalid number asks again, end of input ends the run.
float ask_real(std::string_view prompt) {
    const UNITS& u = unit_numbers;
    for (;;) {
        suite::PROMPT(u.screen, prompt);
        const suite::RealAnswer a = suite::RREAD(u.keyboard);
        if (a.end) terminate_run();
        if (!a.bad) return a.value;
    }
}

// A scale: only a value above zero gives a usable page mapping.
float ask_scale(std::string_view prompt) {
    for (;;) {
        const float scale = ask_real(prompt);
        // The test is written as "above zero", so a value that is not a number is refused too,
        // along with zero and negatives.
        if (scale > 0.0f) return scale;
        suite::ERROR(274, "MURVO", " ", scale, 0);
    }
}

void blank_lines(int count) {
    for (int i = 0; i < count; ++i) suite::write_line(unit_numbers.screen, "");
}

void open_database() {
    const UNITS& u = unit_numbers;
    for (;;) {
        const suite::Answer name = suite::ask_name(
            u.keyboard, u.screen, "Name of the EARTH cross section DATABASE ?  ", 40);
        if (name.end) terminate_run();
        const std::string trimmed = suite::trim(name.text);
        // OPNXST returns true when the database cannot be used; the error is then reported with
        // the trimmed name and the name is asked again.
        if (!OPNXST(trimmed)) return;
        suite::ERROR(144, "MURVO", trimmed, 0.0f, 0);
    }
}

// Automatic placement is offered only when both TOPSCL and BOTSCL are off. It puts the centreline
// at half the sheet width, 17 for a sheet 34 wide. After a no, the distance typed replaces that
// value and the automatic flag is cleared.
void centreline_dialogue() {
    SheetStd& sheet = standards().SHEET;
    if (!standards().TOPSCL.on && !standards().BOTSCL.on) {
        sheet.centreline = sheet.width / 2.0f;
        sheet.automatic_centreline = true;
        if (yes_or_end(ask_yes_no("Automatic placement of CENTERLINE ? "))) return;
    }
    sheet.centreline = ask_real("Dist from left sheet edge to centerline ? ");
    sheet.automatic_centreline = false;
}

// Asks for a range until its first section can be read.
void choose_range() {
    const UNITS& u = unit_numbers;
    for (;;) {
        // Taken before the range is asked, so that all errors reported during a refused attempt
        // can be forgotten together.
        const int errors = suite::errors_reported();
        const Range r = RANGE(u.keyboard, u.screen);
        if (r.end) terminate_run();
        database_position().first = r.first;
        database_position().last = r.last;
        // RDBEG works from the range just stored in the database position and returns true on
        // failure, so both ends must be set before it is called.
        if (!RDBEG()) return;
        suite::forget_errors_since(errors);  // the range is asked again
    }
}

void plotting_station_line() {
    suite::write_line(unit_numbers.screen,
                      "        --- Plotting station --- " + station_text(section().station));
}

// Sizes, draws and steps through the sections of the range.
void section_loop() {
    const UNITS& u = unit_numbers;
    for (;;) {
        // CMPSIZ has to run before the section is drawn: a true result means a new sheet must be
        // started first.
        if (CMPSIZ()) NEWSHT(u.keyboard, u.screen, u.plot, false);
        plotting_station_line();
        PLTXS();
        // Tested after drawing, so the section already read is plotted even if it lies at or past
        // the last station. The 0.1 absorbs rounding: with a last station of 500, a section at
        // 499.95 ends the loop because 500.05 is not below 500.
        if (!(section().station + 0.1f < database_position().last)) return;
        if (RDNXT()) return;
    }
}

std::string created_line() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: month 0 prints as 1 and
    // year 124 as 2024.
    const std::string text = "Created - " + suite::fmt_I(local.tm_mon + 1, 2) + "/" +
                             suite::fmt_I(local.tm_mday, 2) + "/" +
                             suite::fmt_I(local.tm_year + 1900, 4) + "/     " +
                             suite::fmt_I(local.tm_hour, 2) + ":" + suite::fmt_I(local.tm_min, 2) +
                             ":" + suite::fmt_I(local.tm_sec, 2);
    return suite::pad(text, 60);
}

// A solid rectangle in sheet units (ground scaling off).
void rectangle(int pen, float left, float bottom, float right, float top) {
    // One move with the pen up, then four strokes that finish at the starting corner. The pen and
    // line style set here stay in force afterwards.
    LINSTL(0);
    NEWPEN(pen);
    ZPLOT(left, bottom, PEN_UP);
    ZPLOT(right, bottom, PEN_DOWN);
    ZPLOT(right, top, PEN_DOWN);
    ZPLOT(left, top, PEN_DOWN);
    ZPLOT(left, bottom, PEN_DOWN);
}

}  // namespace

UNITS& units() { return unit_numbers; }

namespace {

// Whether the hundreds of a station fit the 16-bit hundreds (false for a value that is not a
// number).
bool hundreds_fit(float station) {
    // Truncation comes before the limits are tested, so 3276799 still fits with 32767 hundreds
    // while 3276800 does not. Both comparisons are false for a value that is not a number.
    const float hundreds = std::trunc(station / 100.0f);
    return hundreds >= -32768.0f && hundreds <= 32767.0f;
}

}  // namespace

Station STAT(float station) {
    Station s;
    // Hundreds beyond 16 bits are limited rather than converted out of range.
    const float hundreds = std::trunc(station / 100.0f);
    // 1234.5 gives 12 and 34.5; -150 gives -1 and 50, as the remainder carries no sign. When the
    // hundreds are limited the remainder takes up the excess and reaches 100 or more: 3276800
    // gives 32767 and 100. A value that is not a number gets 0 hundreds.
    s.hundreds = hundreds_fit(station) ? static_cast<int16_t>(hundreds)
                 : hundreds > 0.0f     ? int16_t{32767}
                 : hundreds < 0.0f     ? int16_t{-32768}
                                       : int16_t{0};
    s.remainder = std::fabs(static_cast<float>(s.hundreds) * 100.0f - station);
    return s;
}

std::string station_text(float station) {
    // A station whose hundreds do not fit shows both fields as asterisks.
    if (!hundreds_fit(station)) return std::string(5, '*') + "+" + std::string(5, '*');
    const Station s = STAT(station);
    // An integer zero cannot hold a minus sign, so -50 would otherwise read the same as 50. From
    // -100 downwards the hundreds carry the sign themselves.
    const std::string hundreds = station < 0.0f && s.hundreds == 0
                                     ? suite::fmt_A("-0", 5)
                                     : suite::fmt_I(s.hundreds, 5);
    return hundreds + "+" + suite::fmt_F(s.remainder, 5, 2);
}

// Each question has its own loop: an invalid first station repeats the heading and the database
// limits, an invalid last station only its own prompt. End of input at either returns at once with
// end set, and the caller must test that before using the stations.
Range RANGE(int keyboard, int screen) {
    const DBPOS& p = database_position();
    Range r;
    for (;;) {
        blank_lines(2);
        suite::write_line(screen, " SELECT PLOTTING RANGE");
        blank_lines(1);
        suite::write_line(screen, " First station in database is: " + station_text(p.database_first));
        suite::write_line(screen, " Last station in database is: " + station_text(p.database_last));
        blank_lines(2);
        suite::PROMPT(screen, "What is the FIRST station ? ");
        const suite::RealAnswer first = suite::RREAD(keyboard);
        if (first.end) {
            r.end = true;
            return r;
        }
        if (first.bad) continue;
        // Zero is a request for the database's end even when station 0 lies inside the database:
        // with stations from -500 to 1000, entering 0 here gives -500 and entering 0 for the last
        // station gives 1000.
        r.first = first.value < p.database_first || first.value == 0.0f ? p.database_first
                                                                        : first.value;
        break;
    }
    for (;;) {
        suite::PROMPT(screen, "What is the LAST station ?  ");
        const suite::RealAnswer last = suite::RREAD(keyboard);
        if (last.end) {
            r.end = true;
            return r;
        }
        if (last.bad) continue;
        r.last = last.value > p.database_last || last.value == 0.0f ? p.database_last : last.value;
        break;
    }
    blank_lines(3);
    return r;
}

void PAGBEG(int plot_unit) { PLOTS(-1, -1, plot_unit); }

void PAGEND(int, float x, float y) { PLOT(x, y, END_SHEET); }

// The old sheet is ended before the new one begins; first_sheet skips that because no sheet has
// been started yet.
void NEWSHT(int, int screen, int plot_unit, bool first_sheet) {
    if (!first_sheet) PAGEND(plot_unit, 0.0f, 0.0f);
    suite::write_line(screen, " Beginning new sheet");
    PAGBEG(plot_unit);
    OPMES(0, "MURVO - cross sections");
    OPMES(0, created_line());
    // Uses the current section, so RDBEG or RDNXT must already have read the one that opens this
    // sheet.
    OPMES(0, suite::pad("Sheet starts at station " + station_text(section().station), 60));
    OPMES(0, "Mount new sheet and place the pen at origin");
    OPMES(1, "Press return to start plotting");

    const PenPosition here = WHERE();
    PLOT(here.x, here.y, -PEN_UP);

    const SheetStd& sheet = standards().SHEET;
    // A fresh sheet has the whole frame height free: a frame from 1 to 21 gives 20.
    layout().height_left = sheet.frame_top - sheet.frame_bottom;
    TRN2PG();
    // Border and frame are given in sheet units, so ground scaling must be off until they are
    // drawn; SETSCL below turns it on again for the sections.
    CLRSCL();
    if (sheet.border) rectangle(sheet.border_pen, 0.0f, 0.0f, sheet.width, sheet.height);
    if (sheet.frame) {
        rectangle(sheet.frame_pen, sheet.frame_left, sheet.frame_bottom, sheet.frame_right,
                  sheet.frame_top);
    }
    PLTTHS();
    PLTBHS();
    SETSCL();
}

void terminate_run() {
    blank_lines(2);
    suite::write_line(unit_numbers.screen, "     >>> User requested TERMINATION <<<");
    blank_lines(2);
    if (plot_output_open) {
        // Cleared before the call, so that coming back here while the output is being ended cannot
        // end it a second time.
        plot_output_open = false;
        PLEXIT(unit_numbers.plot);
    }
    suite::stop_normally();
}

void MURVO() {
    const UNITS& u = unit_numbers;
    plot_output_open = false;
    suite::EVLOAD(u.environment);
    suite::BANNER(u.screen, "MURVO version 1.32");
    suite::OPNERR(u.catalogue, "ERRMSG.$CT", 0, u.messages);
    // Answers refused and asked again are no errors of the run.
    suite::ask_until_usable([] { GETSTD(unit_numbers.keyboard, unit_numbers.screen, unit_numbers.format); });
    suite::ask_until_usable(open_database);

    SheetStd& sheet = standards().SHEET;
    suite::ask_until_usable([&sheet] {
        sheet.horizontal_scale = ask_scale("What is the HORIZONTAL scale ?  ");
        sheet.vertical_scale = ask_scale("What is the VERTICAL scale ?  ");
    });
    // Needs the sheet width and the TOPSCL and BOTSCL switches, so the standards must be in place
    // by now.
    centreline_dialogue();
    layout().down = false;
    layout().down = yes_or_end(ask_yes_no("Should plotting go DOWN the page (Y/N) ?  "));
    standards().FGSTD.plot = yes_or_end(ask_yes_no("Do you want FINISH GROUND plotted (Y/N) ?  "));
    standards().EXGSTD.plot =
        yes_or_end(ask_yes_no("Do you want EXISTING GROUND plotted (Y/N) ?  "));

    // Comes before the plot file is opened, so a run given up at the range question leaves no plot
    // file behind.
    choose_range();
    // True means the user quit or input ended. The open flag is still false then, so terminate_run
    // leaves the plot output alone.
    if (OPLTFL(u.keyboard, u.screen, u.plot, sheet.width, sheet.height)) terminate_run();
    plot_output_open = true;
    NEWSHT(u.keyboard, u.screen, u.plot, true);

    for (;;) {
        section_loop();
        const Reply more = ask_yes_no("Is there MORE to be plotted (Y/N) ?  ");
        // End of input counts as no here, so the current sheet is ended before the run stops.
        if (more != Reply::yes) {
            PAGEND(u.plot, 0.0f, 0.0f);
            terminate_run();
        }
        // The new range is read before the sheet question, so a new sheet is labelled with the new
        // range's first section. Staying on the sheet keeps the height still left on it.
        choose_range();
        if (!yes_or_end(ask_yes_no("Continue on THIS SHEET (Y/N) ?  "))) {
            NEWSHT(u.keyboard, u.screen, u.plot, false);
        }
    }
}

}  // namespace murvo
