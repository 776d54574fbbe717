/*
 * Passes the arguments to toolkit::run_tool and returns its result as exit status.
 */
#include "thinsurvey/program.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(thinsurvey::INFO, argc, argv, thinsurvey::run_thinsurvey); }
