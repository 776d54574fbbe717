#pragma once
// The pen-plotter call layer: pen moves with a movable origin, pens, dashed lines, text,
// markers, numbers and station numbers, operator messages and the page mapping from ground
// offsets and elevations to sheet positions. Every effect becomes a metafile element.
// Lengths are sheet units unless the ground mapping is applied; angles are degrees
// counter-clockwise from the sheet's x axis. An x or y of exactly 999.0 given to PLOT, MPLOT,
// SYMBOL or NUMBER means the current coordinate (text continues where the last one ended).
#include <cstdint>
#include <string>
#include <string_view>

#include "plotfile/element_codes.hpp"

namespace murvo {

inline constexpr float CONTINUE = 999.0f;
inline constexpr float COORDINATE_RANGE = plotfile::COORDINATE_RANGE;  // sheet units of the metafile's range
inline constexpr float PLOT_RANGE_DIAGONAL = COORDINATE_RANGE * 1.4142136f;

// Pen codes: 2 or -2 draw, anything else moves; negative makes the end point the new origin;
// 999 ends the sheet.
inline constexpr int PEN_DOWN = 2;
inline constexpr int PEN_UP = 3;
inline constexpr int END_SHEET = 999;

struct PLOTTER {
    float current_x = 0;   // pen position relative to the origin
    float current_y = 0;
    float origin_x = 0;    // origin in absolute sheet coordinates
    float origin_y = 0;
    int16_t pen = 0;       // last pen selected
    int16_t unit = 0;      // the plot file
    float factor = 1.0f;   // plotting factor, always 1.0
};

// The page mapping. All zero or false at start: scaling on with zero factors, and a quarter
// turn with rotation width 0.
struct XFORM {
    float x_factor = 0;
    float y_factor = 0;
    float x_origin = 0;
    float y_origin = 0;
    float rotation_width = 0;
    bool no_rotation = false;
    bool scaling_off = false;
};

PLOTTER& plotter();
XFORM& xform();
// Resets PLOTTER, XFORM and the dash state (the dash patterns themselves belong to the
// standards).
void reset_plotter();

// The system's pause: shows the text on the screen and waits for the operator to press return
// (any answer line, or the end of keyboard input, resumes the run).
void system_pause(std::string_view text);

void PLOTS(int buffer, int size, int plot_unit);
void PLOT(float x, float y, int pen_code);

struct PenPosition {
    float x = 0;
    float y = 0;
    float factor = 0;
};
PenPosition WHERE();

void NEWPEN(int pen);
void SETPEN(int pen);
void LINSTL(int style);
void MPLOT(float x, float y, int pen_code);

void SETSCL();
void CLRSCL();

struct Mapped {
    float x = 0;
    float y = 0;
    float angle = 0;
};
Mapped MAPPER(float x, float y, float angle);

void ZPLOT(float x, float y, int pen_code);
void ZSYMBL(float x, float y, float height, std::string_view text, int symbol, float angle,
            int count);
void ZNUMBR(float x, float y, float height, float value, float angle, int decimals);

// count above 0: the first count characters of text; count 0 or below: one symbol (below 16 a
// marker, else a character); count -2 draws to the start point instead of moving there.
void SYMBOL(float x, float y, float height, std::string_view text, int symbol, float angle,
            int count);
void NUMBER(float x, float y, float height, float value, float angle, int decimals);

struct Encoded {
    std::string text;     // `capacity` characters: the digits then blanks, or all "*"
    int16_t length = 0;   // characters produced
    bool failed = false;
};
// Decimals 0 and -1 give an integer without a decimal point; rounding is half up in magnitude.
Encoded RENCOD(float value, int decimals, int capacity = 20);

// The drawn length of a number, in full character heights.
float STRING(float value, float height, int decimals);

// A station number as hundreds+remainder at a mapped point; mode 1 starts the text at the
// point, any other mode centres the "+" on it.
void STASUN(float x, float y, float height, float value, float angle, int decimals, int mode);

void OPMES(int mode, std::string_view text);  // mode 0 no pause, else with pause

// The plot-file dialogue; returns true on end of input or when the operator chose to quit.
bool OPLTFL(int keyboard, int screen, int plot_unit, float sheet_width, float sheet_height);
void PLINIT(int plot_unit, std::string_view name, float width, float height);
void DOPEN(int pen);
void DOEND();
// Ends all plot output (end of metafile, which closes the plot file).
void PLEXIT(int plot_unit);

}  // namespace murvo
