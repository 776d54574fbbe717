#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

using FileFixture = SuiteTest;

// A record of one 16-bit word.
struct Word {
    int16_t v = 0;
    static constexpr std::size_t size = 2;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) { c(r.v); }
};

TEST_F(FileFixture, SequentialRecordsAreFramedByTheirLength) {
    ASSERT_FALSE(suite::BFOPEN(8, "SEQ.DAT", 0, true));
    suite::write_record(8, std::vector<uint8_t>{1, 2, 3});
    suite::write_record(8, std::vector<uint8_t>{});
    suite::rewind_file(8);
    std::vector<uint8_t> data;
    ASSERT_TRUE(suite::read_record(8, data));
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(suite::read_record(8, data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(suite::read_record(8, data));
    ASSERT_FALSE(suite::FLCLOS(8, "SEQ.DAT", false));
    EXPECT_EQ(read_bytes(dir / "SEQ.DAT"),
              (std::vector<uint8_t>{11, 0, 0, 0, 1, 2, 3, 11, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0}));
}

TEST_F(FileFixture, WritingAfterARewindEndsTheFileThere) {
    ASSERT_FALSE(suite::BFOPEN(8, "SEQ.DAT", 0, true));
    for (uint8_t b : {1, 2, 3}) suite::write_record(8, std::vector<uint8_t>{b, b});
    suite::rewind_file(8);
    suite::write_record(8, std::vector<uint8_t>{7});
    suite::rewind_file(8);
    std::vector<uint8_t> data;
    ASSERT_TRUE(suite::read_record(8, data));
    EXPECT_EQ(data, (std::vector<uint8_t>{7}));
    EXPECT_FALSE(suite::read_record(8, data));
    ASSERT_FALSE(suite::FLCLOS(8, "SEQ.DAT", false));
    EXPECT_EQ(read_bytes(dir / "SEQ.DAT"), (std::vector<uint8_t>{9, 0, 0, 0, 7, 9, 0, 0, 0}));

    // The same for text: one line read, then one written after it.
    write_file(dir / "T.TXT", "a\nb\nc\n");
    ASSERT_FALSE(suite::TXOPEN(7, "T.TXT", false));
    std::string line;
    ASSERT_TRUE(suite::read_line(7, line));
    suite::write_line(7, "x");
    suite::FLCLOS(7, "T.TXT", false);
    EXPECT_EQ(read_file(dir / "T.TXT"), "a\nx\n");
}

TEST_F(FileFixture, MismatchedTrailingLengthIsAReadError) {
    write_bytes(dir / "BAD", {9, 0, 0, 0, 7, 10, 0, 0, 0});
    ASSERT_FALSE(suite::BFOPEN(8, "BAD", 0, false));
    std::vector<uint8_t> data;
    EXPECT_THROW(suite::read_record(8, data), suite::ProgramStop);
    write_bytes(dir / "SHORT", {200, 0, 0, 0, 7});
    ASSERT_FALSE(suite::BFOPEN(9, "SHORT", 0, false));
    EXPECT_THROW(suite::read_record(9, data), suite::ProgramStop);
}

TEST_F(FileFixture, DirectAccessRecords) {
    ASSERT_FALSE(suite::DAOPEN(12, "M.TRI", 4, true));
    EXPECT_FALSE(std::filesystem::exists(dir / "M.TRI"));  // put in place when closed
    suite::write_direct(12, 3, std::vector<uint8_t>{1, 2, 3, 4});
    suite::write_direct(12, 1, std::vector<uint8_t>{9, 9});  // short data padded with zeros
    std::array<uint8_t, 4> r{};
    ASSERT_TRUE(suite::read_direct(12, 3, r));
    EXPECT_EQ(r, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    ASSERT_TRUE(suite::read_direct(12, 2, r));
    EXPECT_EQ(r, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(suite::read_direct(12, 4, r));
    EXPECT_EQ(suite::direct_record_count(12), 3);
    ASSERT_FALSE(suite::FLCLOS(12, "M.TRI", false));
    EXPECT_EQ(read_bytes(dir / "M.TRI"), (std::vector<uint8_t>{9, 9, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));
    ASSERT_FALSE(suite::DAOPEN(12, "M.TRI", 4, false));
    ASSERT_TRUE(suite::read_direct(12, 1, r));
    EXPECT_EQ(r[0], 9);
}

TEST_F(FileFixture, TypedRecordsFollowTheFileAsItGrowsAndCloses) {
    ASSERT_FALSE(suite::DAOPEN(12, "W.DAT", 2, true));
    suite::DirectFile<Word> writer(12);
    suite::DirectFile<Word> reader(12);  // made before the file grows
    Word w{};
    EXPECT_FALSE(reader.read(1, w));
    writer.write(3, Word{7});
    writer.write(1, Word{5});
    ASSERT_TRUE(reader.read(3, w));
    EXPECT_EQ(w.v, 7);
    EXPECT_EQ(reader.get(2).v, 0);  // the gap reads as zeros
    EXPECT_FALSE(reader.read(4, w));
    EXPECT_FALSE(reader.read(0, w));
    EXPECT_EQ(reader.count(), 3);
    ASSERT_FALSE(suite::FLCLOS(12, "W.DAT", false));
    EXPECT_EQ(read_bytes(dir / "W.DAT"), (std::vector<uint8_t>{5, 0, 0, 0, 7, 0}));
    // Closed, the unit holds no records for a view made while it was open.
    EXPECT_THROW(reader.read(1, w), suite::ProgramStop);
    // Opened again, with another record length: the view looks again and refuses it.
    ASSERT_FALSE(suite::DAOPEN(12, "W.DAT", 3, false));
    EXPECT_THROW(reader.read(1, w), suite::ProgramStop);
}

TEST_F(FileFixture, TextLinesAcrossTheStreamsBlocks) {
    // Text is read from the stream in blocks of 64 KiB: lines must come out the same wherever
    // the blocks end, also inside a line end of two characters.
    constexpr std::size_t block = 65536;
    const std::string longest(block + 10, 'x');            // a line longer than a block
    const std::string fill(block - 1 - longest.size() % block - 1, 'y');  // CR LF across the next boundary
    const std::string text = longest + "\n" + fill + "\r\n" + "after\r" + std::string(block, 'z') + "\rlast";
    write_file(dir / "LONG.TXT", text);
    ASSERT_FALSE(suite::TXOPEN(7, "LONG.TXT", false));
    std::string line;
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, longest);
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, fill);
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, "after");
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, std::string(block, 'z'));
    EXPECT_TRUE(suite::last_line_complete(7));
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(suite::last_line_complete(7));  // cut short: no line end
    EXPECT_FALSE(suite::read_line(7, line));
    EXPECT_EQ(suite::lines_read(7), 5);
    // A rewind starts again at the first line; a line written after one read follows it.
    suite::rewind_file(7);
    ASSERT_TRUE(suite::read_line(7, line));
    EXPECT_EQ(line, longest);
    suite::write_line(7, "end");
    suite::FLCLOS(7, "LONG.TXT", false);
    EXPECT_EQ(read_file(dir / "LONG.TXT"), longest + "\nend\n");
}

// A file another file names is read only as far as the reader needs: of a sparse file of a
// gigabyte, the first records; its whole size is known, and what was read in part is not written.
TEST_F(FileFixture, DirectInputHoldsNoMoreThanAsked) {
    write_bytes(dir / "BIG.PNT", {});
    std::filesystem::resize_file(dir / "BIG.PNT", std::uintmax_t{1} << 30);
    ASSERT_FALSE(suite::open_direct_input(12, "BIG.PNT", 16, 48));
    EXPECT_EQ(suite::direct_byte_count(12), 48u);
    EXPECT_EQ(suite::direct_file_bytes(12), std::uintmax_t{1} << 30);
    EXPECT_EQ(suite::direct_record_count(12), 3);
    std::array<uint8_t, 16> r{};
    EXPECT_TRUE(suite::read_direct(12, 3, r));
    EXPECT_FALSE(suite::read_direct(12, 4, r));
    EXPECT_THROW(suite::write_direct(12, 1, r), suite::ProgramStop);
    ASSERT_FALSE(suite::FLCLOS(12, "BIG.PNT", false));
    EXPECT_EQ(std::filesystem::file_size(dir / "BIG.PNT"), std::uintmax_t{1} << 30);

    // A file no larger than asked is held whole, and may be written.
    write_bytes(dir / "SMALL.PNT", std::vector<uint8_t>(32, 7));
    ASSERT_FALSE(suite::open_direct_input(12, "SMALL.PNT", 16, 48));
    EXPECT_EQ(suite::direct_file_bytes(12), 32u);
    suite::write_direct(12, 2, r);
    ASSERT_FALSE(suite::FLCLOS(12, "SMALL.PNT", false));
    EXPECT_EQ(read_bytes(dir / "SMALL.PNT").size(), 32u);
}

// Closing an input whose reading failed (/proc/self/mem read at its start fails so) is no
// failure to write it: it was reported as message 340 and stopped the run a second time.
TEST_F(FileFixture, ClosingAnInputAfterAReadErrorWritesNothing) {
    ASSERT_FALSE(suite::BFOPEN(8, "/proc/self/mem", 0, false));
    std::vector<uint8_t> data;
    EXPECT_THROW(suite::try_read_record(8, data), suite::ProgramStop);
    EXPECT_FALSE(suite::FLCLOS(8, "/proc/self/mem", false));
    EXPECT_FALSE(suite::is_open(8));
}

TEST_F(FileFixture, OpeningAsNewReplacesAndOldNeedsAFile) {
    write_file(dir / "OLD.TXT", "old contents\n");
    ASSERT_FALSE(suite::TXOPEN(7, "OLD.TXT", true));
    suite::write_line(7, "new");
    suite::FLCLOS(7, "OLD.TXT", false);
    EXPECT_EQ(read_file(dir / "OLD.TXT"), "new\n");
    EXPECT_TRUE(suite::TXOPEN(7, "MISSING.TXT", false));
    EXPECT_FALSE(std::filesystem::exists(dir / "MISSING.TXT"));
    ASSERT_FALSE(suite::TXAPND(7, "OLD.TXT"));
    suite::write_line(7, "more");
    suite::FLCLOS(7, "OLD.TXT", false);
    EXPECT_EQ(read_file(dir / "OLD.TXT"), "new\nmore\n");
    // A file the run did not create is never deleted.
    ASSERT_FALSE(suite::TXOPEN(7, "OLD.TXT", false));
    EXPECT_FALSE(suite::FLCLOS(7, "OLD.TXT", true));
    EXPECT_EQ(read_file(dir / "OLD.TXT"), "new\nmore\n");
    EXPECT_TRUE(suite::FLTHER("new.dat").full_name.empty());
}

TEST_F(FileFixture, Shifts) {
    EXPECT_EQ(suite::ILS(1, 3), 8);
    EXPECT_EQ(suite::ILS(-32768, -15), 1);
    EXPECT_EQ(suite::ILS(1, 16), 0);
    EXPECT_EQ(suite::ILS(-1, -8), 255);
    EXPECT_EQ(suite::ILS(0x4001, 1), static_cast<int16_t>(0x8002));
}

TEST_F(FileFixture, ConsoleAnswers) {
    reset_suite_for_test("yes\n  2 3\nx\n\n-7,4\n1.5e2\nabc\n" + std::string(41, 'n') + "\nshort\n", &screen);
    const suite::Answer one = suite::AREAD(5, 1);
    EXPECT_EQ(one.text, "y");
    EXPECT_EQ(suite::IREAD(5).value, 2);
    EXPECT_TRUE(suite::IREAD(5).bad);
    EXPECT_TRUE(suite::IREAD(5).bad);  // an empty answer line
    EXPECT_EQ(suite::IREAD(5).value, -7);
    EXPECT_FLOAT_EQ(suite::RREAD(5).value, 150.0f);
    EXPECT_TRUE(suite::RREAD(5).bad);
    const suite::Answer name = suite::ask_name(5, 6, "Name ? ", 40);
    EXPECT_EQ(name.text, suite::pad("short", 40));
    EXPECT_EQ(screen, " Name ? \n ***ERROR*** name longer than 40 characters\a\n Name ? \n");
    EXPECT_TRUE(suite::AREAD(5, 40).end);
    EXPECT_TRUE(suite::IREAD(5).end);
}

TEST(Text, Routines) {
    EXPECT_EQ(suite::ENDSTR("ab  "), 2);
    EXPECT_EQ(suite::ENDSTR("   "), 0);
    EXPECT_EQ(suite::CVCASE("ab1,\xe9z"), "AB1,\xe9Z");
    EXPECT_EQ(suite::RMVBNK("  a b ", 5), "a b  ");
    EXPECT_EQ(suite::MKPATH("SITE    ", "HED"), "SITE.HED");
    EXPECT_EQ(suite::MKPATH("MY SITE ", "PNT "), "MY SITE.PNT");
}

}  // namespace
