#include "terrain/stages.hpp"

namespace terrain {

void NOFLAT() {}

}  // namespace terrain
