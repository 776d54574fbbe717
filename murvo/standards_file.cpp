#include "murvo/standards_file.hpp"

#include <string>
#include <vector>

#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace murvo {
namespace {

Standards the_standards;

// The next record, or false at end of file and on a badly framed record, which makes the
// file one to refuse rather than an input/output error ending the run.
bool next_record(int unit, std::vector<uint8_t>& data) {
    return suite::try_read_record(unit, data) == suite::RecordRead::ok;
}

}  // namespace

Standards& standards() { return the_standards; }

void reset_standards() { the_standards = Standards{}; }

bool REDSTD(int format_unit) {
    std::vector<uint8_t> record;
    if (!next_record(format_unit, record) || record.size() < static_cast<std::size_t>(plotdata::VERSION_RECORD_BYTES)) {
        suite::ERROR(152, "REDSTD", " ", 0.0f, 0);
        return true;
    }
    const int16_t version = plotdata::decode_version_record(record).version;

    if (!next_record(format_unit, record) ||
        record.size() < static_cast<std::size_t>(STANDARDS_RECORD_BYTES)) {
        suite::ERROR(152, "REDSTD", " ", 0.0f, 0);
        return true;
    }
    plotdata::decode_standards(record, the_standards);
    // A real that is not a number would make the drawing repeat without end, and a sheet or
    // frame far beyond what a plot file can address would send the strips round millions of
    // ticks: such a file is refused.
    const bool usable = plotdata::usable_standards(the_standards);

    if (version != FORMAT_VERSION) {
        suite::ERROR(151, "REDSTD", " ", 0.0f, version);
        return true;
    }
    if (!usable) {
        suite::ERROR(277, "REDSTD", " ", 0.0f, 0);
        return true;
    }
    return false;
}

void GETSTD(int keyboard, int screen, int format_unit) {
    for (;;) {
        const suite::Answer answer =
            suite::ask_name(keyboard, screen, "What is the name of the FORMAT file ? ", 40);
        if (answer.end) {
            suite::write_line(screen, "");
            suite::write_line(screen, "");
            suite::write_line(screen, "     >>> User requested TERMINATION <<<");
            suite::write_line(screen, "");
            suite::write_line(screen, "");
            suite::stop_requested();
        }
        if (suite::BFOPEN(format_unit, answer.text, 0, false)) {
            suite::ERROR(153, "GETSTD", suite::trim(answer.text), 0.0f, 0);
            continue;
        }
        // A usable FORMAT file stays open to the end of the run, so that no output replaces it.
        if (!REDSTD(format_unit)) return;
        suite::FLCLOS(format_unit, answer.text, false);
    }
}

}  // namespace murvo
