#include "terrain/stages.hpp"

namespace terrain {

void TMPATH() {}

}  // namespace terrain
