/*
 * Starts the tool by handing its description, arguments and work function to run_tool.
 */
#include "tinconv/convert.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(tinconv::INFO, argc, argv, tinconv::run); }
