/*
 * Runs the converter on the standard streams and returns its status.
 */
#include <iostream>

#include "ptconv/converter.hpp"

int main() { return ptconv::run_converter(std::cin, std::cout, std::cerr); }
