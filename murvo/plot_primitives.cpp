/*
 * Turns pen-plotter calls into metafile elements. A ground point goes from ZPLOT through MAPPER,
 * which scales and turns it, to MPLOT, which cuts the stroke into dashes, and on to PLOT, which
 * adds the origin and emits a move or a draw. The calls share the pen state, the page mapping and
 * the dash position, the last kept in the line-style standards, so LINSTL must precede the strokes
 * it styles. PLOTS begins a picture, PLOT with END_SHEET ends it, and DOEND ends the metafile.
 */
#include "murvo/plot_primitives.hpp"

#include <cmath>
#include <string>

#include "murvo/metafile.hpp"
#include "murvo/standards_file.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/program.hpp"

namespace murvo {
namespace {

constexpr int KEYBOARD = 5;
constexpr int SCREEN = 6;
constexpr int MESSAGE_UNIT = 6;  // the line-style error goes here

PLOTTER pen_state;
XFORM mapping;

bool is_draw(int pen_code) { return pen_code == 2 || pen_code == -2; }

LineStyleStd& dashes() { return standards().LSTYLE; }

// Pen of the current dash element: odd elements are drawn, even ones skipped.
int element_pen() { return dashes().index % 2 == 1 ? PEN_DOWN : PEN_UP; }

// The element count of the current style; the index wraps from it back to 1.
int element_count() {
    const LineStyleStd& ls = dashes();
    if (ls.style < 1 || ls.style > 5) return 1;
    const int count = ls.count[static_cast<std::size_t>(ls.style - 1)];
    // The clamp to 1 to 10 keeps the wrap of the dash index within the range element_length
    // accepts.
    return count < 1 ? 1 : count > 10 ? 10 : count;
}

float element_length() {
    const LineStyleStd& ls = dashes();
    const int i = ls.index < 1 ? 1 : ls.index > 10 ? 10 : ls.index;
    return ls.length[static_cast<std::size_t>(i - 1)];
}

}  // namespace

PLOTTER& plotter() { return pen_state; }
XFORM& xform() { return mapping; }

void reset_plotter() {
    pen_state = PLOTTER{};
    mapping = XFORM{};
    LineStyleStd& ls = dashes();
    ls.style = 0;
    ls.index = 1;
    ls.used = 0;
    ls.length.fill(0);
}

void system_pause(std::string_view text) {
    suite::write_line(SCREEN, " " + std::string(text));
    std::string answer;
    suite::read_line(KEYBOARD, answer);
}

void PLOTS(int, int, int plot_unit) {
    // A unit that is already open is kept, so a further call starts a new picture in the same file
    // with origin and pen reset.
    if (!suite::is_open(plot_unit)) {
        if (MFOPEN(plot_unit, std::string(40, ' '))) suite::STOP("COULD NOT OPEN PLOTTER", 1);
    }
    pen_state.current_x = pen_state.current_y = 0;
    pen_state.origin_x = pen_state.origin_y = 0;
    pen_state.pen = 1;
    pen_state.unit = static_cast<int16_t>(plot_unit);
    pen_state.factor = 1.0f;
    MFBPIC();
    DOPEN(1);
}

void PLOT(float x, float y, int pen_code) {
    PLOTTER& p = pen_state;
    if (x == CONTINUE) x = p.current_x;
    if (y == CONTINUE) y = p.current_y;
    p.current_x = x * p.factor;
    p.current_y = y * p.factor;
    float ax = p.current_x + p.origin_x;
    float ay = p.current_y + p.origin_y;
    // Only the absolute point is held at 0; the stored position keeps the requested value. With
    // origin 2 and x = -5 the pen goes to 0, while WHERE still reports -5.
    if (ax < 0) ax = 0;
    if (ay < 0) ay = 0;
    if (is_draw(pen_code))
        MFDRW2(ax / COORDINATE_RANGE, ay / COORDINATE_RANGE);
    else
        MFMOV2(ax / COORDINATE_RANGE, ay / COORDINATE_RANGE);
    // The new origin is the absolute point just reached, and the relative position becomes 0, so
    // the pen itself stays put. With origin 1, x = 3 and pen code -3, the origin becomes 4.
    if (pen_code < 0) {
        p.origin_x = ax;
        p.origin_y = ay;
        p.current_x = p.current_y = 0;
    }
    if (pen_code == END_SHEET) {
        MFEPIC();
        MFDMP();
    }
}

PenPosition WHERE() { return {pen_state.current_x, pen_state.current_y, pen_state.factor}; }

void NEWPEN(int pen) {
    // Pens 1 to 4 repeat: 5 gives 1 and 8 gives 4.
    const int p = ((pen - 1) % 4) + 1;  // the remainder keeps the sign of pen - 1
    DOPEN(p);
    pen_state.pen = static_cast<int16_t>(p);
}

void SETPEN(int pen) { NEWPEN(pen); }

void DOPEN(int pen) { MFPEN(static_cast<int16_t>(pen)); }

void LINSTL(int style) {
    if (style > 5 || style < 0) {
        system_pause("bad line style in - LINSTL");
        style = 0;
    }
    LineStyleStd& ls = dashes();
    ls.style = static_cast<int16_t>(style);
    // Each call restarts the pattern at its first element, even when the style is unchanged.
    ls.index = 1;
    ls.used = 0;
    if (style == 0) return;

    // A pattern needs 2 to 10 elements, none negative and not all 0, or it would never
    // advance along a line.
    const auto& pattern = ls.element[static_cast<std::size_t>(style - 1)];
    const int count = ls.count[static_cast<std::size_t>(style - 1)];
    bool defined = count >= 2 && count <= 10;
    if (defined) {
        bool any_length = false;
        for (int i = 0; i < count; ++i) {
            if (pattern[static_cast<std::size_t>(i)] < 0) defined = false;
            if (pattern[static_cast<std::size_t>(i)] > 0) any_length = true;
        }
        defined = defined && any_length;
    }
    if (!defined) {
        suite::write_line(MESSAGE_UNIT,
                          " ***ERROR*** Line style" + suite::fmt_I(style, 3) + " not defined");
        // Style 0 makes MPLOT draw solid, so lines still appear when the pattern is unusable.
        ls.style = 0;
        return;
    }
    // Patterns are stored in thousandths of a sheet unit: 250 becomes 0.25. Entries beyond count
    // keep old values, which the wrapping index does not reach.
    for (int i = 0; i < count; ++i)
        ls.length[static_cast<std::size_t>(i)] =
            static_cast<float>(pattern[static_cast<std::size_t>(i)]) / 1000.0f;
}

void MPLOT(float x, float y, int pen_code) {
    LineStyleStd& ls = dashes();
    // A move also restarts the pattern, so the next line begins with element 1, a drawn one.
    if (ls.style == 0 || !is_draw(pen_code)) {
        PLOT(x, y, pen_code);
        ls.index = 1;
        ls.used = 0;
        return;
    }
    const PenPosition start = WHERE();
    float sx = start.x;
    float sy = start.y;
    // CONTINUE is resolved here because the segment length needs real coordinates.
    const float tx = x == CONTINUE ? sx : x;
    const float ty = y == CONTINUE ? sy : y;
    const float dx = tx - sx;
    const float dy = ty - sy;
    float d = std::sqrt(dx * dx + dy * dy);
    // A segment longer than the diagonal of the plot file's range cannot lie on the sheet:
    // dashes along it would fall outside (onto the edge of the range) and their number has no
    // bound, so it is one stroke with the current element.
    if (!std::isfinite(d) || d * std::fabs(start.factor) > PLOT_RANGE_DIAGONAL) {
        PLOT(tx, ty, pen_code < 0 ? -element_pen() : element_pen());
        return;
    }
    if (d <= 0.0001f) return;

    const float ux = dx / d;
    const float uy = dy / d;
    // What is left of the element begun on the previous segment, so dashes run on around the
    // corners of a line.
    float rest = element_length() - ls.used;
    // With elements 0.25 and 0.1 and a segment of 0.5, this draws 0.25, skips 0.1 and leaves 0.15
    // for the stroke after the loop. An element of length 0 takes nothing from d; the loop still
    // ends because LINSTL demands at least one positive element.
    while (d >= rest) {
        if (rest > 0 && d - rest == d) {
            // So long a segment that a dash no longer shortens it: reach the target with the
            // current element and start the element afresh there.
            PLOT(tx, ty, pen_code < 0 ? -element_pen() : element_pen());
            ls.used = 0;
            return;
        }
        const float px = sx + rest * ux;
        const float py = sy + rest * uy;
        PLOT(px, py, element_pen());
        // Pen up or down follows from the index, so with an odd count the last element and the
        // first are both drawn, one after the other.
        ls.index = static_cast<int16_t>(ls.index >= element_count() ? 1 : ls.index + 1);
        d -= rest;
        rest = element_length();
        sx = px;
        sy = py;
    }
    // If the loop did not run, this adds d to the length already used; if it did, rest is a full
    // element and the result is d alone, 0.15 in the example above.
    ls.used = element_length() - rest + d;
    // The sign of the pen code is passed on just for this final stroke, so the origin moves to the
    // target and not to a dash end.
    PLOT(tx, ty, pen_code < 0 ? -element_pen() : element_pen());
}

void SETSCL() { mapping.scaling_off = false; }
void CLRSCL() { mapping.scaling_off = true; }

Mapped MAPPER(float x, float y, float angle) {
    if (!mapping.scaling_off) {
        x = x * mapping.x_factor + mapping.x_origin;
        y = y * mapping.y_factor + mapping.y_origin;
    }
    // A clockwise quarter turn, applied after scaling so that rotation_width is in sheet units.
    // With width 10, the point (3, 2) goes to (2, 7) and angle 0 to -90.
    if (!mapping.no_rotation) {
        const float turned_x = y;
        const float turned_y = mapping.rotation_width - x;
        x = turned_x;
        y = turned_y;
        angle -= 90.0f;
    }
    return {x, y, angle};
}

void ZPLOT(float x, float y, int pen_code) {
    const Mapped m = MAPPER(x, y, 0.0f);
    MPLOT(m.x, m.y, pen_code);
}

void ZSYMBL(float x, float y, float height, std::string_view text, int symbol, float angle,
            int count) {
    const Mapped m = MAPPER(x, y, angle);
    SYMBOL(m.x, m.y, height, text, symbol, m.angle, count);
}

void ZNUMBR(float x, float y, float height, float value, float angle, int decimals) {
    const Mapped m = MAPPER(x, y, angle);
    NUMBER(m.x, m.y, height, value, m.angle, decimals);
}

void OPMES(int mode, std::string_view text) {
    if (mode == 0)
        MFMWOP(text);
    else
        MFMWIP(text);
}

void DOEND() { MFEND(); }

void PLEXIT(int) { DOEND(); }

}  // namespace murvo
