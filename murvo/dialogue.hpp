#pragma once
// The plotter's run: the console dialogue, the loop over sections and sheets, the start and end
// of every sheet, and the station display as hundreds+remainder.
#include <cstdint>
#include <string>

namespace murvo {

struct UNITS {
    int16_t keyboard = 5;
    int16_t screen = 6;
    int16_t messages = 6;  // the error reporter and the line-style error
    int16_t catalogue = 23;
    int16_t environment = 14;
    int16_t format = 1;
    int16_t database = 2;
    int16_t plot = 30;
    int16_t header_record = 1;  // number of the database's header record
};

UNITS& units();

// The whole run.
void MURVO();

// A station as hundreds (truncated toward zero) and remainder |hundreds x 100 - station|.
struct Station {
    int16_t hundreds = 0;
    float remainder = 0;
};
Station STAT(float station);
// The station as shown on the screen and the sheet: hundreds in 5 columns, "+", remainder in
// 5 columns with 2 decimals. A station between -100 and 0 keeps its sign ("   -0+50.00");
// one whose hundreds do not fit 16 bits, or that is not a number, shows "*****+*****".
std::string station_text(float station);

struct Range {
    float first = 0;
    float last = 0;
    bool end = false;  // end of keyboard input
};
// Asks for the plotting range; 0 or a value beyond the database means the database's end.
Range RANGE(int keyboard, int screen);

// Ends the current sheet unless this is the first one, and starts and decorates a new one.
void NEWSHT(int keyboard, int screen, int plot_unit, bool first_sheet);
void PAGBEG(int plot_unit);
void PAGEND(int plot_unit, float x, float y);

// Termination: the termination line, the end of the plot output and "NORMALLY".
[[noreturn]] void terminate_run();

}  // namespace murvo
