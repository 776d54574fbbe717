#include "terrain/stages.hpp"

namespace terrain {

void RDTMIN() {}
void AUTOCT() {}

}  // namespace terrain
