// tincheck: checks a stored terrain model against every rule of a sound mesh.
#include "tincheck/check_report.hpp"

int main(int argc, char** argv) {
    int status = 0;
    const int done = toolkit::run_tool(tincheck::INFO, argc, argv,
                                       [&](const std::vector<std::string>& a) { status = tincheck::run(a); });
    return done != 0 ? done : status;
}
