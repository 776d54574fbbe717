#include "suite/program.hpp"
