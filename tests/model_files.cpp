/*
 * Pins down how a terrain model lies on disk and how it is opened, read, written and refused. Some
 * tests write through PUTPNT, PUTTRI, WRTPNT or WRTMHF and check the raw bytes; others lay down
 * files with model_check::write_model, alter them, and open them through OPNDTM or GETMHF. The
 * record routines take no unit number but find it in the shared model_header(), so PNTHDL and
 * TRIHDL must be set first, by the test or by OPNDTM. The opening routines return true on failure,
 * and their messages collect in the fixture's screen string.
 */
#include "model/model_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "support/model_check.hpp"
#include "support/test_support.hpp"

using namespace model;
using testing_support::TempDir;

namespace {

// The units must differ from one another and from 10, which SetUp gives to the message file.
constexpr int triangle_unit = 12;
constexpr int point_unit = 13;
constexpr int header_unit = 14;

// GoogleTest builds a new fixture for each test, so each one starts in its own empty directory
// with the suite and the model header reset.
class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::reset_suite_for_test("", &screen);
        reset_model_state();
        suite::OPNERR(10, suite::installation_file("ERRMSG.$CT"), 0, 6);
    }
    // Runs before the members are destroyed, so the suite's files are reset while the temporary
    // directory still exists.
    void TearDown() override { suite::reset_files(); }

    // Opens new point and triangle files as the access routines' files.
    void open_new_model_files() {
        // A failed ASSERT returns from this helper only; the calling test would carry on. The last
        // argument, true, makes a new file, where false opens an existing one.
        ASSERT_FALSE(suite::DAOPEN(point_unit, "M.PNT", point_record_length, true));
        ASSERT_FALSE(suite::DAOPEN(triangle_unit, "M.TRI", triangle_record_length, true));
        model_header().PNTHDL = point_unit;
        model_header().TRIHDL = triangle_unit;
    }

    // The order of these members matters: in_dir is built from dir.path(), and it is destroyed
    // before dir, so the working directory is left before it is removed.
    TempDir dir;
    testing_support::ChangeDir in_dir{dir.path()};
    std::string screen;
};

// Reads low byte first: bytes 02 01 give 0x0102. The index is not checked, so callers assert the
// size of the buffer beforehand. Negative fields come out as their two's complement, -1 as 0xFFFF.
uint16_t u16_at(const std::vector<uint8_t>& b, std::size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift, since a plain int could not hold a high byte of 0x80 or
// more shifted by 24. Floats are compared through this as bit patterns.
uint32_t u32_at(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// A unit square split along its diagonal, centre at point 1:
//   4 (0,1) --- 3 (1,1)
//   |  T2  /    |
//   |    /  T1  |
//   1 (0,0) --- 2 (1,0)
// T1 = 1 2 3, T2 = 1 3 4 (counter-clockwise); clockwise outer edge 1 -> 4 -> 3 -> 2 -> 1.
model_check::Mesh square() {
    model_check::Mesh m;
    // The last two fields are a triangle that has the point as a vertex and the next point along
    // the outer edge: from point 1 they lead to 4, 3, 2 and back to 1.
    m.points = {{0, 0, 0, 1, 4}, {1, 0, 2.5f, 1, 1}, {1, 1, -1.25f, 1, 2}, {0, 1, 0.5f, 2, 3}};
    // After the three vertices come the neighbours across sides V1-V2, V2-V3 and V3-V1, 0 meaning
    // the outer edge. The diagonal is side 3-1 of T1 and side 1-3 of T2, so T1 has 2 in its last
    // place and T2 has 1 in its first.
    m.triangles = {{1, 2, 3, 0, 0, 2}, {1, 3, 4, 1, 0, 0}};
    m.bstart = 1;
    return m;
}

}  // namespace

TEST_F(ModelFiles, HeaderIsTwoFramedRecordsOf134Bytes) {
    model_file_names().PNTNAM = suite::pad("/data/SITE.PNT", 40);
    model_file_names().TRINAM = suite::pad("/data/SITE.TRI", 40);
    auto& h = model_header();
    h.X0 = 1.0;     // 00 00 00 00 00 00 F0 3F
    h.Y0 = -2.0;    // 00 .. 00 00 C0
    h.Z0 = 0.5;     // 00 .. E0 3F
    // The two bytes of each of these counts differ, so a swapped byte order would show up in the
    // comparison below.
    h.NPNT = 0x0102;
    h.NTRI = 0x0203;
    h.BSTART = 7;
    h.ZMIN = -1.5f;  // BF C0 00 00
    h.ZMAX = 2.0f;   // 40 00 00 00
    ASSERT_FALSE(suite::BFOPEN(header_unit, "SITE.HED", 80, true));
    WRTMHF(header_unit);
    suite::FLCLOS(header_unit, "SITE.HED", false);

    const auto b = testing_support::read_bytes(dir / "SITE.HED");
    ASSERT_EQ(b.size(), 134u);
    // The length before and after each record counts its own two 4-byte markers: 80 bytes of names
    // + 8 = 88, and 38 bytes of counts + 8 = 46. Together the records make the 134 bytes.
    EXPECT_EQ(u32_at(b, 0), 88u);
    EXPECT_EQ(u32_at(b, 84), 88u);
    EXPECT_EQ(u32_at(b, 88), 46u);
    EXPECT_EQ(u32_at(b, 130), 46u);
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 44), suite::pad("/data/SITE.PNT", 40));
    EXPECT_EQ(std::string(b.begin() + 44, b.begin() + 84), suite::pad("/data/SITE.TRI", 40));
    // Record 2 begins at byte 88, and its leading length takes 4 bytes.
    const std::size_t d = 92;  // data of record 2
    EXPECT_EQ(u32_at(b, d + 0), 0u);
    // The high half of a little-endian double is its second word, so the telling bits of X0 are at
    // 4, of Y0 at 8 + 4 and of Z0 at 16 + 4.
    EXPECT_EQ(u32_at(b, d + 4), 0x3FF00000u);
    EXPECT_EQ(u32_at(b, d + 12), 0xC0000000u);
    EXPECT_EQ(u32_at(b, d + 20), 0x3FE00000u);
    EXPECT_EQ(u16_at(b, d + 24), 0x0102);
    EXPECT_EQ(u16_at(b, d + 26), 0x0203);
    EXPECT_EQ(u16_at(b, d + 28), 7);
    // The fields are packed: three doubles end at 24 and three 2-byte counts at 30, so ZMIN starts
    // at 30 with no padding to a multiple of 4.
    EXPECT_EQ(u32_at(b, d + 30), 0xBFC00000u);
    EXPECT_EQ(u32_at(b, d + 34), 0x40000000u);
}

// The lengths are constants handed to DAOPEN, while the sizes are measured from the field lists.
// If a field is added or widened without its constant, records would no longer fit their slots in
// the file.
TEST(ModelLayouts, FieldListsTakeTheRecordLength) {
    EXPECT_EQ(suite::measured_size<PointRecord>(), std::size_t(point_record_length));
    EXPECT_EQ(suite::measured_size<TriangleRecord>(), std::size_t(triangle_record_length));
    EXPECT_EQ(suite::measured_size<WorkPoint>(), std::size_t(work_record_length));
    EXPECT_EQ(suite::measured_size<TMFNAM>(), std::size_t(header_names_length));
    EXPECT_EQ(suite::measured_size<TMHEAD>(), std::size_t(header_counts_length));
}

TEST_F(ModelFiles, HeaderWriteOnClosedFileReportsAndReturns) {
    // The unit was never opened. The failure must end in a message and a normal return; a
    // ProgramStop thrown here would fail the test.
    WRTMHF(header_unit);
    EXPECT_NE(screen.find(" WRTMHF ios =         9\n"), std::string::npos) << screen;
}

TEST_F(ModelFiles, OpensHandMadeModelAndReadsItsRecords) {
    // The coordinates and heights are exact in binary, so they can be compared for equality after
    // the trip through the files.
    model_check::write_model(dir.path(), "SQ", 1000.25, 2000.5, 10.0, square(), -1.25f, 2.5f);
    // The triangle unit comes before the point unit. The names in the header carry no directory
    // and are found because the fixture has changed into dir.
    ASSERT_FALSE(OPNDTM(triangle_unit, point_unit, "SQ"));
    const auto& h = model_header();
    EXPECT_EQ(h.X0, 1000.25);
    EXPECT_EQ(h.Y0, 2000.5);
    EXPECT_EQ(h.Z0, 10.0);
    EXPECT_EQ(h.NPNT, 4);
    EXPECT_EQ(h.NTRI, 2);
    EXPECT_EQ(h.BSTART, 1);
    EXPECT_EQ(h.ZMIN, -1.25f);
    EXPECT_EQ(h.ZMAX, 2.5f);
    EXPECT_EQ(h.PNTHDL, point_unit);
    EXPECT_EQ(h.TRIHDL, triangle_unit);
    EXPECT_EQ(model_file_names().PNTNAM, suite::pad("SQ.PNT", 40));
    EXPECT_EQ(model_file_names().TRINAM, suite::pad("SQ.TRI", 40));

    PointRecord p;
    GETPNT(3, p);
    EXPECT_EQ(p.X, 1.0f);
    EXPECT_EQ(p.Y, 1.0f);
    EXPECT_EQ(p.Z, -1.25f);
    EXPECT_EQ(p.PTRI, 1);
    EXPECT_EQ(p.PNEXT, 2);
    TriangleRecord t;
    GETTRI(2, t);
    EXPECT_EQ(std::vector<int>({t.V1, t.V2, t.V3, t.N1, t.N2, t.N3}),
              std::vector<int>({1, 3, 4, 1, 0, 0}));
}

// Valid numbers run from 1 to the header's count, here 4 points and 2 triangles. A read outside
// them neither stops the run nor clears the caller's record, so callers must not take an unchanged
// record for data.
TEST_F(ModelFiles, OutOfRangeReadsLeaveOutputsUntouched) {
    model_check::write_model(dir.path(), "SQ", 0, 0, 0, square());
    ASSERT_FALSE(OPNDTM(triangle_unit, point_unit, "SQ"));
    // 5 is the first number past the count. 40000 does not fit in 16 bits: narrowed it would turn
    // into -25536, so the check has to hold for the number as passed.
    for (int n : {0, -1, -32768, 5, 40000}) {
        // Values found nowhere in the model, and different in each field, show which field was
        // touched.
        PointRecord p{9.5f, 8.5f, 7.5f, 66, 77};
        GETPNT(n, p);
        EXPECT_EQ(p.X, 9.5f) << n;
        EXPECT_EQ(p.Y, 8.5f) << n;
        EXPECT_EQ(p.Z, 7.5f) << n;
        EXPECT_EQ(p.PTRI, 66) << n;
        EXPECT_EQ(p.PNEXT, 77) << n;
    }
    for (int n : {0, -1, 3, 32767}) {
        TriangleRecord t{11, 12, 13, 14, 15, 16};
        GETTRI(n, t);
        EXPECT_EQ(std::vector<int>({t.V1, t.V2, t.V3, t.N1, t.N2, t.N3}),
                  std::vector<int>({11, 12, 13, 14, 15, 16}))
            << n;
    }
}

TEST_F(ModelFiles, CountsAreHighestRecordsWritten) {
    open_new_model_files();
    // Writing record 5 into an empty file sets the count to 5 although records 1 to 4 were never
    // written; the later write of record 3 must not lower it.
    PUTPNT(5, {1, 2, 3, 4, 5});
    EXPECT_EQ(model_header().NPNT, 5);
    PUTPNT(3, {1, 2, 3, 4, 5});
    EXPECT_EQ(model_header().NPNT, 5);
    PUTTRI(2, {1, 2, 3, 0, 0, 0});
    PUTTRI(1, {1, 2, 3, 0, 0, 0});
    EXPECT_EQ(model_header().NTRI, 2);
}

TEST_F(ModelFiles, RecordsWrittenAreReadBackAtOnceAndLaidOutByField) {
    open_new_model_files();
    // Only record 2 is written, so the file still has to grow to two whole records, and the
    // offsets checked below prove where record 2 starts.
    PUTPNT(2, {1.0f, -2.0f, 0.5f, 0x0304, -1});
    PUTTRI(2, {1, 2, 3, 0x0405, 0, -2});
    // The read comes while the files are still open, so a record must be visible to GETPNT without
    // a close in between.
    PointRecord p;
    GETPNT(2, p);
    EXPECT_EQ(p.Y, -2.0f);
    EXPECT_EQ(p.PNEXT, -1);
    // The files are closed before their bytes are read directly, so that no write is still
    // pending.
    suite::FLCLOS(point_unit, "M.PNT", false);
    suite::FLCLOS(triangle_unit, "M.TRI", false);

    const auto pnt = testing_support::read_bytes(dir / "M.PNT");
    ASSERT_EQ(pnt.size(), 32u);
    // Record n starts at (n - 1) times the record length, so point 2 is at byte 16 and triangle 2,
    // below, at byte 12.
    EXPECT_EQ(u32_at(pnt, 16), 0x3F800000u);
    EXPECT_EQ(u32_at(pnt, 20), 0xC0000000u);
    EXPECT_EQ(u32_at(pnt, 24), 0x3F000000u);
    EXPECT_EQ(u16_at(pnt, 28), 0x0304);
    EXPECT_EQ(u16_at(pnt, 30), 0xFFFF);
    const auto tri = testing_support::read_bytes(dir / "M.TRI");
    ASSERT_EQ(tri.size(), 24u);
    const std::vector<uint16_t> expected{1, 2, 3, 0x0405, 0, 0xFFFE};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(u16_at(tri, 12 + 2 * k), expected[k]) << k;
}

// The layout is read back from a file of another name: TMPPTF itself is a scratch file, which
// leaves nothing behind.
TEST_F(ModelFiles, WorkRecordIs28BytesWithFourByteFlag) {
    ASSERT_FALSE(suite::DAOPEN(point_unit, "WORK.DAT", work_record_length, true));
    model_header().PNTHDL = point_unit;
    // The eight fields take five floats (20 bytes), the flag (4) and two 2-byte numbers (4), which
    // makes 28.
    WRTPNT(1, {1.0f, 2.0f, 3.0f, 0.25f, 5.0f, true, 12, 0});
    WRTPNT(2, {0, 0, 0, 0, 0, false, -3, 9});
    const WorkPoint w = REDPNT(1);
    EXPECT_EQ(w.ANGLE, 0.25f);
    EXPECT_EQ(w.RADSQ, 5.0f);
    EXPECT_TRUE(w.INFLAG);
    EXPECT_EQ(w.PTRI, 12);
    EXPECT_EQ(model_header().NPNT, 0);  // the work file keeps no count
    suite::FLCLOS(point_unit, "WORK.DAT", false);

    const auto b = testing_support::read_bytes(dir / "WORK.DAT");
    ASSERT_EQ(b.size(), 56u);
    EXPECT_EQ(u32_at(b, 12), 0x3E800000u);
    EXPECT_EQ(u32_at(b, 16), 0x40A00000u);
    // A true flag is stored as FF 00 00 00 and a false one as four zero bytes.
    EXPECT_EQ(u32_at(b, 20), 0x000000FFu);
    EXPECT_EQ(u16_at(b, 24), 12);
    EXPECT_EQ(u32_at(b, 28 + 20), 0u);
    EXPECT_EQ(u16_at(b, 28 + 24), 0xFFFD);
    EXPECT_EQ(u16_at(b, 28 + 26), 9);
}

TEST_F(ModelFiles, WorkFlagReadsOnlyTheFirstByte) {
    std::vector<uint8_t> rec(28, 0);
    // WRTPNT stores true as 0xFF, but a first byte of 1 must also be read as true.
    rec[20] = 1;
    testing_support::write_bytes(dir / "TMPPTF", rec);
    ASSERT_FALSE(suite::DAOPEN(point_unit, "TMPPTF", work_record_length, false));
    model_header().PNTHDL = point_unit;
    EXPECT_TRUE(REDPNT(1).INFLAG);
}

TEST_F(ModelFiles, NumbersPast32767AreRefusedAndNothingIsWritten) {
    open_new_model_files();
    // The counts are held in 16 signed bits, so 32767 is the highest record number. The refusal
    // has to come before the write: both the header's count and the record count of the file stay
    // 0.
    EXPECT_THROW(PUTPNT(32768, {1, 1, 1, 1, 1}), suite::ProgramStop);
    EXPECT_EQ(model_header().NPNT, 0);
    EXPECT_EQ(suite::direct_record_count(point_unit), 0);
    EXPECT_NE(screen.find("more than 32767 points"), std::string::npos) << screen;
    EXPECT_THROW(PUTTRI(40000, {1, 2, 3, 0, 0, 0}), suite::ProgramStop);
    EXPECT_EQ(model_header().NTRI, 0);
    EXPECT_EQ(suite::direct_record_count(triangle_unit), 0);
    EXPECT_NE(screen.find("more than 32767 triangles"), std::string::npos) << screen;
    // Number 0 stops the run on writing, whereas GETTRI leaves its output alone for the same
    // number.
    EXPECT_THROW(PUTTRI(0, {1, 2, 3, 0, 0, 0}), suite::ProgramStop);
    // The limit itself is allowed; the file then holds 32767 records of 16 bytes, or 524272 bytes.
    PUTPNT(32767, {1, 1, 1, 1, 1});
    EXPECT_EQ(model_header().NPNT, 32767);
}

TEST_F(ModelFiles, MissingFilesAreReportedAndNothingStaysOpen) {
    struct Case {
        const char* remove;  // file taken away before opening, "" for none
        const char* message;
        // Name expected in the report: GETMHF when the header cannot be opened, OPNDTM for the
        // point and triangle files.
        const char* routine;
    };
    const Case cases[] = {
        {"SQ.HED", "cannot open terrain model header file\n SQ.HED\n", "GETMHF"},
        {"SQ.PNT", "cannot open terrain model point file\n SQ.PNT\n", "OPNDTM"},
        {"SQ.TRI", "cannot open terrain model triangle file\n SQ.TRI\n", "OPNDTM"},
    };
    for (const auto& c : cases) {
        screen.clear();
        // Written afresh in each pass, which puts back the file that the pass before removed.
        model_check::write_model(dir.path(), "SQ", 0, 0, 0, square());
        std::filesystem::remove(dir / c.remove);
        EXPECT_TRUE(OPNDTM(triangle_unit, point_unit, "SQ")) << c.remove;
        EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string("**REPORTED BY** ") + c.routine), std::string::npos)
            << screen;
        // If one of the two files was opened before the other was found to be absent, it must be
        // closed again, or its unit would stay in use.
        EXPECT_FALSE(suite::is_open(point_unit)) << c.remove;
        EXPECT_FALSE(suite::is_open(triangle_unit)) << c.remove;
    }
}

TEST_F(ModelFiles, HeaderNamesTheFilesNotTheModelName) {
    // The header of model A names the files of model B: they are the ones opened.
    model_check::write_model(dir.path(), "B", 0, 0, 0, square());
    // Nothing named A.PNT or A.TRI exists yet, so the open below can succeed only through the
    // names stored in the header.
    std::filesystem::copy_file(dir / "B.HED", dir / "A.HED");
    ASSERT_FALSE(OPNDTM(triangle_unit, point_unit, "A"));
    EXPECT_EQ(model_header().NPNT, 4);
    // Closing frees both units for the second OPNDTM and lets go of the files before they are
    // renamed.
    suite::FLCLOS(point_unit, "B.PNT", false);
    suite::FLCLOS(triangle_unit, "B.TRI", false);
    // Once the named files are gone the model cannot be opened, whatever lies beside A.HED.
    std::filesystem::rename(dir / "B.PNT", dir / "A.PNT");
    // A complete set of files named after A now lies beside A.HED, so an open that fell back on
    // the model name would succeed and fail the test.
    std::filesystem::rename(dir / "B.TRI", dir / "A.TRI");
    screen.clear();
    EXPECT_TRUE(OPNDTM(triangle_unit, point_unit, "A"));
    EXPECT_NE(screen.find("B.PNT"), std::string::npos) << screen;
}

TEST_F(ModelFiles, ModelNameOfFortyCharactersKeepsItsExtension) {
    // With .HED the file name has 44 characters. Cut to 40, the width of the header's name fields,
    // it would lose the extension and the header would not be found.
    const std::string name(40, 'M');
    model_check::write_model(dir.path(), name, 0, 0, 0, square());
    EXPECT_FALSE(GETMHF(header_unit, name)) << screen;
    EXPECT_EQ(model_header().NPNT, 4);
}

// A header that is damaged or cut short is refused with a message, as a missing one is, and
// leaves the header in memory as it was.
TEST_F(ModelFiles, DamagedHeaderIsRefused) {
    struct Case {
        const char* what;
        std::size_t keep;      // bytes of the header kept
        std::size_t changed;   // byte set to 0x55 (0: none)
    };
    // 88 bytes end exactly after record 1, and 120 end 28 bytes into the data of record 2. Byte
    // 131 belongs to the closing length at 130, which no longer equals the opening 46. 138 is the
    // usual 134 plus the 4 bytes inserted below.
    const Case cases[] = {
        {"record 1 only", 88, 0},
        {"cut inside record 2", 120, 0},
        {"empty", 0, 0},
        {"trailing length of record 2 wrong", 134, 131},
        {"record 1 longer than its layout", 138, 0},
    };
    for (const Case& c : cases) {
        screen.clear();
        model_check::write_model(dir.path(), "SQ", 0, 0, 0, square());
        auto b = testing_support::read_bytes(dir / "SQ.HED");
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(c.what) == "record 1 longer than its layout") {
            // 84 data bytes framed by 92: a layout this header does not have.
            b.insert(b.begin() + 84, {0, 0, 0, 0});
            // Both lengths become 84 + 8 = 92, and the closing one has moved from byte 84 to 88.
            // The framing agrees with itself, so only a check against the expected layout can
            // refuse it.
            b[0] = 92;
            b[88] = 92;
        }
        b.resize(c.keep);
        if (c.changed) b[c.changed] = 0x55;
        testing_support::write_bytes(dir / "SQ.HED", b);
        // The header on disk counts 4 points, so finding 77 afterwards shows that nothing was
        // copied into memory before the refusal.
        model_header().NPNT = 77;
        EXPECT_TRUE(GETMHF(header_unit, "SQ")) << c.what;
        EXPECT_EQ(model_header().NPNT, 77) << c.what;
        EXPECT_FALSE(suite::is_open(header_unit)) << c.what;
        EXPECT_NE(screen.find(" ***ERROR*** model header file SQ.HED\n             is damaged or cut short\n"
                              " **REPORTED BY** GETMHF\n"),
                  std::string::npos)
            << c.what << screen;
    }
}

// The counts of the header are checked against the files: a copy cut short, files of two
// models, or counts no model can have are refused by every reader with a message naming the
// file, and nothing stays open.
TEST_F(ModelFiles, CountsThatDisagreeWithTheFilesAreRefused) {
    struct Case {
        const char* what;
        int16_t npnt, ntri, bstart;  // header counts written over the true ones (-99: keep)
        int pnt_bytes, tri_bytes;    // sizes the files are cut to (-1: keep)
        const char* message;
    };
    // The true files hold 4 x 16 = 64 and 2 x 12 = 24 bytes, so 40 and 18 bytes both end in
    // mid-record. A file with more records than the header counts is refused just like one with
    // fewer.
    const Case cases[] = {
        {"point file cut short", -99, -99, -99, 40, -1, "model point file SQ.PNT\n             does not match the point count"},
        {"empty point file", -99, -99, -99, 0, -1, "model point file SQ.PNT"},
        {"triangle file cut inside a record", -99, -99, -99, -1, 18, "model triangle file SQ.TRI\n             does not match the count of its header"},
        {"header counts a point more", 5, -99, -99, -1, -1, "model point file SQ.PNT"},
        {"header counts a triangle less", -99, 1, -99, -1, -1, "model triangle file SQ.TRI"},
        {"triangle count below -1", -99, -2, -99, -1, -1, "model header file SQ.HED\n             holds counts that no model can have"},
        {"negative point count", -3, -99, -99, -1, -1, "holds counts that no model can have"},
        {"outer edge starts past the points", -99, -99, 5, -1, -1, "holds counts that no model can have"},
    };
    for (const Case& c : cases) {
        screen.clear();
        model_check::write_model(dir.path(), "SQ", 0, 0, 0, square());
        auto hed = testing_support::read_bytes(dir / "SQ.HED");
        // Stores the low byte first, as the header does: -2 becomes FE FF.
        auto put16 = [&hed](std::size_t at, int16_t v) {
            hed[at] = uint8_t(v & 0xFF);
            hed[at + 1] = uint8_t((v >> 8) & 0xFF);
        };
        // 92 is where the data of record 2 begins; the three counts follow the 24 bytes of
        // doubles.
        if (c.npnt != -99) put16(92 + 24, c.npnt);
        if (c.ntri != -99) put16(92 + 26, c.ntri);
        if (c.bstart != -99) put16(92 + 28, c.bstart);
        testing_support::write_bytes(dir / "SQ.HED", hed);
        for (const auto& [file, bytes] : {std::pair{"SQ.PNT", c.pnt_bytes}, std::pair{"SQ.TRI", c.tri_bytes}}) {
            // Zero is a real size here, the empty point file, so only negative values mean that
            // the file is kept.
            if (bytes < 0) continue;
            auto b = testing_support::read_bytes(dir / file);
            b.resize(std::size_t(bytes));
            testing_support::write_bytes(dir / file, b);
        }
        EXPECT_TRUE(OPNDTM(triangle_unit, point_unit, "SQ")) << c.what;
        EXPECT_NE(screen.find(c.message), std::string::npos) << c.what << "\n" << screen;
        // These headers are framed correctly, and the refusal is reported by OPNDTM even where the
        // counts are impossible in themselves.
        EXPECT_NE(screen.find("**REPORTED BY** OPNDTM"), std::string::npos) << c.what;
        EXPECT_FALSE(suite::is_open(point_unit)) << c.what;
        EXPECT_FALSE(suite::is_open(triangle_unit)) << c.what;
    }
}

// The header names the point and triangle files: a damaged header may name any file, of any
// size. No more of it is read than the header counts, and it is refused as not matching them.
TEST_F(ModelFiles, FilesLargerThanTheHeaderCountsAreRefusedUnread) {
    model_check::write_model(dir.path(), "SQ", 0, 0, 0, square());
    testing_support::write_bytes(dir / "HUGE", {});
    // One GiB would be 67108864 point records against the 4 that the header counts.
    std::filesystem::resize_file(dir / "HUGE", std::uintmax_t{1} << 30);
    auto hed = testing_support::read_bytes(dir / "SQ.HED");
    // Padding to the full 40 characters overwrites the whole field, so nothing of SQ.PNT is left
    // behind the new name.
    const std::string huge = suite::pad("HUGE", 40);
    std::copy(huge.begin(), huge.end(), hed.begin() + 4);  // PNTNAM, the first field of record 1
    testing_support::write_bytes(dir / "SQ.HED", hed);
    EXPECT_TRUE(OPNDTM(triangle_unit, point_unit, "SQ"));
    EXPECT_NE(screen.find("model point file HUGE\n             does not match the point count"), std::string::npos)
        << screen;
    EXPECT_FALSE(suite::is_open(point_unit));
}

TEST(ModelMoves, CopyElementOneFirstAndNothingForCountsBelowOne) {
    struct Case { int n; std::vector<int16_t> expected; };
    const Case cases[] = {
        {3, {1, 2, 3, 0}},
        {0, {0, 0, 0, 0}},
        {-2, {0, 0, 0, 0}},
        {9, {1, 2, 3, 4}},  // never past the end of either array
    };
    for (const auto& c : cases) {
        const std::array<int16_t, 4> src{1, 2, 3, 4};
        // Starts as zeros, so the elements that were not copied show as 0: a count of 3 gives 1 2
        // 3 0.
        std::array<int16_t, 4> dst{};
        INTMOV(src, dst, c.n);
        EXPECT_EQ(std::vector<int16_t>(dst.begin(), dst.end()), c.expected) << c.n;
        const std::array<float, 4> fsrc{1, 2, 3, 4};
        std::array<float, 4> fdst{};
        RELMOV(fsrc, fdst, c.n);
        // The integer results serve for the floats as well, since such small whole numbers convert
        // exactly.
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(fdst[k], float(c.expected[k])) << c.n;
    }
}
