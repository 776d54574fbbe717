/*
 * Hands the command line to the toolkit's runner, together with the tool's description and its run
 * function.
 */
#include "quantities/quantities_tool.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(quantities::INFO, argc, argv, quantities::run); }
