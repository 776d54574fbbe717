#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {
TMUNIT unit_record;
TMTUNE tune_record;
}  // namespace

TMUNIT& units() { return unit_record; }
TMTUNE& tuning() { return tune_record; }

void reset_terrain_state() {
    unit_record = TMUNIT{};
    tune_record = TMTUNE{};
}

}  // namespace terrain
