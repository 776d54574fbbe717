/*
 * Hands the arguments and run to the shared tool runner, whose result becomes the exit status.
 */
#include "plotconv/convert.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(plotconv::INFO, argc, argv, plotconv::run); }
