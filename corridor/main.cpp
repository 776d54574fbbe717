// corridor: the design surface of a road or channel from its alignment, grade line and
// template, as a TERRAIN command file; and the ground profile along its centreline.
#include "corridor/commands.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(corridor::INFO, argc, argv, corridor::run); }
