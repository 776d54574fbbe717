#include "terrain/stages.hpp"

namespace terrain {

void PTHWRT() {}
void PTHFIX() {}

}  // namespace terrain
