#include "murvo/standards_file.hpp"

#include <cmath>
#include <span>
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

using suite::RecordReader;

// Reads the fields of the groups and notes whether every real read was a finite number: the
// standards place and repeat drawing by these values, and a value that is not a number would
// make that never end.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> record) : r_(record) {}
    float f32() {
        const float v = r_.f32();
        finite_ = finite_ && std::isfinite(v);
        return v;
    }
    // A real the dialogue always replaces, which may hold anything.
    float replaced_f32() { return r_.f32(); }
    int16_t i16() { return r_.i16(); }
    bool flag() { return r_.flag(); }
    void skip(std::size_t n) { r_.skip(n); }
    bool finite() const { return finite_; }

private:
    RecordReader r_;
    bool finite_ = true;
};

void get(FieldReader& r, SheetStd& s) {
    s.width = r.f32();
    s.height = r.f32();
    s.frame_left = r.f32();
    s.frame_bottom = r.f32();
    s.frame_right = r.f32();
    s.frame_top = r.f32();
    s.rotate = r.flag();
    s.border = r.flag();
    s.border_pen = r.i16();
    s.frame = r.flag();
    s.frame_pen = r.i16();
    r.skip(14);
    s.centreline = r.replaced_f32();
    s.horizontal_scale = r.replaced_f32();
    s.vertical_scale = r.replaced_f32();
    r.skip(8);
    s.automatic_centreline = r.flag();
}

void get(FieldReader& r, VerticalStripStd& s) {
    s.line = r.flag();
    s.line_pen = r.i16();
    s.line_x = r.f32();
    s.ticks = r.flag();
    s.tick_start_x = r.f32();
    s.tick_end_x = r.f32();
    s.tick_pen = r.i16();
    s.numbers = r.flag();
    s.number_pen = r.i16();
    s.number_height = r.f32();
    s.number_x = r.f32();
    s.on = r.flag();
}

void get(FieldReader& r, HorizontalStripStd& s) {
    s.line = r.flag();
    s.line_pen = r.i16();
    s.line_y = r.f32();
    s.ticks = r.flag();
    s.tick_pen = r.i16();
    s.tick_start_y = r.f32();
    s.tick_end_y = r.f32();
    s.numbers = r.flag();
    s.number_pen = r.i16();
    s.number_height = r.f32();
    s.number_y = r.f32();
    s.on = r.flag();
}

void get(FieldReader& r, StationLabelStd& s) {
    s.station = r.flag();
    s.station_pen = r.i16();
    s.station_height = r.f32();
    s.station_x = r.f32();
    s.station_y = r.f32();
    s.word = r.flag();
    s.word_pen = r.i16();
    s.word_height = r.f32();
    s.word_x = r.f32();
    s.word_y = r.f32();
}

void get(FieldReader& r, CentrelineStd& s) {
    s.line = r.flag();
    s.line_y1 = r.f32();
    s.line_y2 = r.f32();
    s.line_pen = r.i16();
    s.line_style = r.i16();
    s.symbol = r.flag();
    s.symbol_pen = r.i16();
    s.symbol_height = r.f32();
    s.symbol_y = r.f32();
    s.elevation = r.flag();
    s.elevation_pen = r.i16();
    s.elevation_height = r.f32();
    s.elevation_y = r.f32();
    s.elevation_x = r.f32();
}

void get(FieldReader& r, GroundStd& s) {
    s.plot = r.flag();
    s.line_pen = r.i16();
    s.line_style = r.i16();
    s.marks = r.flag();
    s.marker_pen = r.i16();
    s.marker_symbol = r.i16();
    s.marker_height = r.f32();
    s.marker_angle = r.f32();
}

void get(FieldReader& r, SlopeStd& s) {
    s.write = r.flag();
    s.decimals = r.i16();
    s.pen = r.i16();
    s.height = r.f32();
    s.distance = r.f32();
}

void get(FieldReader& r, DitchStd& s) {
    s.line = r.flag();
    s.line_y1 = r.f32();
    s.line_y2 = r.f32();
    s.line_pen = r.i16();
    s.line_style = r.i16();
    s.elevation = r.flag();
    s.elevation_height = r.f32();
    s.elevation_pen = r.i16();
    s.elevation_y = r.f32();
    s.elevation_x = r.f32();
    s.offset = r.flag();
    s.offset_height = r.f32();
    s.offset_pen = r.i16();
    s.offset_y = r.f32();
    s.offset_x = r.f32();
    r.skip(6);
    s.symbol_y = r.f32();
    s.symbol = r.flag();
}

void get(FieldReader& r, BreakPointStd& s) {
    s.line = r.flag();
    s.line_y1 = r.f32();
    s.line_pen = r.i16();
    s.line_style = r.i16();
    s.line_y2 = r.f32();
    s.offset = r.flag();
    s.offset_y = r.f32();
    s.offset_x = r.f32();
    s.offset_height = r.f32();
    s.offset_pen = r.i16();
    s.elevation = r.flag();
    s.elevation_y = r.f32();
    s.elevation_x = r.f32();
    s.elevation_height = r.f32();
    s.elevation_pen = r.i16();
}

// Only the patterns come from the file; the dash state stays as it is.
void get(FieldReader& r, LineStyleStd& s) {
    for (int16_t& c : s.count) c = r.i16();
    for (auto& pattern : s.element)
        for (int16_t& e : pattern) e = r.i16();
}

// Loads the groups; returns false when a real of them is not a finite number.
bool decode(std::span<const uint8_t> record, Standards& s) {
    FieldReader r(record);
    get(r, s.SHEET);
    get(r, s.LFTVSC);
    get(r, s.RGTVSC);
    get(r, s.BOTSCL);
    get(r, s.TOPSCL);
    get(r, s.STALBL);
    get(r, s.CLNSTD);
    get(r, s.EXGSTD);
    get(r, s.SLPSTD);
    get(r, s.DCHSTD);
    get(r, s.FBPSTD);
    get(r, s.FGSTD);
    get(r, s.SECSCL);
    get(r, s.LSTYLE);
    return r.finite();
}

// The next record, or false at end of file and on a badly framed record, which makes the
// file one to refuse rather than an input/output error ending the run.
bool next_record(int unit, std::vector<uint8_t>& data) {
    return suite::read_framed_record(unit, data) == suite::RecordRead::record;
}

}  // namespace

Standards& standards() { return the_standards; }

void reset_standards() { the_standards = Standards{}; }

bool REDSTD(int format_unit) {
    std::vector<uint8_t> record;
    if (!next_record(format_unit, record) || record.size() < 4) {
        suite::ERROR(152, "REDSTD", " ", 0.0f, 0);
        return true;
    }
    RecordReader first(record);
    first.i16();
    const int16_t version = first.i16();

    if (!next_record(format_unit, record) ||
        record.size() < static_cast<std::size_t>(STANDARDS_RECORD_BYTES)) {
        suite::ERROR(152, "REDSTD", " ", 0.0f, 0);
        return true;
    }
    bool finite = decode(record, the_standards);
    // A sheet or frame far beyond what a plot file can address would send the strips round
    // millions of ticks: such a file is refused like one holding values that are not numbers.
    const SheetStd& sheet = the_standards.SHEET;
    for (float v : {sheet.width, sheet.height, sheet.frame_left, sheet.frame_bottom, sheet.frame_right,
                    sheet.frame_top}) {
        if (!(std::fabs(v) <= largest_sheet_dimension)) finite = false;
    }

    if (version != FORMAT_VERSION) {
        suite::ERROR(151, "REDSTD", " ", 0.0f, version);
        return true;
    }
    if (!finite) {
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
        const bool failed = REDSTD(format_unit);
        suite::FLCLOS(format_unit, answer.text, false);
        if (!failed) return;
    }
}

}  // namespace murvo
