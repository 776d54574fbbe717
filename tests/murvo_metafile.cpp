// The plot metafile writer: record structure, element encodings, no element split across
// records, pictures starting on new records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "murvo/metafile.hpp"
#include "suite/files.hpp"
#include "plotfile/plot_reader.hpp"
#include "support/murvo_test_fixture.hpp"
#include "support/test_support.hpp"

using namespace murvo;
using plotfile::read_records;
using Words = std::vector<uint16_t>;

namespace {

constexpr int PLOT_UNIT = 30;

class MetafileTest : public murvo_fixtures::MurvoTest {
protected:
    MetafileTest() : MurvoTest(murvo_fixtures::METAFILE, murvo_fixtures::Catalogue::closed) {}

    // MFOPEN returns true on failure. A failed ASSERT leaves only this helper, so the body of the
    // calling test still runs on.
    void open() { ASSERT_FALSE(MFOPEN(PLOT_UNIT, "PLOT.MF")); }

    // MFEND has to come first: it adds the end element 8100 and writes out the record still in the
    // buffer, so the file is complete when it is read back.
    std::vector<Words> finish() {
        MFEND();
        std::vector<Words> words;
        for (const auto& r : read_records(dir / "PLOT.MF")) words.push_back(r.words);
        return words;
    }

    // The words of a record up to the first filler that only fillers follow.
    static Words used_words(const Words& record) {
        // Trimming runs from the back, so a 0x8400 between other words is kept. A record of
        // nothing but fillers gives an empty result.
        std::size_t n = record.size();
        while (n > 0 && record[n - 1] == 0x8400) --n;
        return Words(record.begin(), record.begin() + static_cast<long>(n));
    }
};

// A record takes 728 bytes: a 4-byte length, 360 words of 2 bytes, and the length again. Words are
// stored low byte first, so "AB", the word 0x4142, appears as 42 41. The header B003 announces
// three parameters: the character count and two text words. Eight words are used, and 352 fillers
// follow.
TEST_F(MetafileTest, TextAbcAsExactBytes) {
    open();
    MFTEXT("ABC");
    MFEND();
    const std::vector<uint8_t> bytes = testing_support::read_bytes(dir / "PLOT.MF");
    ASSERT_EQ(bytes.size(), 728u);
    const std::vector<uint8_t> head = {0xD8, 0x02, 0x00, 0x00,              // L = 728
                                       0x01, 0x80, 0x01, 0x00, 0x00, 0xA0,  // 8001 1, A000
                                       0x03, 0xB0, 0x03, 0x00, 0x42, 0x41, 0x00, 0x43,
                                       0x00, 0x81};                          // 8100
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), head);
    for (std::size_t i = 20; i < 724; i += 2) {
        ASSERT_EQ(bytes[i], 0x00) << i;
        ASSERT_EQ(bytes[i + 1], 0x84) << i;
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 724, bytes.end()),
              (std::vector<uint8_t>{0xD8, 0x02, 0x00, 0x00}));
}

// 255 characters take 128 words, and the count word makes 129 parameters, hence 0x81 in the
// header. The size check also shows that the 256-character and empty texts added no words.
TEST_F(MetafileTest, TextOf255IsWrittenAnd256Dropped) {
    open();
    std::string text(255, 'x');
    text[254] = 'Z';
    MFTEXT(text);
    MFTEXT(std::string(256, 'y'));
    MFTEXT("");
    const auto records = finish();
    ASSERT_EQ(records.size(), 1u);
    const Words w = used_words(records[0]);
    ASSERT_EQ(w.size(), 3u + 1u + 129u + 1u);  // opening words, header, 129 parameters, end
    EXPECT_EQ(w[3], 0xB081);
    EXPECT_EQ(w[4], 255);
    EXPECT_EQ(w[5], 0x7878);
    EXPECT_EQ(w[132], 0x5A00);  // the odd last character in the high byte
    EXPECT_EQ(w[133], 0x8100);
}

// Coordinates are fractions of the range times 32767, truncated: 0.5 gives 16383.5 and so 16383.
// Values outside 0 to 1 are clamped, and a draw differs from a move by the top bit of its y word.
// The low digits of a header count the parameters after it, as in 0xB202 with two.
TEST_F(MetafileTest, ElementEncodings) {
    struct Case {
        const char* what;
        void (*write)();
        Words words;
    };
    const Case cases[] = {
        {"move", [] { MFMOV2(0.5f, 0.25f); }, {16383, 8191}},
        {"draw", [] { MFDRW2(0.5f, 0.25f); }, {16383, 0x8000 | 8191}},
        {"move beyond the range", [] { MFMOV2(1.5f, -0.2f); }, {0x7FFF, 0}},
        {"draw beyond the range", [] { MFDRW2(2.0f, 1.01f); }, {0x7FFF, 0xFFFF}},
        {"marker", [] { MFOMRK(3); }, {0xA401, 3}},
        {"pen", [] { MFPEN(2); }, {0xC501, 2}},
        {"character size", [] { MFCHSZ(0.1f, 0.2f); }, {0xB202, 3276, 6553}},
        {"up vector", [] { MFCHUP(-1.0f, 1.0f, 0.0f); }, {0xB403, 0x8001, 0x7FFF, 0}},
        {"spacing", [] { MFCHSP(1.0f); }, {0xB601, 100}},
        {"extent", [] { MFSNDC(0.5f, 0.25f, 0.0f); }, {0x8203, 16383, 8191, 0}},
        {"message", [] { MFMWOP("AB"); }, {0x8602, 2, 0x4142}},
        {"message with pause", [] { MFMWIP("A"); }, {0x8702, 1, 0x4100}},
        {"begin metafile", [] { MFBEGN(); }, {0x8001, 1}},
        {"2D drawing", [] { MFS2D(); }, {0xA000}},
    };
    for (const Case& c : cases) {
        reset_metafile();
        c.write();
        const MFSTAT& m = mfstat();
        EXPECT_EQ(Words(m.buffer.begin(), m.buffer.begin() + m.used), c.words) << c.what;
    }
}

// The draw needs two words and only word 360 is free, so that word becomes a filler and the whole
// draw opens the second record.
TEST_F(MetafileTest, DrawThatWouldOverflowGoesToTheNextRecord) {
    open();
    const Words padding(356, 0x0101);  // 3 opening words + 356 = 359 used
    MFSTUF(padding);
    ASSERT_EQ(mfstat().used, 359);
    MFDRW2(0.5f, 0.25f);
    const auto records = finish();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][358], 0x0101);
    EXPECT_EQ(records[0][359], 0x8400);
    EXPECT_EQ(used_words(records[1]), (Words{16383, 0x8000 | 8191, 0x8100}));
}

// In the second record 9001 1 and the padding use 359 words, and the one-word 9100 takes the last.
// That leaves no room for 8100, which gets a third record.
TEST_F(MetafileTest, SingleWordElementsFillTheLastWord) {
    open();
    MFSTUF(Words(356, 0x0101));
    MFBPIC();  // a new record: 9001 1
    MFSTUF(Words(357, 0x0101));
    MFEPIC();  // fits in word 360
    const auto records = finish();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1][359], 0x9100);
    EXPECT_EQ(used_words(records[2]), (Words{0x8100}));
}

// The second MFBPIC first closes the open picture with 9100, then starts a record with picture
// number 2. MFEND closes that one too before it writes 8100.
TEST_F(MetafileTest, PictureBegunWhileAnotherIsOpen) {
    open();
    MFBPIC();
    MFPEN(1);
    MFBPIC();
    MFPEN(3);
    const auto records = finish();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(used_words(records[0]), (Words{0x8001, 1, 0xA000}));
    EXPECT_EQ(used_words(records[1]), (Words{0x9001, 1, 0xC501, 1, 0x9100}));
    EXPECT_EQ(used_words(records[2]), (Words{0x9001, 2, 0xC501, 3, 0x9100, 0x8100}));
    for (const Words& r : records) EXPECT_EQ(r.size(), 360u);
}

TEST_F(MetafileTest, EndAfterTheLastSheetWasEndedUsesAFreshRecord) {
    open();
    MFBPIC();
    MFEPIC();
    // MFDMP writes the record out and empties the buffer, so the end element has no started record
    // to join.
    MFDMP();  // what the end of a sheet does
    const auto records = finish();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(used_words(records[1]), (Words{0x9001, 1, 0x9100}));
    EXPECT_EQ(used_words(records[2]), (Words{0x8100}));
}

TEST_F(MetafileTest, EndingBeforeOpeningWritesNothing) {
    MFEND();
    MFCLOS();
    EXPECT_FALSE(std::filesystem::exists(dir / "PLOT.MF"));
    EXPECT_FALSE(suite::is_open(PLOT_UNIT));
}

TEST_F(MetafileTest, OpeningReplacesAnOldFileAndFailsOnABadPath) {
    testing_support::write_file(dir / "PLOT.MF", "old contents");
    open();
    // MFCLOS writes out the buffered words but, unlike MFEND, adds no 8100.
    MFCLOS();
    const auto records = read_records(dir / "PLOT.MF");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(used_words(records[0].words), (Words{0x8001, 1, 0xA000}));
    EXPECT_TRUE(MFOPEN(PLOT_UNIT, "NO/SUCH/DIR/PLOT.MF"));
    EXPECT_FALSE(mfstat().open);
}

}  // namespace
