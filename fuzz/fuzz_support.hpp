#pragma once
// What every fuzz target shares: a private working directory, the suite's shared records reset
// between inputs, and whole program runs in process with their answers as the keyboard.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The programs' own main routines, compiled into the fuzz targets under these names.
int terrain_main();
int tolm_main();
int sorvin_main();
int velkaro_main();
int murvo_main();
// The tools' main routines, likewise (each compiled into the targets that name it).
int mkstd_main(int argc, char** argv);
int xs2db_main(int argc, char** argv);
int plotconv_main(int argc, char** argv);
int tinconv_main(int argc, char** argv);
int tincheck_main(int argc, char** argv);
int corridor_main(int argc, char** argv);
int quantities_main(int argc, char** argv);

namespace fuzz {

// Each target defines this: one input, whatever its bytes. The support's entry point for
// libFuzzer calls it, after `start` has run once.
void one_input(std::string_view input);

// Once per process, before the first input: makes a temporary directory the working directory
// (removed at exit; libFuzzer has read its file arguments by then), points the programs at the
// installation data of the fuzz build, then runs what the target has set up to run then.
void start();

// A target's preparation for its first input: `const fuzz::Setup setup([] { ... });`.
struct Setup {
    explicit Setup(void (*prepare)());
};

// Removes every file of the working directory but those named in `keep` (a '|'-separated list).
void clean(std::string_view keep = "");

void write(const std::string& name, std::string_view contents);
std::string read(const std::string& name);
bool exists(const std::string& name);

// Forgets every shared record of every library, so that each input starts as a fresh run.
void reset_all();

struct Run {
    std::string screen;  // everything the program wrote on the console
    int status = 0;
    bool normal() const;  // ended with the termination text NORMALLY
};
// Runs a program's main (or any body returning an exit status) in process with `answers` as
// its keyboard input.
Run run(const std::function<int()>& program, const std::string& answers);

struct ToolRun {
    std::string out, err;  // what the tool wrote on standard output and standard error
    int status = 0;
};
// Runs a tool's main in process with these arguments (without the tool's name), its standard
// output and standard error captured.
ToolRun tool(int (*main)(int, char**), const std::vector<std::string>& arguments);

// A TERRAIN command file a tool wrote, read by TERRAIN: what TERRAIN said when its reader refused
// a card of it, or empty when it read every card.
std::string command_file_problem(const std::string& name);

// Whether a text a tool wrote shows a value that is not a number: a word "nan" or "inf" (any
// letter case, signed or not).
bool shows_non_number(std::string_view text);

// Builds the model `name` with TERRAIN from this command file (a target's setup): the run must
// end normally.
void build_model(const std::string& commands, const std::string& name);

// Writes the model FZ from one input: its header file (the first 134 bytes), the point file (as
// many 16-byte records as the header's count says, as far as the input goes) and the triangle
// file (the rest).
void write_model(std::string_view input);

// A file of the source tree (the sample data, the test fixtures).
std::string source_file(const std::string& relative);
// The same, read once in a process and kept.
const std::string& fixture(const std::string& relative);

// The messages of the command reader: a bad number, an unknown keyword, too many values, a
// card longer than 80 columns. A file the suite wrote must read back without any of them.
bool shows_reader_message(const std::string& screen);

// Whether a cross-section file reads back whole: SORVIN merges it with an empty file without
// a message (but the one for values too wide for its own narrower columns), and its own
// output once more gives the same file.
std::string sections_read_back_problem(const std::string& sections);

// A whole TOLM run on IN.TLM through the model FZ into OUT.XS: it leaves no scratch file, and
// the sections of a normal run read back whole.
void cut_sections();

// A whole MURVO run with the answers of the sample job on these drawing standards and this
// database.
Run murvo_run(std::string_view standards, std::string_view database);

// A finding that is no crash: corrupt output, a broken promise. Shows why and aborts, so that
// libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& why, std::string_view detail = "");

}  // namespace fuzz
