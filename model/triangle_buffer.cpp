#include "model/triangle_buffer.hpp"

#include "model/model_files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace model {

namespace {

// A triangle that lacks a vertex it must have: the mesh is inconsistent and the run ends.
[[noreturn]] void end_run() {
    if (suite::program().severe_has_text) suite::stop_abnormally();
    suite::STOP("", 1);
}

}  // namespace

namespace detail {

void missing_vertex(int message, const char* routine, int P) {
    suite::ERROR(message, routine, "", 0.0f, static_cast<int16_t>(P));
    end_run();
}

}  // namespace detail

using detail::vertex_slot;

int16_t OPPSIT(int P, const TriangleBuffer& TB) {
    int16_t NOPP = 0;
    bool found = false;
    // Tested in this order, the last match wins.
    if (TB(2) == P) { NOPP = TB(6); found = true; }
    if (TB(3) == P) { NOPP = TB(7); found = true; }
    if (TB(4) == P) { NOPP = TB(5); found = true; }
    if (!found) suite::ERROR(10, "OPPSIT", "", 0.0f, static_cast<int16_t>(P));
    return NOPP;
}

void OPPNTS(int P, const TriangleBuffer& TB, int& K1, int& K2) {
    switch (vertex_slot(P, TB)) {
        case 2: K1 = 3; K2 = 4; break;
        case 3: K1 = 2; K2 = 4; break;
        case 4: K1 = 2; K2 = 3; break;
        default: suite::ERROR(10, "OPPNTS", "", 0.0f, static_cast<int16_t>(P)); break;
    }
}

}  // namespace model
