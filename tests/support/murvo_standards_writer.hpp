#pragma once
// Writes FORMAT files (drawing standards) for the tests: every field of the fourteen groups by
// name, little-endian, in the two framed records the plotter reads.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "murvo/standards_file.hpp"

namespace murvo_fixtures {

// The 664 data bytes of the standards record (the dash state of LSTYLE is not written).
std::vector<uint8_t> encode_standards(const murvo::Standards& standards);

// One framed sequential binary record: length L = data + 8, the data, L again.
std::vector<uint8_t> frame_record(const std::vector<uint8_t>& data);

// A whole FORMAT file: record 1 (an unused int16 and the version), then the standards record.
void write_standards_file(const std::filesystem::path& path, const murvo::Standards& standards,
                          int16_t version = murvo::FORMAT_VERSION);
// Two records of any content (short records, odd logical bytes).
void write_standards_records(const std::filesystem::path& path,
                             const std::vector<uint8_t>& record1,
                             const std::vector<uint8_t>& record2);
std::vector<uint8_t> version_record(int16_t version, int16_t unused = 0);

// Byte offset of each group inside the standards record.
struct GroupOffsets {
    static constexpr int SHEET = 0, LFTVSC = 78, RGTVSC = 120, BOTSCL = 162, TOPSCL = 204,
                         STALBL = 246, CLNSTD = 282, EXGSTD = 330, SLPSTD = 354, DCHSTD = 370,
                         FBPSTD = 436, FGSTD = 488, SECSCL = 512, LSTYLE = 554;
};

// A plain working set: a 36 x 24 sheet, frame 2..34 x 2..22, both grounds solid, dash
// patterns 1 (0.2 drawn, 0.1 skipped) and 2 (0.5, 0.1, 0.1, 0.1), every strip and label off,
// scales 1.
murvo::Standards sample_standards();

}  // namespace murvo_fixtures
