#include "suite/layout_format.hpp"
