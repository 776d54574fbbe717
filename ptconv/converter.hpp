#pragma once
// The converter's run: file names, loading, renumbering and the menu of actions.
#include <istream>
#include <ostream>

namespace ptconv {

// Runs the whole dialogue in the current directory and returns the exit status: 0 after Quit,
// 1 after Quit when point records could not be read, 2 after a file that cannot be opened or
// written, a full point table or the end of the keyboard input.
int run_converter(std::istream& keyboard, std::ostream& screen, std::ostream& errors);

}  // namespace ptconv
