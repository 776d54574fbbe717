#include "terrain/stages.hpp"

namespace terrain {

void CREPTF() {}
void ADZSRT() {}

}  // namespace terrain
