// SORVIN's section reader on any cross-section file, merged with a fixture: the run ends, and
// what it writes reads back whole (merged once more it stays the same, without a message).
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("FIRST.SEC", input);
    fuzz::write("SECOND.SEC", fuzz::fixture("tests/fixtures/sorvin/finish.txt"));
    const fuzz::Run merge = fuzz::run(sorvin_main, "FIRST.SEC\nSECOND.SEC\nMERGED.SEC\n");
    if (!merge.normal()) fuzz::fail("the merge did not end normally", merge.screen);
    const std::string problem = fuzz::sections_read_back_problem(fuzz::read("MERGED.SEC"));
    if (!problem.empty()) fuzz::fail("SORVIN wrote sections that do not read back", problem);
}
