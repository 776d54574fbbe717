/*
 * Holds the run's single file-number, tuning and build-mode records and hands out references to
 * them. The reset assigns fresh defaults in place, so references taken earlier stay valid.
 */
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {
TMUNIT unit_record;
TMTUNE tune_record;
#ifdef EARTHWORK_STAGE_CHECKS
constexpr bool stage_checks = true;
#else
constexpr bool stage_checks = false;
#endif
BuildMode mode_record{false, stage_checks};
}  // namespace

TMUNIT& units() { return unit_record; }
TMTUNE& tuning() { return tune_record; }
BuildMode& build_mode() { return mode_record; }

void reset_terrain_state() {
    unit_record = TMUNIT{};
    tune_record = TMTUNE{};
    mode_record = BuildMode{false, stage_checks};
}

}  // namespace terrain
