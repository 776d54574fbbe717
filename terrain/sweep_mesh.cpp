#include "terrain/stages.hpp"

namespace terrain {

void RSA() {}

}  // namespace terrain
