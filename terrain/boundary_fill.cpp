#include "terrain/stages.hpp"

namespace terrain {

void INBND() {}
void BNDFIL() {}
void RWPNTF(int) {}

}  // namespace terrain
