#pragma once
// The records the input commands fill and later stages read: the input state (spacing rules,
// bias, perturbation switch and amplitude, line and list switches, counters) and the
// perturbation table that the flat-triangle correction cycles through as well.
#include <array>
#include <cstdint>
#include <vector>

#include "suite/command_reader.hpp"
#include "terrain/scratch_records.hpp"

namespace terrain {

// Largest input sequence number: points are numbered by a 16-bit counter.
inline constexpr int highest_sequence_number = 32767;

struct TMINPT {
    bool perturb = false;           // commands 8 / 9: perturb the elevation of later points
    bool line_open = false;         // a path or contour is being read
    bool centre_given = false;      // the model centre is set (CENTER card or AUTOCT)
    bool boundary_defined = false;  // a DEFINE_BOUNDARY card was read
    bool path_lists = true;         // record path points in the path list
    bool contour_lists = true;      // record contour points in the contour list
    double bias_x = 0;              // added to every later input point
    double bias_y = 0;
    double bias_z = 0;
    double min_spacing = 1.0;       // line points nearer than this to the previous are dropped
    double max_spacing = 9.9E20;    // longer line segments are split into equal parts
    double range = 0.1;             // amplitude of the elevation perturbation
    double prev_x = 0;              // last point of the open line, without bias
    double prev_y = 0;
    double prev_z = 0;
    int16_t contour_number = 0;     // contours recorded in the contour list
    int16_t path_number = 0;        // paths recorded in the path list
    int16_t point_count = 0;        // points written to the raw point file; the last one's number
    bool points_refused = false;     // a point was refused: an input error
    bool numbers_exhausted = false;  // every sequence number is used; later points are refused
};

// The perturbation table: 21 fixed values and the cycle position (1-based). The input stage
// advances the position before it uses a value; the flat-triangle correction starts it at 1 and
// uses the value at the position first.
struct TMRAND {
    static constexpr std::array<double, 21> R = {
        0.1012365,  0.6589787,  -0.5025897, 0.8459875,  -0.1026598, -0.7125698, 0.4102365,
        -0.6365254, 0.9025654,  -0.2023658, 0.7236578,  0.9986974,  -0.9123659, -0.3869745,
        0.5015745,  -0.4011557, -0.1012377, 0.2011111,  -0.8033127, 0.3222311,  0.0125121};
    int16_t position = 1;

    double value(int at) const { return R[static_cast<std::size_t>(at - 1)]; }  // R(at), 1-based
};

// The whole raw point file, read from its start in one pass.
std::vector<RawPoint> read_raw_points();
// The raw points for CREPTF: those AUTOCT read (and kept), or else the file read now, so that
// the file is read once however the centre is chosen. Nothing is kept afterwards.
std::vector<RawPoint> take_raw_points();

TMINPT& input_state();
TMRAND& perturbation_table();
void reset_input_records();

// Value `position` (from 1) of a card; a position beyond the values stored reads as 0.
double card_value(const suite::Card& card, int position);

// Handlers of continued commands: each returns its error flag and, when it succeeds, leaves
// the next card (the first that is not its own) in `card` for the dispatcher.
bool CONDAT(suite::Card& card);
bool PATH(suite::Card& card);
bool POINTS(suite::Card& card);

// Handlers of single cards; each returns its error flag.
bool CENTER(const suite::Card& card);
bool STMNMX(const suite::Card& card);
bool SETBIS(const suite::Card& card);
bool SETRNG(const suite::Card& card);

// The point pipeline. A list file number of -5 (or any number below 1) means no list.
// FRSTPT and NEXTPT return their error flag. BIAS, RANDOM and SAVPNT return the input sequence
// number of the point written, or 0 when it was refused.
bool FRSTPT(double X, double Y, double Z, int list_file, int line);
bool NEXTPT(double X, double Y, double Z, int list_file, int line);
int16_t BIAS(double X, double Y, double Z, int list_file, int line);
int16_t RANDOM(double X, double Y, double Z, int list_file, int line);
int16_t SAVPNT(double X, double Y, double Z, int list_file, int line);
void WRTLST(int list_file, int point_number, int line);

}  // namespace terrain
