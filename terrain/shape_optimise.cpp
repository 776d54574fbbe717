#include "terrain/stages.hpp"

namespace terrain {

void TRIOPT() {}

}  // namespace terrain
