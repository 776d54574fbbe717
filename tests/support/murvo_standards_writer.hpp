#pragma once
// FORMAT files (drawing standards) for the tests: the records come from the shared codec; the
// framing is written here byte by byte, so that tests can also make files with short or odd
// records.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "murvo/standards_file.hpp"
#include "plotdata/standards_layout.hpp"

namespace murvo_fixtures {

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

// A plain working set: a 36 x 24 sheet, frame 2..34 x 2..22, both grounds solid, dash
// patterns 1 (0.2 drawn, 0.1 skipped) and 2 (0.5, 0.1, 0.1, 0.1), every strip and label off,
// scales 1.
murvo::Standards sample_standards();

}  // namespace murvo_fixtures
