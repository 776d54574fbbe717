#include "sorvin/dialogue.hpp"

#include <string>

#include "sorvin/merge.hpp"
#include "suite/command_reader.hpp"
#include "suite/console.hpp"
#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace sorvin {

namespace {

[[noreturn]] void user_termination() {
    suite::write_line(channels.screen, "");
    suite::write_line(channels.screen, "");
    suite::write_line(channels.screen, " User termination of program");
    suite::stop_normally();
}

void could_not_open() {
    suite::write_line(channels.screen, "");
    suite::write_line(channels.screen, std::string(" ") + suite::BELL + "*** COULD NOT OPEN FILE ***");
}

std::string ask(const char* prompt) {
    const suite::Answer answer = suite::ask_name(channels.keyboard, channels.screen, prompt, 40);
    if (answer.end) user_termination();
    return suite::trim(answer.text);
}

void open_input(int unit, const char* prompt) {
    for (;;) {
        if (!suite::TXOPEN(unit, ask(prompt), false)) return;
        could_not_open();
    }
}


}  // namespace

void start_up() {
    suite::EVLOAD(channels.vocabulary);
    suite::CMNDIN(channels.screen, channels.vocabulary, "SORVIN.CMD");
    // Messages go to the screen only: the merged file is data for the next program.
    suite::OPNERR(channels.catalogue, "ERRMSG.$CT", 0, channels.screen);
    suite::BANNER(channels.screen, "SORVIN version 1.20 ");
    suite::PRSNIT(channels.input1, 0, true, channels.screen, 1, 2, 3);
    SECHO(false);
    // The merge ends each file at the last keyword, which the end of the file reads as.
    suite::check_vocabulary(end_of_input, "SORVIN", "SORVIN.CMD");
}

void open_files() {
    open_input(channels.input1, "SORVIN input file #1 ?  ");
    open_input(channels.input2, "SORVIN input file #2 ?  ");
    for (;;) {
        const std::string name = ask("SORVIN output file ?  ");
        // An output that is one of the inputs is refused by the file layer.
        if (!suite::TXOPEN(channels.output, name, true)) {
            // The merged file replaces an old one only when the merge is complete.
            suite::keep_only_when_closed(channels.output);
            return;
        }
        could_not_open();
        if (const std::string why = suite::open_failure_line(name); !why.empty()) {
            suite::write_line(channels.screen, why);
        }
    }
}

}  // namespace sorvin
