// The layouts of TERRAIN's scratch records: each field list takes exactly the record's length,
// and a record written through the typed files reads back as it was, framed as every
// sequential record is.
#include <gtest/gtest.h>

#include <vector>

#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/record_codec.hpp"
#include "support/test_support.hpp"
#include "terrain/scratch_records.hpp"

namespace {

using terrain::LinePoint;
using terrain::NumberMapEntry;
using terrain::RawPoint;
using terrain::SortRecord;

TEST(ScratchRecords, FieldListsTakeTheRecordLength) {
    EXPECT_EQ(suite::measured_size<RawPoint>(), RawPoint::size);
    EXPECT_EQ(suite::measured_size<LinePoint>(), LinePoint::size);
    EXPECT_EQ(suite::measured_size<NumberMapEntry>(), NumberMapEntry::size);
    EXPECT_EQ(suite::measured_size<SortRecord>(), SortRecord::size);
}

TEST(ScratchRecords, RawPointBytes) {
    // 1.0, -2.0, 0.5 as doubles and the sequence number 0x0102, little-endian.
    uint8_t b[RawPoint::size];
    suite::encode(RawPoint{1.0, -2.0, 0.5, 0x0102}, b);
    const std::vector<uint8_t> expected{0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0,    0,
                                        0, 0xC0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0x02, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(b, b + sizeof b), expected);
    RawPoint back;
    suite::decode(b, back);
    EXPECT_EQ(back.Y, -2.0);
    EXPECT_EQ(back.number, 0x0102);
}

class TypedFiles : public testing_support::SuiteTest {};

TEST_F(TypedFiles, SequentialRecordsReadBackInOrderAndEndAtTheirEnd) {
    for (const char* name : {"SCRTC1", "SORT.DAT"}) {  // a scratch file in memory, a file on disk
        ASSERT_FALSE(suite::BFOPEN(8, name, SortRecord::size, true)) << name;
        suite::SequentialFile<SortRecord> f(8);
        f.write({1, 2, 3, 0.5f, 9, 7});
        f.write({4, 5, 6, 1.5f, 16, -2});
        suite::rewind_file(8);
        SortRecord r;
        ASSERT_TRUE(f.read(r)) << name;
        EXPECT_EQ(r.number, 7);
        ASSERT_TRUE(f.read(r)) << name;
        EXPECT_EQ(r.ANGLE, 1.5f);
        EXPECT_EQ(r.number, -2);
        EXPECT_FALSE(f.read(r)) << name;
        // A record of another length is no record of this file.
        suite::rewind_file(8);
        suite::write_record(8, std::vector<uint8_t>(4, 0));
        suite::rewind_file(8);
        EXPECT_THROW(f.read(r), suite::ProgramStop) << name;
        suite::FLCLOS(8, name, true);
    }
}

TEST_F(TypedFiles, DirectRecordsPastTheEndReadAsNothing) {
    ASSERT_FALSE(suite::DAOPEN(3, "SCRTC5", NumberMapEntry::size, true));
    suite::DirectFile<NumberMapEntry> map(3);
    map.write(3, {42});
    EXPECT_EQ(map.count(), 3);
    EXPECT_EQ(map.get(3).point, 42);
    EXPECT_EQ(map.get(2).point, 0);
    NumberMapEntry e{5};
    EXPECT_FALSE(map.read(4, e));
    EXPECT_FALSE(map.read(0, e));
    EXPECT_EQ(e.point, 5);
    // A file of another record length is refused.
    EXPECT_THROW(suite::DirectFile<LinePoint>{3}, suite::ProgramStop);
    suite::FLCLOS(3, "SCRTC5", true);
}

}  // namespace
