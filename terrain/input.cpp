// The TERRAIN command file: points, paths, contours, settings and the boundary, into the raw
// point file and the path and contour lists; then the choice of the model centre.
#include <cmath>
#include <string>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "terrain/input_records.hpp"
#include "terrain/scratch_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

// Shared by the handlers below and reached from other stages through input_state(). Settings act
// on later cards only, so the order of cards in the command file matters.
TMINPT input_record;
TMRAND random_record;
// The raw points AUTOCT read, until CREPTF takes them.
std::vector<RawPoint> kept_raw_points;
// Tells take_raw_points whether the vector holds the file's points; an empty vector alone would
// not say whether it had been read.
bool raw_points_kept = false;

// Passed to the reader as the limit for one card. A first CONTOUR card of 25 values holds one
// point with its elevation and eleven further X, Y pairs.
constexpr int maximum_values = 25;
// Must agree with the cases 1 to 20 in RDTMIN.
constexpr int terrain_keywords = 20;
// WRTLST ignores list numbers of zero or below, so this value runs through the pipeline without a
// special case.
constexpr int no_list = -5;

// Messages of mended faults.
constexpr int no_sequence_number_left = 210;
constexpr int too_many_parts = 211;
constexpr int coordinate_too_large = 213;

// Larger coordinates than model::largest_coordinate are refused: that keeps overflow out of the
// later stages.

void report(int number, const char* routine, const char* text) {
    suite::ERROR(number, routine, text, 0.0f, 0);
}

// Replaces the keyword table that command cards are matched against, then checks that it has the
// number of keywords the caller's command numbers rely on.
void load_vocabulary(const char* name, int keywords) {
    suite::CMNDIN(units().screen, units().keywords, name);
    suite::check_vocabulary(keywords, "RDTMIN", name);
}

// The two line commands differ in their list, counter, flag and in how many values a point
// takes (a contour's points share the first point's elevation).
struct LineKind {
    const char* routine;
    const char* keyword;
    int list_file;
    bool lists_on;
    // Points at the counter in the input record, so numbering carries on from one line command to
    // the next.
    int16_t* number;
    bool* present;
    // 2 for a contour (X, Y) and 3 for a path (X, Y, Z).
    int values_per_point;
};

// Sends the points of `card` from value `first` onward through NEXTPT. Returns the error flag.
bool line_points(const suite::Card& card, int first, const LineKind& kind, double elevation,
                 int line) {
    // On a first card the points start at value 4, so a contour steps through 4, 6, 8 and a path
    // through 4, 7, 10.
    for (int p = first; p <= card.count; p += kind.values_per_point) {
        const double z = kind.values_per_point == 3 ? card_value(card, p + 2) : elevation;
        if (NEXTPT(card_value(card, p), card_value(card, p + 1), z, kind.list_file, line)) return true;
    }
    return false;
}

// CONDAT and PATH: the first card, then continuation cards until another command.
bool read_line_command(suite::Card& card, LineKind kind) {
    TMINPT& in = input_record;
    int line = 0;
    if (kind.lists_on) {
        // The number is taken before the card is checked, so a refused card still uses one up.
        ++*kind.number;
        *kind.present = true;
        line = *kind.number;
    } else {
        // The points are still saved to the raw point file; only their membership of a line goes
        // unrecorded. The line number stays 0.
        kind.list_file = no_list;
    }
    // A count past the reader's maximum means that values were lost: the card is refused.
    if (card.count < 3 || card.count > maximum_values) {
        report(54, kind.routine, kind.keyword);
        return true;
    }
    // Serves a contour's later points; a path's later points bring their own third value.
    const double elevation = card_value(card, 3);
    const int16_t before = in.point_count;
    if (FRSTPT(card_value(card, 1), card_value(card, 2), elevation, kind.list_file, line)) return true;
    const int16_t first_point = in.point_count;
    // The count moves only when SAVPNT accepts a point. Without this test, closing the line could
    // list a number that belongs to an earlier point.
    const bool first_saved = first_point != before;
    // Each exit after FRSTPT has opened the line must call this, or the next CONTOUR or PATH would
    // be refused with message 55.
    auto close = [&] { in.line_open = false; };
    if (line_points(card, 4, kind, elevation, line)) {
        close();
        return true;
    }
    for (;;) {
        card = suite::DRDCRD(maximum_values);
        // Command 17 closes the line by listing its first point again, with no new point saved: a
        // line of points 5, 6, 7 is recorded as 5, 6, 7, 5. The following card is then read, since
        // the dispatcher expects one.
        if (!card.error && card.command == 17) {
            if (kind.lists_on && first_saved) WRTLST(kind.list_file, first_point, line);
            card = suite::DRDCRD(maximum_values);
            close();
            return false;
        }
        // A card in error is handed back as well; RDTMIN sees its error flag and records the fault
        // there.
        if (card.error || card.command != 10) {
            close();
            return false;
        }
        if (card.count % kind.values_per_point != 0 || card.count > maximum_values) {
            report(54, kind.routine, kind.keyword);
            close();
            return true;
        }
        if (line_points(card, 1, kind, elevation, line)) {
            close();
            return true;
        }
    }
}

bool points_card(const suite::Card& card) {
    if (card.count % 3 != 0 || card.count > maximum_values) {
        report(54, "POINTS", "POINTS");
        return true;
    }
    // The returned numbers can be ignored, because SAVPNT notes a refusal in points_refused and
    // RDTMIN tests that at the end.
    for (int p = 1; p <= card.count; p += 3)
        BIAS(card_value(card, p), card_value(card, p + 1), card_value(card, p + 2), no_list, 0);
    return false;
}

}  // namespace

TMINPT& input_state() { return input_record; }
TMRAND& perturbation_table() { return random_record; }
void reset_input_records() {
    input_record = TMINPT{};
    random_record = TMRAND{};
    kept_raw_points.clear();
    raw_points_kept = false;
}

// A card's count can exceed the values stored, so the bound is taken from the vector and not from
// the count.
double card_value(const suite::Card& card, int position) {
    if (position < 1 || position > static_cast<int>(card.values.size())) return 0.0;
    return card.values[static_cast<std::size_t>(position - 1)];
}

// ---- the point pipeline ----

void WRTLST(int list_file, int point_number, int line) {
    if (list_file <= 0) return;
    suite::SequentialFile<LinePoint>(list_file).write({static_cast<int16_t>(line), static_cast<int16_t>(point_number)});
}

// Last step of the pipeline and the one place where points are numbered. A refused point uses no
// number, so the numbers in the file run from 1 without gaps and 0 is free to mean refused.
int16_t SAVPNT(double X, double Y, double Z, int list_file, int line) {
    TMINPT& in = input_record;
    if (in.point_count >= highest_sequence_number) {
        // The sequence number would wrap: refuse this and every later point, saying so once.
        if (!in.numbers_exhausted) report(no_sequence_number_left, "SAVPNT", " ");
        in.numbers_exhausted = true;
        in.points_refused = true;
        return 0;
    }
    for (double v : {X, Y, Z}) {
        if (!model::takes_coordinate(v)) {
            suite::ERROR(coordinate_too_large, "SAVPNT", " ", static_cast<float>(v), 0);
            in.points_refused = true;
            return 0;
        }
    }
    ++in.point_count;
    suite::SequentialFile<RawPoint>(units().raw_points).write({X, Y, Z, in.point_count});
    WRTLST(list_file, in.point_count, line);
    return in.point_count;
}

// Moves the table position before using it, from 21 back to 1. From the starting position 1, the
// first perturbed point takes value 2, 0.6589787, which at the default range of 0.1 raises it by
// about 0.066.
int16_t RANDOM(double X, double Y, double Z, int list_file, int line) {
    const TMINPT& in = input_record;
    if (in.perturb) {
        TMRAND& t = random_record;
        t.position = static_cast<int16_t>(t.position % 21 + 1);
        Z = Z + in.range * t.value(t.position);
    }
    return SAVPNT(X, Y, Z, list_file, line);
}

// The single place where line and POINTS coordinates receive the bias; callers must pass them
// unbiased or it would be added twice.
int16_t BIAS(double X, double Y, double Z, int list_file, int line) {
    const TMINPT& in = input_record;
    return RANDOM(X + in.bias_x, Y + in.bias_y, Z + in.bias_z, list_file, line);
}

bool FRSTPT(double X, double Y, double Z, int list_file, int line) {
    TMINPT& in = input_record;
    if (in.line_open) {
        report(55, "FRSTPT", " ");
        return true;
    }
    // The previous point is kept without bias, so that NEXTPT compares and divides raw coordinates
    // and BIAS is applied once to each part.
    in.line_open = true;
    in.prev_x = X;
    in.prev_y = Y;
    in.prev_z = Z;
    BIAS(X, Y, Z, list_file, line);
    return false;
}

// Drops a point that lies too near the previous one, or fills a long segment with evenly spaced
// points ending at the given one. Distance is measured in plan; elevation plays no part in it.
bool NEXTPT(double X, double Y, double Z, int list_file, int line) {
    TMINPT& in = input_record;
    if (!in.line_open) {
        BIAS(X, Y, Z, list_file, line);
        return false;
    }
    const float dx = static_cast<float>(X - in.prev_x);
    const float dy = static_cast<float>(Y - in.prev_y);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < in.min_spacing) {
        // The point is lost from its line: say which.
        const TMUNIT& u = units();
        // With lists switched off the file number is no_list, so the message can only say "line"
        // and leaves out the number.
        const char* kind = list_file == u.path_list ? "path " : list_file == u.contour_list ? "contour " : "line ";
        // Through the one formatter, which writes no sign before a value that shows as zero.
        const auto shown = [](double v) { return suite::RMVBNK(suite::fmt_F(v, 24, 2)); };
        const std::string text = kind + (line > 0 ? std::to_string(line) + " " : std::string()) + "point " +
                                 shown(X) + " " + shown(Y);
        suite::ERROR(313, "NEXTPT", text, 0.0f, 0);
        // Not an input error. The previous point stays as it was, so the next distance is measured
        // from the last point kept.
        return false;
    }
    // The part count is a 16-bit number: a segment that needs more parts is refused.
    const double parts = d / in.max_spacing;
    // Written as a negated comparison so that a not-a-number quotient is refused too. Anything
    // below 32767 gives at most 32767 parts, which still fits the 16-bit count.
    if (!(parts < 32767.0)) {
        suite::ERROR(too_many_parts, "NEXTPT", " ", d, 0);
        return true;
    }
    if (in.numbers_exhausted) {
        // Every part would be refused: skip the splitting, which could take long.
        in.prev_x = X;
        in.prev_y = Y;
        in.prev_z = Z;
        return false;
    }
    // A distance of 25 with a maximum of 10 gives 2.5, hence 3 parts of about 8.33. With the
    // default maximum of 9.9E20 the quotient is normally below 1 and the point is saved as one
    // part.
    const auto n = static_cast<int16_t>(static_cast<int>(parts) + 1);
    const double step_x = (X - in.prev_x) / n;
    const double step_y = (Y - in.prev_y) / n;
    const double step_z = (Z - in.prev_z) / n;
    // Advances the stored previous point itself, so after the last part it stands at the new
    // point, apart from rounding, ready for the next call.
    for (int i = 0; i < n; ++i) {
        in.prev_x += step_x;
        in.prev_y += step_y;
        in.prev_z += step_z;
        BIAS(in.prev_x, in.prev_y, in.prev_z, list_file, line);
    }
    return false;
}

// ---- the command handlers ----

bool CONDAT(suite::Card& card) {
    TMINPT& in = input_record;
    TMUNIT& u = units();
    return read_line_command(card, {"CONDAT", "CONTOUR", u.contour_list, in.contour_lists,
                                    &in.contour_number, &u.contours_present, 2});
}

bool PATH(suite::Card& card) {
    TMINPT& in = input_record;
    TMUNIT& u = units();
    return read_line_command(card, {"PATH", "PATH", u.path_list, in.path_lists, &in.path_number,
                                    &u.paths_present, 3});
}

// Like the line commands, reads on until a card that is not a continuation and leaves that card
// for the dispatcher.
bool POINTS(suite::Card& card) {
    if (points_card(card)) return true;
    for (;;) {
        card = suite::DRDCRD(maximum_values);
        if (card.error || card.command != 10) return false;
        if (points_card(card)) return true;
    }
}

// Adds the bias itself and calls SAVPNT directly, so the centre is never perturbed and the header
// holds exactly the coordinates saved under its number.
bool CENTER(const suite::Card& card) {
    TMINPT& in = input_record;
    if (card.count != 3) {
        report(29, "CENTER", "CENTER");
        return true;
    }
    const double x = card_value(card, 1) + in.bias_x;
    const double y = card_value(card, 2) + in.bias_y;
    const double z = card_value(card, 3) + in.bias_z;
    const int16_t number = SAVPNT(x, y, z, no_list, 0);
    if (number == 0) return true;
    model::TMHEAD& h = model::model_header();
    h.X0 = x;
    h.Y0 = y;
    h.Z0 = z;
    h.CENTNO = number;
    in.centre_given = true;
    return false;
}

bool STMNMX(const suite::Card& card) {
    if (card.count != 2) {
        report(28, "STMNMX", "SET_MIN_MAX");
        return true;
    }
    const double minimum = card_value(card, 1);
    const double maximum = card_value(card, 2);
    // The negated form also refuses values that are not numbers. A minimum above zero also keeps
    // the maximum, NEXTPT's divisor, above zero.
    if (!(0 < minimum && minimum < maximum)) {
        report(56, "STMNMX", "SET_MIN_MAX");
        return true;
    }
    input_record.min_spacing = minimum;
    input_record.max_spacing = maximum;
    return false;
}

bool SETBIS(const suite::Card& card) {
    if (card.count != 3) {
        report(29, "SETBIS", "SET_BIAS");
        return true;
    }
    input_record.bias_x = card_value(card, 1);
    input_record.bias_y = card_value(card, 2);
    input_record.bias_z = card_value(card, 3);
    return false;
}

bool SETRNG(const suite::Card& card) {
    if (card.count != 1) {
        report(27, "SETRNG", "SET_RANGE");
        return true;
    }
    if (card_value(card, 1) < 0) {
        report(56, "SETRNG", "SET_RANGE");
        return true;
    }
    input_record.range = card_value(card, 1);
    return false;
}

// ---- the stages ----

void RDTMIN() {
    TMINPT& in = input_record;
    load_vocabulary("TERRAIN.CMD", terrain_keywords);
    bool errors_seen = false;
    suite::Card card;
    bool have_card = false;  // a handler left the next card to dispatch
    for (;;) {
        if (!have_card) card = suite::DRDCRD(maximum_values);
        have_card = false;
        if (card.error) {
            errors_seen = true;
            continue;
        }
        switch (card.command) {
            case 1:
            case 2:
            case 3: {
                const bool failed = card.command == 1   ? CONDAT(card)
                                    : card.command == 2 ? PATH(card)
                                                        : POINTS(card);
                // A failed handler leaves no card to dispatch. Continuation cards that remain
                // after it reach case 10 and are reported there.
                if (failed) errors_seen = true;
                else have_card = true;
                break;
            }
            // The handler stands on the left of the || so that it runs even after an earlier
            // error.
            case 4: errors_seen = CENTER(card) || errors_seen; break;
            case 5: errors_seen = STMNMX(card) || errors_seen; break;
            case 6: errors_seen = SETBIS(card) || errors_seen; break;
            case 7: errors_seen = SETRNG(card) || errors_seen; break;
            case 8: in.perturb = true; break;
            case 9: in.perturb = false; break;
            case 10:
                report(42, "RDTMIN", " ");
                errors_seen = true;
                break;
            case 11:
                suite::write_line(units().screen, " STOP command in input file - TERRAIN terminated");
                suite::stop_requested();
            case 12: {
                if (in.boundary_defined) {
                    report(67, "RDTMIN", " ");
                    errors_seen = true;
                    break;
                }
                // DEFBND reads its cards with its own keywords. The terrain keywords must be
                // loaded again afterwards, failed or not, or the next cards would be matched
                // against the wrong table.
                load_vocabulary("BOUNDARY.CMD", 6);
                const bool failed = model::DEFBND(card, maximum_values, {in.bias_x, in.bias_y});
                load_vocabulary("TERRAIN.CMD", terrain_keywords);
                // Set even when the definition failed, so a second one is reported as a repeat.
                in.boundary_defined = true;
                errors_seen = errors_seen || failed;
                break;
            }
            case 13: in.path_lists = true; break;
            case 14: in.path_lists = false; break;
            case 15: in.contour_lists = true; break;
            case 16: in.contour_lists = false; break;
            case 17: report(44, "RDTMIN", " "); break;
            case 18:
                // The card gives the ratio's inverse: 50 becomes 0.02. Values of 1 or less leave
                // the ratio unchanged.
                if (card_value(card, 1) > 1)
                    tuning().THINRT = static_cast<float>(1.0 / card_value(card, 1));
                break;
            case 19: tuning().SNAPDS = static_cast<float>(card_value(card, 1)); break;
            case 20:
                // Points refused inside the pipeline do not all come back as handler errors, so
                // both flags are tested.
                if (errors_seen || in.points_refused) report(26, "RDTMIN", "Input data errors");
                return;
            default: suite::STOP("***INTERNAL ERROR*** - RDTMIN", 4);
        }
    }
}

std::vector<RawPoint> read_raw_points() {
    const int raw = units().raw_points;
    // SAVPNT has been writing to this file, so reading must go back to its start.
    suite::rewind_file(raw);
    std::vector<RawPoint> points;
    suite::SequentialFile<RawPoint> file(raw);
    for (RawPoint p; file.read(p);) points.push_back(p);
    return points;
}

// Moves the points out and clears the flag, so a later call reads the file again. The raw point
// file must still be open whenever nothing was kept.
std::vector<RawPoint> take_raw_points() {
    if (!raw_points_kept) return read_raw_points();
    raw_points_kept = false;
    return std::move(kept_raw_points);
}

// Does nothing after a CENTER card. Otherwise it picks the input point nearest the middle of the
// bounding box, so the centre is a real point: extents of 0 to 10 and 0 to 4 give a target of (5,
// 2).
void AUTOCT() {
    TMINPT& in = input_record;
    if (in.centre_given) return;
    kept_raw_points = read_raw_points();
    raw_points_kept = true;
    const std::vector<RawPoint>& points = kept_raw_points;
    if (points.empty()) {
        report(57, "AUTOCT", " ");
        suite::STOP("", 1);
    }
    double x_max = points[0].X, x_min = points[0].X, y_max = points[0].Y, y_min = points[0].Y;
    for (const RawPoint& p : points) {
        if (p.X > x_max) x_max = p.X;
        if (p.X < x_min) x_min = p.X;
        if (p.Y > y_max) y_max = p.Y;
        if (p.Y < y_min) y_min = p.Y;
    }
    const double cx = (x_max + x_min) * 0.5;
    const double cy = (y_max + y_min) * 0.5;
    model::TMHEAD& h = model::model_header();
    float best = 9.9E20f;
    for (const RawPoint& p : points) {
        const float dx = static_cast<float>(p.X - cx);
        const float dy = static_cast<float>(p.Y - cy);
        const float d = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the earliest of equally near points.
        if (d < best) {
            best = d;
            h.X0 = p.X;
            h.Y0 = p.Y;
            h.Z0 = p.Z;
            h.CENTNO = p.number;
        }
    }
    in.centre_given = true;
}

}  // namespace terrain
