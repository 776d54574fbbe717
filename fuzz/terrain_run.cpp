// A whole TERRAIN run on any command file: the run ends, leaves no scratch file, and a model
// it calls complete is sound (neighbours symmetric, outer edge closed, counts as in the files).
#include <filesystem>

#include "fuzz/fuzz_support.hpp"
#include "tests/support/model_check.hpp"

void fuzz::one_input(std::string_view input) {
    fuzz::clean();
    fuzz::write("IN.CMD", input);
    const fuzz::Run r = fuzz::run(terrain_main, "IN.CMD\nn\nFZ\n");
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "IN.CMD" && name != "FZ.HED" && name != "FZ.PNT" && name != "FZ.TRI")
            fuzz::fail("TERRAIN left the file " + name, r.screen);
    }
    if (r.normal()) {
        const auto problems = model_check::model_problems(".", "FZ");
        if (!problems.empty()) fuzz::fail("TERRAIN ended normally with an unsound model", model_check::describe(problems));
    }
}
