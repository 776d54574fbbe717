// The cross-section database from any bytes, assembled and drawn by MURVO under the sample
// drawing standards: the run ends, whatever the database holds.
#include "fuzz/fuzz_support.hpp"

namespace {
std::string standards;
constexpr const char* answers = "ROAD.FMT\nDB.XSD\n2\n1\n18\nn\ny\ny\n0\n0\nOUT.PLT\nn\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    standards = fuzz::source_file("tests/fixtures/byte_identity/ROAD.FMT");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::clean();
    fuzz::write("ROAD.FMT", standards);
    fuzz::write("DB.XSD", fuzz::text(data, size));
    fuzz::run(murvo_main, answers);
    return 0;
}
