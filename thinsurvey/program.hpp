#pragma once
// The whole run of thinsurvey: the command line, reading, thinning (one model or tiles in
// parallel), the command files and the summary.
#include <ostream>
#include <string>
#include <vector>

namespace thinsurvey {

// Returns the exit status: 0 done, 1 bad input (nothing written), 2 a wrong command line.
int run_thinsurvey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace thinsurvey
