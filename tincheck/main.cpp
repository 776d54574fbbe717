// tincheck: checks a stored terrain model against every rule of a sound mesh.
#include "tincheck/check_report.hpp"

int main(int argc, char** argv) { return toolkit::run_tool(tincheck::INFO, argc, argv, tincheck::run); }
