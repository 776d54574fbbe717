#include "terrain/stages.hpp"

namespace terrain {

void CONFIX() {}

}  // namespace terrain
