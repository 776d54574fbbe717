// The point-record converter on any point file, through every action of its menu; the
// command file it writes must read in TERRAIN without a reading error.
#include <sstream>

#include "fuzz/fuzz_support.hpp"
#include "ptconv/converter.hpp"

namespace {

// Translate, a boundary round points 1, 2 and 3, a path through 4 and 5, remove 6, wash, quit.
constexpr const char* answers =
    "IN.PTS\nOUT.CMD\n6\n10 20\n-5 3\n3\n4\n1\n1 1\n2\n0 0\n3\n-1 -1\n0\n1\n4\n5\n0\n3\n6\n0\n2\n5\n";

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.PTS", input);
    fuzz::reset_all();
    std::istringstream keyboard(answers);
    std::ostringstream screen, errors;
    const int status = ptconv::run_converter(keyboard, screen, errors);
    if (status != 0) return;
    const fuzz::Run terrain = fuzz::run(terrain_main, "OUT.CMD\nn\nFZ\n");
    if (fuzz::shows_reader_message(terrain.screen))
        fuzz::fail("the converter wrote a command file that does not read", fuzz::read("OUT.CMD") + "\n" + terrain.screen);
}
