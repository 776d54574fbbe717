/*
 * Hands the whole plotting run to the suite's program wrapper.
 */
#include "murvo/dialogue.hpp"
#include "suite/program.hpp"

int main() { return suite::run_program(suite::Program::murvo, [] { murvo::MURVO(); }); }
