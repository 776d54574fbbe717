// The plot-file dialogue and the opening of the plot metafile.
#include <cmath>
#include <string>

#include "murvo/metafile.hpp"
#include "murvo/plot_primitives.hpp"
#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace murvo {

// Opens the metafile and records the sheet's extent as its first element after the opening ones,
// ahead of any picture.
void PLINIT(int plot_unit, std::string_view name, float width, float height) {
    if (MFOPEN(plot_unit, name)) suite::STOP("Could not open META FILE", 1);
    // The mapping is still in its start state with scaling off here: (height, -width).
    const Mapped m = MAPPER(width, height, 0.0f);
    // A sheet 34 wide and 22 high maps to (22, -34), so the signs are dropped and the extent is
    // written as 22 by 34, each as a fraction of the coordinate range.
    MFSNDC(std::fabs(m.x) / COORDINATE_RANGE, std::fabs(m.y) / COORDINATE_RANGE, 0.0f);
}

// Returns false once the plot file is open and started, true when the user quits or input ends; on
// true no file has been opened.
bool OPLTFL(int keyboard, int screen, int plot_unit, float sheet_width, float sheet_height) {
    // PLINIT relies on scaling being off, otherwise the sheet size would be mapped as ground
    // distances.
    CLRSCL();
    for (;;) {
        const suite::Answer name = suite::ask_name(keyboard, screen, "Enter name of plot file ? ", 40);
        if (name.end) return true;
        // The format file, the database or any other file of the run is never overwritten.
        if (suite::in_use(name.text)) {
            suite::write_line(screen, suite::in_use_line(name.text));
            continue;
        }
        const suite::FileTest test = suite::FLTHER(name.text);
        // A new name is opened without further questions. An existing file would be replaced by
        // MFOPEN, so it needs the explicit choice below.
        if (!test.exists) {
            PLINIT(plot_unit, name.text, sheet_width, sheet_height);
            return false;
        }
        suite::write_line(screen, std::string(" **WARNING** the file ") + suite::BELL +
                                      suite::pad(name.text, 40));
        suite::write_line(screen, "     exist as " + suite::pad(test.full_name, 40));
        suite::write_line(screen, "");
        suite::write_line(screen, "");
        // Repeats the menu until the choice is usable; an unreadable answer and a number outside 1
        // to 3 get different messages.
        for (;;) {
            suite::write_line(screen, "     SELECT OPTION");
            suite::write_line(screen, "");
            suite::write_line(screen, "     1 - overwrite file");
            suite::write_line(screen, "     2 - select new name");
            suite::write_line(screen, "     3 - QUIT");
            suite::write_line(screen, "");
            suite::write_line(screen, "");
            suite::PROMPT(screen, "Enter selection > ");
            const suite::IntAnswer choice = suite::IREAD(keyboard);
            // End of input counts as QUIT, so the existing file is left untouched.
            if (choice.end) return true;
            if (choice.bad) {
                suite::write_line(screen, std::string(" ***ERROR*** invalid answer") + suite::BELL);
                continue;
            }
            if (choice.value == 1) {
                PLINIT(plot_unit, name.text, sheet_width, sheet_height);
                return false;
            }
            // Leaves only the menu loop; the outer loop then asks for another name and tests it
            // afresh.
            if (choice.value == 2) break;
            if (choice.value == 3) return true;
            suite::write_line(screen, std::string(" ***ERROR*** invalid selection ") + suite::BELL);
        }
    }
}

}  // namespace murvo
