// The plot metafile reader: sheets replayed from metafiles written element by element by hand,
// and every kind of malformed file reported with the byte offset of the fault.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "plotfile/plot_sheets.hpp"
#include "support/metafile_builder.hpp"

using metafile_builder::Builder;

namespace {

// A coordinate word in sheet units: the word's share of 32767 times the range of 65.354.
double units(int word) { return word * 65.354 / 32767.0; }

// Pen, position and character settings carry over from element to element. Pen 3 serves the second
// stroke and the text, and the position from move(100, 100) serves both the text and the marker.
// The four drawings come out in file order: two strokes, the text, the marker.
TEST(PlotReader, ReplaysSheetsAsAPlotterWould) {
    Builder b;
    b.begin().extent(12033, 18049);
    b.picture(1).pen(1).message("MURVO - cross sections").message("Press return", true);
    b.move(1000, 2000).draw(3000, 2000).draw(3000, 4000);  // one stroke of two draws
    b.pen(3).draw(5000, 4000);                             // a new pen: a new stroke
    b.move(100, 100).size(500, 700).up(-32767, 0).spacing(150).text("AB");
    b.marker(4);
    b.end_picture();
    b.picture(2).move(0, 0).draw(10, 10).end_picture().end();

    const plotfile::Plot plot = plotfile::read_plot(b.bytes());
    // One word is 65.354 / 32767, about 0.001995 units, so 12033 words give 23.9999 and 18049
    // words give 35.9989. Both differ from the whole number by less than the tolerance.
    EXPECT_NEAR(plot.width, 24.0, 0.002);  // within one word
    EXPECT_NEAR(plot.height, 36.0, 0.002);
    ASSERT_EQ(plot.sheets.size(), 2u);
    const plotfile::Sheet& s = plot.sheets[0];
    EXPECT_EQ(s.number, 1);
    ASSERT_EQ(s.messages.size(), 2u);
    EXPECT_EQ(s.messages[0].text, "MURVO - cross sections");
    EXPECT_FALSE(s.messages[0].pause);
    EXPECT_TRUE(s.messages[1].pause);
    // The count is of draw elements, not of strokes or points: two in the first stroke and one in
    // the second.
    EXPECT_EQ(s.draws, 3);
    // An ASSERT stops the test here, because indexing a shorter vector below would be undefined.
    ASSERT_EQ(s.drawings.size(), 4u);

    const auto& first = std::get<plotfile::Stroke>(s.drawings[0]);
    EXPECT_EQ(first.pen, 1);
    // Two draws make three points, since the position set by the move is the first of them.
    ASSERT_EQ(first.points.size(), 3u);
    EXPECT_NEAR(first.points[0].x, units(1000), 1e-6);
    EXPECT_NEAR(first.points[2].y, units(4000), 1e-6);
    const auto& second = std::get<plotfile::Stroke>(s.drawings[1]);
    EXPECT_EQ(second.pen, 3);
    ASSERT_EQ(second.points.size(), 2u);
    EXPECT_NEAR(second.points[0].x, units(3000), 1e-6);  // starts where the pen stood
    EXPECT_NEAR(second.points[1].x, units(5000), 1e-6);

    const auto& text = std::get<plotfile::Text>(s.drawings[2]);
    EXPECT_EQ(text.text, "AB");
    EXPECT_EQ(text.pen, 3);
    EXPECT_NEAR(text.at.x, units(100), 1e-6);
    EXPECT_NEAR(text.characters.width, units(500), 1e-6);
    EXPECT_NEAR(text.characters.height, units(700), 1e-6);
    // The up vector is scaled by 32767, so the word -32767 becomes -1. Spacing is given in
    // hundredths, so 150 becomes 1.5.
    EXPECT_DOUBLE_EQ(text.characters.up_x, -1.0);
    EXPECT_DOUBLE_EQ(text.characters.up_y, 0.0);
    EXPECT_DOUBLE_EQ(text.characters.spacing, 1.5);

    const auto& marker = std::get<plotfile::Marker>(s.drawings[3]);
    EXPECT_EQ(marker.number, 4);
    EXPECT_NEAR(marker.at.y, units(100), 1e-6);
    EXPECT_NEAR(marker.characters.height, units(700), 1e-6);

    EXPECT_EQ(plot.sheets[1].number, 2);
    EXPECT_EQ(plot.sheets[1].draws, 1);
}

TEST(PlotReader, ElementsTextsAndOffsets) {
    Builder b;
    b.begin().picture(1);
    // Taken before the text is added, this is the byte where the text's header word will stand.
    const std::size_t at = b.offset();
    b.text("ABC").end_picture().end();
    const auto elements = plotfile::read_elements(b.bytes());
    // begin() and picture(1) account for three elements between them, which puts the text at index
    // 3. The ends of the picture and of the metafile make six.
    ASSERT_EQ(elements.size(), 6u);
    // The low byte counts parameter words. "ABC" needs one word for its character count and two
    // for the characters, packed two to a word; the spare byte must not show up in element_text.
    EXPECT_EQ(elements[3].header, 0xB003);
    EXPECT_EQ(elements[3].offset, at);
    EXPECT_EQ(plotfile::element_text(elements[3]), "ABC");
    EXPECT_EQ(plotfile::joined_texts(elements), "ABC");
}

// Each row builds its own bytes and reports where it planted the fault, so the expected offset
// follows the builder's layout instead of being a constant that breaks when the layout changes.
struct Malformed {
    const char* what;
    std::function<std::vector<uint8_t>(std::size_t& offset)> file;  // sets the fault's offset
    const char* message;  // part of the error's text
};

// The rows that damage the framing start from this file. A record is 728 bytes: a length field of
// 4, 720 of data and the length again, so byte 724 is the first trailing length and byte 728
// starts the second record.
std::vector<uint8_t> good_sheet() {
    Builder b;
    b.begin().picture(1).move(1, 1).draw(2, 2).end_picture().end();
    return b.bytes();
}

TEST(PlotReader, MalformedFilesNameTheByteOffset) {
    const Malformed cases[] = {
        {"empty file", [](std::size_t& o) { o = 0; return std::vector<uint8_t>{}; }, "empty"},
        {"cut inside a length field", [](std::size_t& o) {
             // These are the low two bytes of 0x02D8, or 728, the right length stored low byte
             // first. The field is four bytes wide, so the file ends inside it.
             o = 0;
             return std::vector<uint8_t>{0xD8, 0x02};
         }, "length field"},
        {"record cut short", [](std::size_t& o) {
             auto f = good_sheet();
             o = 728;
             // The first record stays whole and the second keeps 100 bytes. The fault is reported
             // where the second record starts, not where the file stops.
             f.resize(728 + 100);
             return f;
         }, "cut short"},
        {"record of the wrong size", [](std::size_t& o) {
             o = 0;
             std::vector<uint8_t> f(108, 0);  // 100 data bytes, framed
             // A length counts its own two fields: 4 + 100 + 4 = 108. Both ends agree, which
             // leaves the size as the fault.
             f[0] = 108;
             f[104] = 108;
             return f;
         }, "720 data bytes"},
        {"trailing length differs", [](std::size_t& o) {
             auto f = good_sheet();
             o = 724;
             // The trailing field now reads 729 against 728 in front, and the error points at the
             // trailing one.
             f[724] = 0xD9;
             return f;
         }, "trailing length"},
        {"unknown element code", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1);
             o = b.offset();
             // The element code is the top five bits of the header: 0x9901 shifted right by 11 is
             // 19.
             b.raw({0x9901}).end_picture().end();
             return b.bytes();
         }, "unknown element code 19"},
        {"extent with two parameters", [](std::size_t& o) {
             Builder b;
             b.begin();
             o = b.offset();
             b.raw({0x8202, 1, 1}).end();
             return b.bytes();
         }, "drawing extent element has 3 parameter words, not 2"},
        {"text count beyond its words", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).move(0, 0);
             o = b.offset();
             // Nine characters need five words, but of the two parameter words one is the count
             // and the other holds two characters.
             b.raw({0xB002, 9, 0x4142}).end_picture().end();
             return b.bytes();
         }, "cannot hold 9 characters"},
        {"element runs past its record", [](std::size_t& o) {
             Builder b;
             b.begin();
             // The 720 data bytes are 360 words. begin() fills three and this loop 356, so the
             // pen's header falls on the last word and its parameter has no room.
             for (int i = 0; i < 356; ++i) b.raw({0xA000});
             o = b.offset();
             b.raw({0xC501});  // the pen's number would be in the next record
             b.new_record().end();
             return b.bytes();
         }, "runs past the end of its record"},
        {"draw before any position", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).pen(2);
             o = b.offset();
             b.draw(5, 5).end_picture().end();
             return b.bytes();
         }, "draw before any position in picture 1"},
        {"text before any position", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1);
             o = b.offset();
             b.text("X").end_picture().end();
             return b.bytes();
         }, "text before any position"},
        {"draw outside a picture", [](std::size_t& o) {
             Builder b;
             b.begin();
             o = b.offset();
             b.draw(5, 5).end();
             return b.bytes();
         }, "outside any picture"},
        {"picture begun while one is open", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).move(0, 0);
             b.new_record();
             o = b.offset();
             b.raw({0x9001, 2}).end_picture().end();
             return b.bytes();
         }, "while picture 1 is still open"},
        {"metafile ends with a picture open", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).move(0, 0);
             o = b.offset();
             b.end();
             return b.bytes();
         }, "picture never ended"},
        {"file stops inside a picture", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).move(0, 0);
             auto f = b.bytes();
             // No element is wrong here, so the error points at the end of the file. In the row
             // before, the end-metafile element itself is at fault and gives the offset.
             o = f.size();
             return f;
         }, "picture 1 never ends"},
        {"file stops without the end", [](std::size_t& o) {
             Builder b;
             b.begin().picture(1).end_picture();
             auto f = b.bytes();
             o = f.size();
             return f;
         }, "without the end of the metafile"},
        {"no begin metafile", [](std::size_t& o) {
             Builder b;
             // Even in an empty file this is not 0, because the record's length field comes before
             // the first element.
             o = b.offset();
             b.raw({0xA000}).end();
             return b.bytes();
         }, "begins with the begin-metafile element"},
        {"end picture with none open", [](std::size_t& o) {
             Builder b;
             b.begin();
             o = b.offset();
             b.end_picture().end();
             return b.bytes();
         }, "never began"},
        {"element after the end", [](std::size_t& o) {
             Builder b;
             b.begin().end();
             o = b.offset();
             b.pen(1);
             return b.bytes();
         }, "after the end of the metafile"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t offset = 0;
        const std::vector<uint8_t> file = c.file(offset);
        // Any exception other than a FormatError leaves this block and fails the test.
        try {
            plotfile::read_plot(file);
            ADD_FAILURE() << "read without an error";
        } catch (const plotfile::FormatError& e) {
            EXPECT_EQ(e.offset(), offset) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 can match at the start alone, so the text has to begin with
            // the same offset that offset() returns.
            EXPECT_EQ(std::string(e.what()).rfind("at byte " + std::to_string(offset) + ": ", 0), 0u)
                << e.what();
        }
    }
}

// Every cut of a good file, and random damage to its words, ends in a sheet or a FormatError.
TEST(PlotReader, DamagedFilesNeverCrash) {
    Builder b;
    b.begin().extent(100, 100).picture(1).pen(2).message("M").move(10, 10).draw(20, 20);
    b.size(100, 120).up(0, 32767).text("HELLO").marker(3).end_picture();
    b.picture(2).move(5, 5).draw(6, 6).end_picture().end();
    const std::vector<uint8_t> good = b.bytes();
    ASSERT_NO_THROW(plotfile::read_plot(good));
    const auto outcome = [](const std::vector<uint8_t>& f) {
        try {
            plotfile::read_plot(f);
            return true;
        } catch (const plotfile::FormatError&) {
            return false;
        }
    };
    // The loop stops short of the full size, so the last record is cut or gone each time. A cut
    // between two records leaves whole records but must fail as well, for want of the metafile's
    // end.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(outcome(cut)) << "cut at " << n;
    }
    // The standard fixes the sequence of mt19937 for a given seed, so a failing trial can be
    // repeated on another platform. Hits may share a byte or write the value already there, which
    // is why a good read is allowed.
    std::mt19937 random(22);
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<uint8_t> f = good;
        for (int k = 0; k < 3; ++k) f[random() % f.size()] = static_cast<uint8_t>(random());
        outcome(f);  // either is fine; neither may crash
    }
}

}  // namespace
