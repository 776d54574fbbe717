// corridor: the design surface of a road or channel from its alignment, grade line and
// template, as a TERRAIN command file; and the ground profile along its centreline.
#include <string>
#include <vector>

#include "corridor/commands.hpp"

int main(int argc, char** argv) {
    return corridor::run(std::vector<std::string>(argv + 1, argv + argc));
}
