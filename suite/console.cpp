#include "suite/console.hpp"
