#pragma once
// The TOLM input commands: phase I sets the section parameters, phase II builds the alignment
// element by element, cutting the stations of each element as it is built.
#include "suite/command_reader.hpp"

namespace tolm {

inline constexpr int value_limit = 25;  // values the command reader stores per card

// The two reading phases of the input file, each with its own vocabulary.
void RDXNPT();
// The phases one at a time (vocabulary loaded, then P1PROC or P2PROC), for a tool that sets
// its own stations between them.
void read_phase_one();
void read_phase_two();

// Phase I (vocabulary TOLMP1.CMD loaded): reads commands up to EXIST or FINISH, then checks and fixes the parameters.
void P1PROC();
// Phase II (vocabulary TOLMP2.CMD loaded): reads the alignment up to END, or until the last station has been passed.
void P2PROC();

void SETTYP(bool finish);

// Removes every selected station below `limit`.
void ELMSEL(float limit);

// Phase I handlers; each returns its error flag and changes nothing on error.
bool RFSTAT(const suite::Card& card);
bool INTRVL(const suite::Card& card);
bool EXTENT(const suite::Card& card);
bool SETBEG(const suite::Card& card);
bool LSTSTA(const suite::Card& card);

struct Outcome {
    bool error = false;
    bool done = false;  // the last station has been passed
};

// Phase II handlers.
Outcome NEAST(const suite::Card& card);
Outcome NWEST(const suite::Card& card);
Outcome SWEST(const suite::Card& card);
Outcome SEAST(const suite::Card& card);
Outcome INVERS(const suite::Card& card);
bool SETRPT(const suite::Card& card);
Outcome RGHCRV(const suite::Card& card);
Outcome LFTCRV(const suite::Card& card);

}  // namespace tolm

namespace tolm {

// SELECT and its continuation lines. Returns the error flag and the first card that is not a
// continuation line, which the phase dispatches at once (none after a reading error).
struct SelectEnd {
    bool error = false;
    bool has_next = false;
    suite::Card next;
};
SelectEnd SELECT(const suite::Card& first);

}  // namespace tolm
