/*
 * Runs the merge of two section files by station, from start-up through the file dialogue to a
 * normal stop.
 */
#include "sorvin/dialogue.hpp"
#include "sorvin/merge.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"

int main() {
    using namespace sorvin;
    return suite::run_program(suite::Program::sorvin, [] {
        start_up();
        open_files();
        MergeInputs& inputs = merge_inputs();
        // MERGE reads through these units at once, so they are set first.
        inputs.file[0].unit = channels.input1;
        inputs.file[1].unit = channels.input2;
        MERGE(inputs.file[0], inputs.file[1], channels.output);
        // Only this close lets the output replace an old file.
        suite::FLCLOS(channels.output, "", false);
        suite::stop_normally();
    });
}
