// MURVO's drawing standards (the FORMAT file) from any bytes, then the sample sections drawn
// under them: the run ends, whatever the standards say.
#include "fuzz/fuzz_support.hpp"

namespace {
std::string database;
const fuzz::Setup setup([] { database = fuzz::source_file("tests/fixtures/byte_identity/ROAD.XSD"); });
}  // namespace

void fuzz::one_input(std::string_view input) {
    fuzz::murvo_run(input, database);
}
