// The contour and path list files, written while the command file is read.
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

void TMPATH() {
    const TMUNIT& u = units();
    const struct {
        int unit;
        const char* name;
    } lists[] = {{u.contour_list, "SCRTC3"}, {u.path_list, "SCRTC4"}};
    for (const auto& list : lists) {
        if (suite::BFOPEN(list.unit, list.name, 4, true)) {
            suite::ERROR(60, "TMPATH", list.name, 0.0f, 0);
            suite::STOP("", 1);
        }
    }
}

}  // namespace terrain
