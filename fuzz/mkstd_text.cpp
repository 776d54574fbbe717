// mkstd's standards text from any bytes, made into a FORMAT file: a text mkstd takes gives a file
// that its --dump prints as a text giving the same file again, and that MURVO accepts.
#include "fuzz/fuzz_support.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.TXT", input);
    const fuzz::ToolRun made = fuzz::tool(mkstd_main, {"IN.TXT", "OUT.FMT"});
    if (made.status != 0) {
        if (made.status != 1 || made.err.empty()) fuzz::fail("mkstd refused the text without saying why", made.err);
        if (fuzz::exists("OUT.FMT")) fuzz::fail("mkstd refused the text but wrote the file", made.err);
        return;
    }
    const fuzz::ToolRun dump = fuzz::tool(mkstd_main, {"--dump", "OUT.FMT"});
    if (dump.status != 0 || !dump.err.empty()) fuzz::fail("mkstd --dump finds fault with mkstd's own file", dump.err);
    fuzz::write("DUMP.TXT", dump.out);
    const fuzz::ToolRun again = fuzz::tool(mkstd_main, {"DUMP.TXT", "AGAIN.FMT"});
    if (again.status != 0) fuzz::fail("mkstd refuses the text of its own --dump", dump.out + "\n" + again.err);
    if (fuzz::read("AGAIN.FMT") != fuzz::read("OUT.FMT")) fuzz::fail("the text of --dump gives another file", dump.out);
    const fuzz::Run murvo = fuzz::murvo_run(fuzz::read("OUT.FMT"), fuzz::fixture("tests/fixtures/byte_identity/ROAD.XSD"));
    if (murvo.screen.find("**REPORTED BY** REDSTD") != std::string::npos)
        fuzz::fail("MURVO refuses a FORMAT file mkstd made", std::string(input) + "\n" + murvo.screen);
}
