/*
 * Reads an alignment from command cards in two phases and has it cut into stations element by
 * element. The first phase gathers the reference point, interval, extent, optional first and last
 * stations, selected stations and clipping boundary; the second turns each bearing, inverse or
 * curve card into an end point and end station and passes it to the cutting routines. Both work on
 * the shared alignment record, so phase one must be complete before phase two. Card errors are
 * reported and remembered while reading goes on, and each phase sums them up once at its end.
 */
#include "tolm/alignment.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "model/boundary.hpp"
#include "model/boundary_inside.hpp"
#include "model/model_files.hpp"
#include "model/single_trig.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "tolm/section_geometry.hpp"
#include "tolm/stations.hpp"
#include "tolm/tolm_state.hpp"

namespace tolm {

namespace {

// Angles are single precision radians, counter-clockwise from the x axis (east), so a quarter turn
// points north and three quarters south.
constexpr float degree = 0.0174533f;
constexpr float quarter_turn = 1.5707963f;
constexpr float three_quarter_turn = 4.712389f;
constexpr float least_radius = 0.001f;

// Keyword files: lines each must hold, so that the end of the file reads as the phase's end.
constexpr int phase1_keywords = 11;
// Must equal the number of enumerators in Phase2, as phase1_keywords must for Phase1.
constexpr int phase2_keywords = 10;

constexpr int interval_not_positive = 240;
constexpr int straight_without_length = 241;
constexpr int too_many_sections_message = 303;

// These are the numbers a card's command carries while the TOLMP1.CMD vocabulary is loaded. The
// Phase2 numbers overlap them, so a command means something only together with the vocabulary in
// force.
enum Phase1 {
    cmd_reference = 1,
    cmd_interval,
    cmd_extent,
    cmd_first_station,
    cmd_select,
    cmd_last_station,
    cmd_exist,
    cmd_finish,
    cmd_define_boundary,
    cmd_continuation,
    cmd_stop1
};

enum Phase2 {
    cmd_ne = 1,
    cmd_nw,
    cmd_sw,
    cmd_se,
    cmd_inverse,
    cmd_radius_point,
    cmd_right_curve,
    cmd_left_curve,
    cmd_stop2,
    cmd_end
};

// Value n (from 1) of the card; past the stored values it reads as 0.
double value(const suite::Card& card, int n) {
    // Both limits are tested because count can be larger than the number of stored values, as
    // happens for a card with too many.
    if (n < 1 || n > card.count || static_cast<std::size_t>(n) > card.values.size()) return 0.0;
    return card.values[static_cast<std::size_t>(n - 1)];
}

float single(const suite::Card& card, int n) { return static_cast<float>(value(card, n)); }

void report(int number, const char* routine, const char* text, float real = 0.0f) {
    suite::ERROR(number, routine, text, real, 0);
}

// Replaces the vocabulary in force and checks that it holds the expected number of keywords. It
// must run before the first card of a phase is read.
void load_vocabulary(const char* name, int keywords) {
    const TLUNIT& u = units();
    suite::CMNDIN(u.screen, u.vocabulary, name);
    suite::check_vocabulary(keywords, "RDXNPT", name);
}

[[noreturn]] void stop_card() {
    suite::write_line(units().screen, " STOP command in input file - TOLM terminated");
    suite::stop_requested();
}

// Degrees, minutes and seconds from value `first` on, in radians.
float angle_from(const suite::Card& card, int first) {
    // Minutes and seconds may be left off, since missing values read as 0. Values 30, 15 and 36
    // give 30 + 0.25 + 0.01 = 30.26 degrees.
    const float b = single(card, first) + single(card, first + 1) / 60.0f +
                    single(card, first + 2) / 3600.0f;
    return b * degree;
}

// The origin is subtracted in double precision before narrowing. Near 500000 a float moves in
// steps of about 0.03, so narrowing first would lose the centimetres; 500123.45 less an origin of
// 500000 keeps them.
float model_x(double x) { return static_cast<float>(x - model::model_header().X0); }
float model_y(double y) { return static_cast<float>(y - model::model_header().Y0); }

// An element that would give more sections than any alignment needs is refused.
bool refused_as_too_long(float end_station, const char* routine, const char* keyword) {
    if (!too_many_sections(end_station)) return false;
    report(too_many_sections_message, routine, keyword);
    return true;
}

// Cuts the straight to the end point held in the alignment, refusing one without length.
Outcome straight(const char* routine, const char* keyword) {
    ALNREC& a = alignment();
    // Tests the stored points, not the length on the card: a tiny length can vanish when it is
    // added to a large coordinate in single precision. The negated form also refuses a NaN.
    if (!(DIST2(a.x, a.y, a.end_x, a.end_y) > 0.0f)) {
        report(straight_without_length, routine, keyword);
        return Outcome{true, false};
    }
    if (refused_as_too_long(a.end_station, routine, keyword)) return Outcome{true, false};
    // The second part of the outcome is the cutting routine's answer; when true, it ends phase
    // two.
    return Outcome{false, PRCLIN()};
}

enum class Quadrant { ne, nw, sw, se };

Outcome bearing(const suite::Card& card, Quadrant q, const char* routine, const char* keyword,
                const char* length_text) {
    // A card holds a length and an angle of one to three values, so two to four values in all.
    if (card.count < 2) {
        report(33, routine, keyword);
        return Outcome{true, false};
    }
    if (card.count > 4) {
        report(39, routine, keyword);
        return Outcome{true, false};
    }
    const float length = single(card, 1);
    if (!(length > 0.0f)) {
        report(46, routine, length_text, length);
        return Outcome{true, false};
    }
    // The angle is measured from north or south towards east or west and is turned here into a
    // direction from the x axis. For 30 degrees, NE gives 60, NW 120, SW 240 and SE 300 degrees.
    const float b = angle_from(card, 2);
    float direction = 0;
    switch (q) {
        case Quadrant::ne: direction = quarter_turn - b; break;
        case Quadrant::nw: direction = quarter_turn + b; break;
        case Quadrant::sw: direction = three_quarter_turn - b; break;
        case Quadrant::se: direction = three_quarter_turn + b; break;
    }
    ALNREC& a = alignment();
    const P2 end = TRVRSE(a.x, a.y, length, direction);
    // straight() reads the end point from the alignment, so it has to be stored before it is
    // checked; the old values are kept in order to undo that if the element is refused.
    const float end_x = a.end_x, end_y = a.end_y, end_station = a.end_station;
    a.end_x = end.x;
    a.end_y = end.y;
    a.end_station = a.station + length;
    const Outcome o = straight(routine, keyword);
    if (o.error) {
        a.end_x = end_x;
        a.end_y = end_y;
        a.end_station = end_station;
    }
    return o;
}

Outcome curve(const suite::Card& card, float sense, const char* routine, const char* keyword,
              const char* radius_text) {
    ALNREC& a = alignment();
    float radius = 0;
    float cx = 0, cy = 0;
    int angle_first = 1;
    // With a radius point set, the card holds only the angle, one to three values, and the radius
    // is the distance from the current point. Otherwise the radius comes first and the angle
    // starts at value 2.
    if (a.radius_given) {
        if (card.count < 1) {
            report(32, routine, keyword);
            return Outcome{true, false};
        }
        if (card.count > 3) {
            report(38, routine, keyword);
            return Outcome{true, false};
        }
        radius = DIST2(a.x, a.y, a.radius_x, a.radius_y);
        if (!(radius > least_radius)) {
            report(47, routine, radius_text, radius);
            return Outcome{true, false};
        }
        cx = a.radius_x;
        cy = a.radius_y;
    } else {
        if (card.count < 2) {
            report(33, routine, keyword);
            return Outcome{true, false};
        }
        if (card.count > 4) {
            report(39, routine, keyword);
            return Outcome{true, false};
        }
        radius = single(card, 1);
        if (!(radius >= least_radius)) {
            report(47, routine, radius_text, radius);
            return Outcome{true, false};
        }
        // The centre lies square to the current direction, on the left for sense +1 and on the
        // right for -1.
        const P2 centre = TRVRSE(a.x, a.y, radius, a.direction + sense * quarter_turn);
        cx = centre.x;
        cy = centre.y;
        angle_first = 2;
    }
    const float delta = angle_from(card, angle_first);
    // Arc length is angle times radius, which is why the angle must be in radians.
    const float end_station = a.station + delta * radius;
    // Checked before the alignment is touched, so a refused curve leaves nothing to undo.
    if (refused_as_too_long(end_station, routine, keyword)) return Outcome{true, false};
    a.end_station = end_station;
    // The end is found by turning the line from centre to start through delta. At (0, 0) heading
    // east, a left curve of radius 100 and 90 degrees has its centre at (0, 100); phi0 is -90
    // degrees, phi1 is 0 and the end is (100, 100), about 157.08 further on.
    const float phi0 = model::atan2_single(a.y - cy, a.x - cx);
    const float phi1 = phi0 + sense * delta;
    const P2 end = TRVRSE(cx, cy, radius, phi1);
    a.end_x = end.x;
    a.end_y = end.y;
    // The curve is cut about the centre held in the radius point.
    a.radius_x = cx;
    a.radius_y = cy;
    return Outcome{false, PRCCRV(radius, delta, sense)};
}

// Ascending exchange sort, finished by a pass without an exchange. Equal stations are not swapped,
// which guarantees that it ends, and duplicates stay in the list.
void sort_selected() {
    ALNREC& a = alignment();
    const int n = a.nselected;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < n; ++i) {
            auto& s = a.selected;
            const auto k = static_cast<std::size_t>(i);
            if (s[k] > s[k + 1]) {
                std::swap(s[k], s[k + 1]);
                exchanged = true;
            }
        }
    }
}

// Appends the values of one SELECT line; false when the list would overflow.
bool append_selected(const suite::Card& card) {
    ALNREC& a = alignment();
    // A line with too many values arrives with one count more than the values stored.
    const int n = std::min(card.count, value_limit);
    // Tested for the whole line before anything is stored, so the array is never overrun. On
    // overflow the entire list is dropped, including earlier lines.
    if (a.nselected + n > selected_limit) {
        report(43, "SELECT", " ");
        a.nselected = 0;
        return false;
    }
    for (int i = 1; i <= n; ++i) a.selected[static_cast<std::size_t>(a.nselected++)] = single(card, i);
    return true;
}

bool define_boundary(const suite::Card& card) {
    // The boundary commands have a vocabulary of their own. Phase one's must be back before P1PROC
    // reads another card, or that card's command would be matched against the wrong list.
    load_vocabulary("BOUNDARY.CMD", 6);
    const bool error = model::DEFBND(card, value_limit);
    boundary().defined = true;
    load_vocabulary("TOLMP1.CMD", phase1_keywords);
    return error;
}

// Takes the boundary into model coordinates for clipping; a boundary the commands refused
// (fewer than three vertices) is not used.
void set_up_boundary() {
    TLBND& b = boundary();
    // Cleared first, so that either early return leaves clipping switched off.
    b.usable = false;
    if (!b.defined) return;
    const model::TMBND& read = model::boundary();
    // The first test asks whether a boundary command was given at all, this one whether it
    // produced a boundary.
    if (!read.defined) return;
    b.NB = read.NB;
    b.XB = read.XB;
    b.YB = read.YB;
    b.edges = model::ORGBND(b.XB, b.YB, b.NB);
    b.usable = true;
}

}  // namespace

// True for FINISH, false for EXIST; either card ends phase one.
void SETTYP(bool finish) { alignment().finish = finish; }

// Drops the selected stations before the limit by moving the others forward in place, so a sorted
// list stays sorted. With a limit of 100, the list 50, 100, 150 becomes 100, 150: a station at the
// limit stays.
void ELMSEL(float limit) {
    ALNREC& a = alignment();
    int kept = 0;
    for (int i = 0; i < a.nselected; ++i) {
        const float s = a.selected[static_cast<std::size_t>(i)];
        if (!(s < limit)) a.selected[static_cast<std::size_t>(kept++)] = s;
    }
    a.nselected = static_cast<int16_t>(kept);
}

bool RFSTAT(const suite::Card& card) {
    if (card.count != 3) {
        report(29, "RFSTAT", "REFERENCE");
        return true;
    }
    ALNREC& a = alignment();
    a.station = single(card, 1);
    // The station is kept as given, while the coordinates become relative to the model origin,
    // like the other positions in the alignment.
    a.x = model_x(value(card, 2));
    a.y = model_y(value(card, 3));
    a.reference_given = true;
    return false;
}

bool INTRVL(const suite::Card& card) {
    if (card.count != 1) {
        report(27, "INTRVL", "INTERVAL");
        return true;
    }
    const float interval = single(card, 1);
    // Stations would never advance.
    if (!(interval > 0.0f)) {
        report(interval_not_positive, "INTRVL", "INTERVAL", interval);
        return true;
    }
    ALNREC& a = alignment();
    a.interval = interval;
    a.interval_given = true;
    return false;
}

bool EXTENT(const suite::Card& card) {
    if (card.count != 2) {
        report(29, "EXTENT", "EXTENT");
        return true;
    }
    ALNREC& a = alignment();
    a.left = single(card, 1);
    a.right = single(card, 2);
    a.extent_given = true;
    return false;
}

// Optional: P1PROC falls back on the reference station when this card is absent.
bool SETBEG(const suite::Card& card) {
    if (card.count != 1) {
        report(27, "SETBEG", "FIRST STATION");
        return true;
    }
    ALNREC& a = alignment();
    a.first = single(card, 1);
    a.first_given = true;
    return false;
}

bool LSTSTA(const suite::Card& card) {
    if (card.count != 1) {
        report(27, "LSTSTA", "LAST STATION");
        return true;
    }
    ALNREC& a = alignment();
    a.last = single(card, 1);
    a.last_given = true;
    return false;
}

// Starts a new list each time, so a later SELECT replaces an earlier one. Continuation lines can
// only be recognised by reading on, so the first card that is not one is handed back in
// result.next for the caller to process.
SelectEnd SELECT(const suite::Card& first) {
    SelectEnd result;
    alignment().nselected = 0;
    // The reader has reported a line of too many values; its stored values are taken.
    if (first.count > value_limit) result.error = true;
    if (!append_selected(first)) {
        result.error = true;
        return result;
    }
    for (;;) {
        suite::Card card = suite::DRDCRD(value_limit);
        if (card.error) {
            result.error = true;
            return result;
        }
        if (card.command != cmd_continuation) {
            // Sorting waits until the last continuation line is in, since the values may come in
            // any order across the lines.
            sort_selected();
            result.has_next = true;
            result.next = std::move(card);
            return result;
        }
        if (card.count > value_limit) result.error = true;
        if (!append_selected(card)) {
            result.error = true;
            return result;
        }
    }
}

void P1PROC() {
    bool error = false;
    suite::Card card = suite::DRDCRD(value_limit);
    // Each turn handles the card in hand and reads the next at the bottom, which lets a card
    // returned by SELECT take its turn without another read.
    for (bool ended = false; !ended;) {
        if (card.error) {
            error = true;
            card = suite::DRDCRD(value_limit);
            continue;
        }
        switch (card.command) {
            case cmd_reference: error |= RFSTAT(card); break;
            case cmd_interval: error |= INTRVL(card); break;
            case cmd_extent: error |= EXTENT(card); break;
            case cmd_first_station: error |= SETBEG(card); break;
            case cmd_last_station: error |= LSTSTA(card); break;
            case cmd_select: {
                SelectEnd s = SELECT(card);
                error |= s.error;
                if (s.has_next) {
                    card = std::move(s.next);
                    // Goes back to the loop's start, past the read at the bottom, which would
                    // otherwise overwrite the card just taken over.
                    continue;
                }
                break;
            }
            case cmd_exist:
            case cmd_finish:
                SETTYP(card.command == cmd_finish);
                ended = true;
                break;
            case cmd_define_boundary: error |= define_boundary(card); break;
            // Continuation lines are used up inside SELECT, so one arriving here follows no SELECT
            // that could take it.
            case cmd_continuation:
                report(42, "P1PROC", " ");
                error = true;
                break;
            // STOP ends the program here, and so does any command number without a case of its
            // own.
            default: stop_card();
        }
        if (!ended) card = suite::DRDCRD(value_limit);
    }

    // Required cards are checked only now because they may come in any order; each missing one
    // gets its own report.
    ALNREC& a = alignment();
    if (!a.reference_given) {
        report(23, "P1PROC", " ");
        error = true;
    }
    if (!a.interval_given) {
        report(24, "P1PROC", " ");
        error = true;
    }
    if (!a.extent_given) {
        report(25, "P1PROC", " ");
        error = true;
    }
    if (error) report(26, "P1PROC", "During PHASE I");

    // With a reference station of 1000 and a first station of 1050, cutting starts at 1050 and
    // selected stations below that are dropped.
    const float start = a.first_given ? a.first : a.station;
    a.base = start;
    a.cut = start;
    ELMSEL(start);
    set_up_boundary();
}

Outcome NEAST(const suite::Card& card) { return bearing(card, Quadrant::ne, "NEAST", "NE", "NE"); }
Outcome NWEST(const suite::Card& card) { return bearing(card, Quadrant::nw, "NWEST", "NW", " "); }
Outcome SWEST(const suite::Card& card) { return bearing(card, Quadrant::sw, "SWEST", "SW", "SW"); }
Outcome SEAST(const suite::Card& card) { return bearing(card, Quadrant::se, "SEAST", "SE", "SE"); }

Outcome INVERS(const suite::Card& card) {
    if (card.count != 2) {
        report(28, "INVERS", "INVERSE");
        return Outcome{true, false};
    }
    ALNREC& a = alignment();
    // Converted to model coordinates first, so that the length is measured between points on the
    // same origin.
    const float x = model_x(value(card, 1));
    const float y = model_y(value(card, 2));
    const float length = DIST2(a.x, a.y, x, y);
    if (!(length > 0.0f)) {
        report(straight_without_length, "INVERS", "INVERSE");
        return Outcome{true, false};
    }
    // Both checks come before the end point is stored, so unlike a bearing a refused card needs
    // nothing restored.
    if (refused_as_too_long(a.station + length, "INVERS", "INVERSE")) return Outcome{true, false};
    a.end_x = x;
    a.end_y = y;
    a.end_station = a.station + length;
    return Outcome{false, PRCLIN()};
}

// Only stores the point; the next curve card takes its radius from it and then needs no radius of
// its own.
bool SETRPT(const suite::Card& card) {
    if (card.count != 2) {
        report(28, "SETRPT", "RADIUS POINT");
        return true;
    }
    ALNREC& a = alignment();
    a.radius_x = model_x(value(card, 1));
    a.radius_y = model_y(value(card, 2));
    a.radius_given = true;
    return false;
}

Outcome RGHCRV(const suite::Card& card) {
    return curve(card, -1.0f, "RGHCRV", "RIGHT CURVE", "RIGHT CURVE");
}

Outcome LFTCRV(const suite::Card& card) {
    return curve(card, 1.0f, "LFTCRV", "LEFT CURVE", " ");
}

void P2PROC() {
    bool error = false;
    for (;;) {
        const suite::Card card = suite::DRDCRD(value_limit);
        if (card.error) {
            error = true;
            // The next card is read at the top of the loop, so a faulty one is noted and passed
            // over.
            continue;
        }
        Outcome o;
        switch (card.command) {
            case cmd_ne: o = NEAST(card); break;
            case cmd_nw: o = NWEST(card); break;
            case cmd_sw: o = SWEST(card); break;
            case cmd_se: o = SEAST(card); break;
            case cmd_inverse: o = INVERS(card); break;
            case cmd_radius_point: o.error = SETRPT(card); break;
            case cmd_right_curve: o = RGHCRV(card); break;
            case cmd_left_curve: o = LFTCRV(card); break;
            // No break is needed, as stop_card does not return.
            case cmd_stop2: stop_card();
            default: o.done = true; break;  // END, and the end of the file
        }
        error |= o.error;
        // Set by END and the end of the file, or by a cutting routine that reports it is done, in
        // which case later cards stay unread.
        if (o.done) break;
    }
    if (error) report(26, "P2PROC", "During PHASE II");
}

void read_phase_one() {
    load_vocabulary("TOLMP1.CMD", phase1_keywords);
    P1PROC();
}

void read_phase_two() {
    load_vocabulary("TOLMP2.CMD", phase2_keywords);
    P2PROC();
}

// The order is fixed: phase two measures from the reference point and interval that phase one
// sets.
void RDXNPT() {
    read_phase_one();
    read_phase_two();
}

}  // namespace tolm
