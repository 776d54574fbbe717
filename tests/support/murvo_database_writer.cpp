#include "support/murvo_database_writer.hpp"

#include <fstream>
#include <stdexcept>

#include "suite/files.hpp"

namespace murvo_fixtures {

namespace {

constexpr std::size_t RECORD_LENGTH = 1856;

void floats(suite::RecordWriter& out, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.f32(values[i]);
}

// A point list written into its 100 slots, zeros after the points.
void point_list(suite::RecordWriter& out, const std::vector<float>& values) {
    for (std::size_t i = 0; i < 100; ++i) out.f32(i < values.size() ? values[i] : 0.0f);
}

std::vector<uint8_t> to_record(const suite::RecordWriter& out) {
    std::vector<uint8_t> bytes = out.bytes();
    if (bytes.size() > RECORD_LENGTH) throw std::logic_error("database record too long");
    bytes.resize(RECORD_LENGTH, 0);
    return bytes;
}

}  // namespace

std::vector<uint8_t> encode_header(const DatabaseHeader& h, int sections) {
    suite::RecordWriter out;
    floats(out, h.table1.data(), h.table1.size());
    floats(out, h.table2.data(), h.table2.size());
    out.i16(h.unused_240);
    out.f32(h.first_station);
    out.f32(h.last_station);
    out.f32(h.finish_elevation_shift);
    out.f32(h.existing_offset_shift);
    for (uint8_t b : h.unused_258) out.byte(b);
    out.i16(h.last_section_record < 0 ? static_cast<int16_t>(2 + sections)
                                      : h.last_section_record);
    for (uint8_t b : h.unused_264) out.byte(b);
    floats(out, h.unused_273.data(), h.unused_273.size());
    out.i16(h.unused_289);
    floats(out, h.unused_291.data(), h.unused_291.size());
    return to_record(out);
}

std::vector<uint8_t> encode_section(const DatabaseSection& s) {
    suite::RecordWriter out;
    out.f32(s.station);
    point_list(out, s.existing_offset);
    point_list(out, s.existing_elevation);
    point_list(out, s.finish_offset);
    point_list(out, s.finish_elevation);
    for (const DatabaseSlopeTable* t : {&s.left_fill, &s.left_cut, &s.right_fill, &s.right_cut}) {
        floats(out, t->ratio.data(), 4);
        floats(out, t->width.data(), 4);
    }
    floats(out, s.left_ditch.offset.data(), 5);
    floats(out, s.left_ditch.elevation.data(), 5);
    floats(out, s.right_ditch.offset.data(), 5);
    floats(out, s.right_ditch.elevation.data(), 5);
    out.f32(s.left_fill_tie);
    out.f32(s.left_cut_tie);
    out.f32(s.right_fill_tie);
    out.f32(s.right_cut_tie);
    out.f32(s.finish_elevation_shift);
    out.i16(s.existing_count.value_or(static_cast<int16_t>(s.existing_offset.size())));
    out.i16(s.finish_count.value_or(static_cast<int16_t>(s.finish_offset.size())));
    out.i16(s.left_fill.rows);
    out.i16(s.left_cut.rows);
    out.i16(s.right_fill.rows);
    out.i16(s.right_cut.rows);
    out.i16(s.left_ditch.count);
    out.i16(s.right_ditch.count);
    out.flag(s.has_existing);
    out.flag(s.has_finish);
    return to_record(out);
}

void write_database(const std::filesystem::path& path, const DatabaseHeader& header,
                    const std::vector<DatabaseSection>& sections) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    auto put = [&](const std::vector<uint8_t>& record) {
        file.write(reinterpret_cast<const char*>(record.data()),
                   static_cast<std::streamsize>(record.size()));
    };
    put(encode_header(header, static_cast<int>(sections.size())));
    put(std::vector<uint8_t>(RECORD_LENGTH, 0));
    for (const DatabaseSection& s : sections) put(encode_section(s));
    if (!file) throw std::runtime_error("cannot write database " + path.string());
}

}  // namespace murvo_fixtures
