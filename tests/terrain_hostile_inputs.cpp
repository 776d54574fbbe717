// Whole TERRAIN runs on command files the fuzzer made (tests/fixtures/hostile), cut down to
// what shows each fault: a run that ends normally leaves a sound model.
#include <gtest/gtest.h>

#include <string>

#include "support/model_check.hpp"
#include "support/test_support.hpp"

namespace {

using namespace testing_support;

// The problems of the model a normal run leaves; "no normal end" when the run did not end so.
std::string model_after(const std::string& fixture_name) {
    TempDir dir;
    write_file(dir / "IN.CMD", read_file(fixture("hostile/" + fixture_name)));
    const RunResult r = run_program("terrain", dir.path(), "IN.CMD\nn\nFZ\n");
    if (!r.output.ends_with(" NORMALLY\n")) return "no normal end:\n" + r.output;
    return model_check::describe(model_check::model_problems(dir.path(), "FZ"));
}

// Each left an unsound model behind a normal end: three outer points on one line filled as a
// notch (a triangle of no area); forced lines that cross an edge twice or pass a point within
// rounding (coinciding added points: triangles of no area, folds); three points on one line
// across the end of the sweep (0 0, 10 0 and 52610 0 about a centre at 9000 1). And one whose
// model, 3124 of its 3334 points on a thin outer edge, the integrity check takes long over.
TEST(HostileInputs, NormalEndLeavesASoundModel) {
    for (const char* name : {"collinear_outer_edge.cmd", "forced_line_1.cmd", "forced_line_2.cmd", "forced_line_3.cmd",
                             "sweep_on_one_line.cmd", "slow_mesh_check.cmd"}) {
        EXPECT_EQ(model_after(name), "") << name;
    }
}

}  // namespace
