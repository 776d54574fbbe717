#include "suite/text.hpp"
