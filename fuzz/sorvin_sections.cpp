// SORVIN's section reader on any cross-section file, merged with a fixture: the run ends, and
// what it writes reads back whole (merged once more it stays the same, without a message).
#include "fuzz/fuzz_support.hpp"

namespace {
std::string finish;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    finish = fuzz::source_file("tests/fixtures/sorvin/finish.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::clean();
    fuzz::write("FIRST.SEC", fuzz::text(data, size));
    fuzz::write("SECOND.SEC", finish);
    const fuzz::Run merge = fuzz::run(sorvin_main, "FIRST.SEC\nSECOND.SEC\nMERGED.SEC\n");
    if (!merge.normal()) fuzz::fail("the merge did not end normally", merge.screen);
    const std::string problem = fuzz::sections_read_back_problem(fuzz::read("MERGED.SEC"));
    if (!problem.empty()) fuzz::fail("SORVIN wrote sections that do not read back", problem);
    return 0;
}
