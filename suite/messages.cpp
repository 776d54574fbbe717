#include "suite/messages.hpp"
