#include "suite/files.hpp"
