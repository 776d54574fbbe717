#include <iostream>
#include <string>
#include <vector>

#include "thinsurvey/program.hpp"

int main(int argc, char** argv) {
    return thinsurvey::run_thinsurvey(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
