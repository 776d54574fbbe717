// mkstd --dump on a FORMAT file of any bytes: it says a file MURVO would refuse is one, and what
// it prints of a file MURVO takes is a text that mkstd makes into a file printed the same.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.FMT", input);
    const fuzz::ToolRun dump = fuzz::tool(mkstd_main, {"--dump", "IN.FMT"});
    if (dump.status != 0 && dump.status != 1) fuzz::fail("mkstd --dump ended with status " + std::to_string(dump.status), dump.err);
    const bool refused_said = dump.status != 0 || dump.err.find("murvo refuses it") != std::string::npos;
    const fuzz::Run murvo = fuzz::murvo_run(input, fuzz::fixture("tests/fixtures/byte_identity/ROAD.XSD"));
    const std::size_t at = murvo.screen.find("**REPORTED BY** REDSTD");
    const bool refused = at != std::string::npos;
    if (refused != refused_said) {
        fuzz::fail(refused ? "MURVO refuses a FORMAT file mkstd --dump finds nothing wrong with"
                           : "mkstd --dump says MURVO refuses a FORMAT file it takes",
                   dump.err + "\n" + murvo.screen.substr(0, at == std::string::npos ? 2000 : at + 40));
    }
    if (refused || !dump.err.empty()) return;
    fuzz::write("DUMP.TXT", dump.out);
    const fuzz::ToolRun made = fuzz::tool(mkstd_main, {"DUMP.TXT", "OUT.FMT"});
    if (made.status != 0) fuzz::fail("mkstd refuses what its --dump printed", dump.out + "\n" + made.err);
    const fuzz::ToolRun again = fuzz::tool(mkstd_main, {"--dump", "OUT.FMT"});
    if (again.out != dump.out) fuzz::fail("the file made from --dump prints otherwise", dump.out + "\n" + again.out);
}
