#include "suite/command_reader.hpp"
