// A terrain model as VELKARO and TOLM read it: the input is the header file (its 134 bytes),
// the point file (as many 16-byte records as the header's count says, as far as the input
// goes) and the triangle file (the rest), with nonsense counts, point and neighbour numbers.
// VELKARO reports on it and TOLM cuts sections through it; the sections must read back.
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_support.hpp"

namespace {

constexpr std::size_t header_bytes = 134;
constexpr std::size_t count_offset = 88 + 4 + 24;  // NPNT in the second header record
constexpr std::size_t point_bytes = 16;

// Sections every 30 across the model of the seed, a plane (centre 5080, 10080), and two curves.
constexpr const char* alignment =
    "REFERENCE 0 5000 10080\nINTERVAL 30\nEXTENT 100 100\nEXIST\nNE 100 90\nLEFT CURVE 50 90\n"
    "RIGHT CURVE 20 45\nEND\n";

}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    const std::string_view header = input.substr(0, std::min(input.size(), header_bytes));
    int16_t npnt = 0;
    if (input.size() >= count_offset + 2) std::memcpy(&npnt, input.data() + count_offset, 2);
    const std::string_view rest = input.substr(header.size());
    const std::size_t points = std::min(rest.size(), std::size_t(std::max<int>(npnt, 0)) * point_bytes);
    fuzz::write("FZ.HED", header);
    fuzz::write("FZ.PNT", rest.substr(0, points));
    fuzz::write("FZ.TRI", rest.substr(points));

    fuzz::run(velkaro_main, "FZ\n");
    fuzz::write("IN.TLM", alignment);
    fuzz::cut_sections();
}
