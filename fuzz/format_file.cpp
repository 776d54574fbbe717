// MURVO's drawing standards (the FORMAT file) from any bytes, then the sample sections drawn
// under them: the run ends, whatever the standards say.
#include "fuzz/fuzz_support.hpp"

namespace {
std::string database;
constexpr const char* answers = "STD.FMT\nROAD.XSD\n2\n1\n18\nn\ny\ny\n0\n0\nOUT.PLT\nn\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    database = fuzz::source_file("tests/fixtures/byte_identity/ROAD.XSD");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::clean();
    fuzz::write("STD.FMT", fuzz::text(data, size));
    fuzz::write("ROAD.XSD", database);
    fuzz::run(murvo_main, answers);
    return 0;
}
