#pragma once
// Start-up and the file dialogue of the merger.
namespace sorvin {

// Environment, vocabulary, catalogue, banner and command reader.
void start_up();
// Asks for the two input files and the output file and opens them; an abort answer ends the
// run normally.
void open_files();

}  // namespace sorvin
