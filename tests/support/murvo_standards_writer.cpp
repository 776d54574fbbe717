#include "support/murvo_standards_writer.hpp"

#include <fstream>
#include <stdexcept>

#include "suite/files.hpp"

namespace murvo_fixtures {
namespace {

using suite::RecordWriter;

void zeros(RecordWriter& w, int n) {
    for (int i = 0; i < n; ++i) w.byte(0);
}

void put(RecordWriter& w, const murvo::SheetStd& s) {
    w.f32(s.width).f32(s.height).f32(s.frame_left).f32(s.frame_bottom).f32(s.frame_right)
        .f32(s.frame_top).flag(s.rotate).flag(s.border).i16(s.border_pen).flag(s.frame)
        .i16(s.frame_pen);
    zeros(w, 14);
    w.f32(s.centreline).f32(s.horizontal_scale).f32(s.vertical_scale);
    zeros(w, 8);
    w.flag(s.automatic_centreline);
}

void put(RecordWriter& w, const murvo::VerticalStripStd& s) {
    w.flag(s.line).i16(s.line_pen).f32(s.line_x).flag(s.ticks).f32(s.tick_start_x)
        .f32(s.tick_end_x).i16(s.tick_pen).flag(s.numbers).i16(s.number_pen)
        .f32(s.number_height).f32(s.number_x).flag(s.on);
}

void put(RecordWriter& w, const murvo::HorizontalStripStd& s) {
    w.flag(s.line).i16(s.line_pen).f32(s.line_y).flag(s.ticks).i16(s.tick_pen)
        .f32(s.tick_start_y).f32(s.tick_end_y).flag(s.numbers).i16(s.number_pen)
        .f32(s.number_height).f32(s.number_y).flag(s.on);
}

void put(RecordWriter& w, const murvo::StationLabelStd& s) {
    w.flag(s.station).i16(s.station_pen).f32(s.station_height).f32(s.station_x)
        .f32(s.station_y).flag(s.word).i16(s.word_pen).f32(s.word_height).f32(s.word_x)
        .f32(s.word_y);
}

void put(RecordWriter& w, const murvo::CentrelineStd& s) {
    w.flag(s.line).f32(s.line_y1).f32(s.line_y2).i16(s.line_pen).i16(s.line_style)
        .flag(s.symbol).i16(s.symbol_pen).f32(s.symbol_height).f32(s.symbol_y)
        .flag(s.elevation).i16(s.elevation_pen).f32(s.elevation_height).f32(s.elevation_y)
        .f32(s.elevation_x);
}

void put(RecordWriter& w, const murvo::GroundStd& s) {
    w.flag(s.plot).i16(s.line_pen).i16(s.line_style).flag(s.marks).i16(s.marker_pen)
        .i16(s.marker_symbol).f32(s.marker_height).f32(s.marker_angle);
}

void put(RecordWriter& w, const murvo::SlopeStd& s) {
    w.flag(s.write).i16(s.decimals).i16(s.pen).f32(s.height).f32(s.distance);
}

void put(RecordWriter& w, const murvo::DitchStd& s) {
    w.flag(s.line).f32(s.line_y1).f32(s.line_y2).i16(s.line_pen).i16(s.line_style)
        .flag(s.elevation).f32(s.elevation_height).i16(s.elevation_pen).f32(s.elevation_y)
        .f32(s.elevation_x).flag(s.offset).f32(s.offset_height).i16(s.offset_pen)
        .f32(s.offset_y).f32(s.offset_x);
    zeros(w, 6);
    w.f32(s.symbol_y).flag(s.symbol);
}

void put(RecordWriter& w, const murvo::BreakPointStd& s) {
    w.flag(s.line).f32(s.line_y1).i16(s.line_pen).i16(s.line_style).f32(s.line_y2)
        .flag(s.offset).f32(s.offset_y).f32(s.offset_x).f32(s.offset_height).i16(s.offset_pen)
        .flag(s.elevation).f32(s.elevation_y).f32(s.elevation_x).f32(s.elevation_height)
        .i16(s.elevation_pen);
}

void put(RecordWriter& w, const murvo::LineStyleStd& s) {
    for (int16_t c : s.count) w.i16(c);
    for (const auto& pattern : s.element)
        for (int16_t e : pattern) w.i16(e);
}

void write_bytes_to(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<uint8_t> encode_standards(const murvo::Standards& s) {
    RecordWriter w;
    put(w, s.SHEET);
    put(w, s.LFTVSC);
    put(w, s.RGTVSC);
    put(w, s.BOTSCL);
    put(w, s.TOPSCL);
    put(w, s.STALBL);
    put(w, s.CLNSTD);
    put(w, s.EXGSTD);
    put(w, s.SLPSTD);
    put(w, s.DCHSTD);
    put(w, s.FBPSTD);
    put(w, s.FGSTD);
    put(w, s.SECSCL);
    put(w, s.LSTYLE);
    if (w.size() != static_cast<std::size_t>(murvo::STANDARDS_RECORD_BYTES))
        throw std::logic_error("standards record of the wrong size");
    return w.bytes();
}

std::vector<uint8_t> frame_record(const std::vector<uint8_t>& data) {
    RecordWriter w;
    const auto length = static_cast<uint32_t>(data.size() + 8);
    w.u32(length);
    for (uint8_t b : data) w.byte(b);
    w.u32(length);
    return w.bytes();
}

std::vector<uint8_t> version_record(int16_t version, int16_t unused) {
    RecordWriter w;
    w.i16(unused).i16(version);
    return w.bytes();
}

void write_standards_records(const std::filesystem::path& path,
                             const std::vector<uint8_t>& record1,
                             const std::vector<uint8_t>& record2) {
    std::vector<uint8_t> file = frame_record(record1);
    const std::vector<uint8_t> second = frame_record(record2);
    file.insert(file.end(), second.begin(), second.end());
    write_bytes_to(path, file);
}

void write_standards_file(const std::filesystem::path& path, const murvo::Standards& standards,
                          int16_t version) {
    write_standards_records(path, version_record(version), encode_standards(standards));
}

murvo::Standards sample_standards() {
    murvo::Standards s;
    s.SHEET.width = 36;
    s.SHEET.height = 24;
    s.SHEET.frame_left = 2;
    s.SHEET.frame_bottom = 2;
    s.SHEET.frame_right = 34;
    s.SHEET.frame_top = 22;
    s.SHEET.border_pen = 1;
    s.SHEET.frame_pen = 1;
    s.SHEET.horizontal_scale = 1;
    s.SHEET.vertical_scale = 1;
    s.EXGSTD.plot = true;
    s.EXGSTD.line_pen = 1;
    s.FGSTD.plot = true;
    s.FGSTD.line_pen = 2;
    s.LSTYLE.count[0] = 2;
    s.LSTYLE.element[0][0] = 200;
    s.LSTYLE.element[0][1] = 100;
    s.LSTYLE.count[1] = 4;
    s.LSTYLE.element[1] = {500, 100, 100, 100};
    return s;
}

}  // namespace murvo_fixtures
