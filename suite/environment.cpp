#include "suite/environment.hpp"
