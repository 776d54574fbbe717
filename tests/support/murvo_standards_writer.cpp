/*
 * Builds standards files of two framed records, the version and then the encoded standards.
 * write_standards_file does the encoding and hands both to write_standards_records, which tests
 * can also call directly with record contents of their own. sample_standards supplies a filled-in
 * set to write or alter.
 */
#include "support/murvo_standards_writer.hpp"

#include "suite/files.hpp"
#include "support/test_support.hpp"

namespace murvo_fixtures {
std::vector<uint8_t> frame_record(const std::vector<uint8_t>& data) {
    suite::RecordWriter w;
    // The stored length includes the two 4-byte length words around the data: 100 bytes are framed
    // with 108 at both ends.
    const auto length = static_cast<uint32_t>(data.size() + 8);
    w.u32(length);
    for (uint8_t b : data) w.byte(b);
    w.u32(length);
    return w.bytes();
}

std::vector<uint8_t> version_record(int16_t version, int16_t unused) {
    // The unused word comes first in the record, the reverse of the parameter order.
    return plotdata::encode_version_record({unused, version});
}

void write_standards_records(const std::filesystem::path& path,
                             const std::vector<uint8_t>& record1,
                             const std::vector<uint8_t>& record2) {
    std::vector<uint8_t> file = frame_record(record1);
    const std::vector<uint8_t> second = frame_record(record2);
    file.insert(file.end(), second.begin(), second.end());
    testing_support::write_bytes(path, file);
}

void write_standards_file(const std::filesystem::path& path, const murvo::Standards& standards,
                          int16_t version) {
    write_standards_records(path, version_record(version), plotdata::encode_standards(standards));
}

// Fields not set here keep the defaults of murvo::Standards.
murvo::Standards sample_standards() {
    murvo::Standards s;
    s.SHEET.width = 36;
    s.SHEET.height = 24;
    // The frame lies 2 inside each edge of the 36 by 24 sheet; keep these values in step with the
    // size.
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
    // Each count matches the number of elements filled in for the same index: two for 0, four for
    // 1.
    s.LSTYLE.count[0] = 2;
    s.LSTYLE.element[0][0] = 200;
    s.LSTYLE.element[0][1] = 100;
    s.LSTYLE.count[1] = 4;
    s.LSTYLE.element[1] = {500, 100, 100, 100};
    return s;
}

}  // namespace murvo_fixtures
