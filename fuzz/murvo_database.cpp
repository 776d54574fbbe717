// The cross-section database from any bytes, assembled and drawn by MURVO under the sample
// drawing standards: the run ends, whatever the database holds.
#include "fuzz/fuzz_support.hpp"

namespace {
std::string standards;
const fuzz::Setup setup([] { standards = fuzz::source_file("tests/fixtures/byte_identity/ROAD.FMT"); });
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::murvo_run(standards, input);
}
