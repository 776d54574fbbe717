/*
 * Packs plot elements as 16-bit words into one record buffer and writes the buffer out as
 * fixed-length records. The element writers reserve room with MFNEED and then store their words
 * with MFSTUF; MFDMP writes the record and empties the buffer. All of them share one state, and
 * words reach a file only while it is marked open, so MFOPEN must come first. Pictures are
 * bracketed inside the metafile, and MFEND closes whatever is still open.
 */
#include "murvo/metafile.hpp"

#include <array>
#include <cmath>

#include "suite/files.hpp"
#include "suite/record_codec.hpp"

namespace murvo {
namespace {

MFSTAT fresh_state() {
    MFSTAT s;
    // Records are written at full length, so unused words must already hold the filler and not
    // zeros.
    s.buffer.fill(METAFILE_FILLER);
    return s;
}

MFSTAT state = fresh_state();

using plotfile::Code;
using plotfile::fixed_header;

// Headers of the elements whose length is fixed; texts vary in length, so text_element works out
// theirs.
constexpr uint16_t BEGIN_METAFILE = fixed_header(Code::begin_metafile);
constexpr uint16_t END_METAFILE = fixed_header(Code::end_metafile);
constexpr uint16_t EXTENT = fixed_header(Code::extent);
constexpr uint16_t BEGIN_PICTURE = fixed_header(Code::begin_picture);
constexpr uint16_t END_PICTURE = fixed_header(Code::end_picture);
constexpr uint16_t DRAWING_2D = fixed_header(Code::drawing_2d);
constexpr uint16_t MARKER = fixed_header(Code::marker);
constexpr uint16_t CHARACTER_SIZE = fixed_header(Code::character_size);
constexpr uint16_t CHARACTER_UP = fixed_header(Code::character_up);
constexpr uint16_t CHARACTER_SPACING = fixed_header(Code::character_spacing);
constexpr uint16_t PEN = fixed_header(Code::pen);

// Keeps the bit pattern of a negative value: -1 becomes 65535.
uint16_t word(int16_t value) { return static_cast<uint16_t>(value); }

// A coordinate of a move or draw: bit 15 must stay clear, so the range is 0..32767.
uint16_t position_word(float fraction) {
    const int16_t v = metafile_coordinate(fraction);
    // A negative position is moved to 0. Left as it is, its sign would set bit 15 and turn a move
    // into a draw.
    return static_cast<uint16_t>(v < 0 ? 0 : v);
}

void element(std::initializer_list<uint16_t> words) {
    // Must come before the store: with 358 words used, a 4-word element would end at 362, so the
    // record is written first and the element opens the next one.
    MFNEED(static_cast<int>(words.size()));
    MFSTUF(std::span<const uint16_t>(words.begin(), words.size()));
}

// Header with the parameter count, then the character count and the characters two a word,
// the first of each pair in the high byte.
void text_element(Code code, std::string_view text) {
    const int n = static_cast<int>(text.size());
    // An empty or overlong text is left out whole, not shortened.
    if (n < 1 || n > plotfile::LONGEST_TEXT) return;
    const int parameters = plotfile::text_parameters(n);
    // header, count and the character words of the longest text
    std::array<uint16_t, plotfile::text_parameters(plotfile::LONGEST_TEXT) + 1> w;
    std::size_t used = 0;
    w[used++] = plotfile::header(code, parameters);
    w[used++] = static_cast<uint16_t>(n);
    // "ABC" gives the count 3, then 0x4142 and 0x4300: an odd last character is paired with a zero
    // byte. Going through uint8_t keeps characters above 127 from spreading sign bits into the
    // high byte.
    for (int i = 0; i < n; i += 2) {
        const auto high = static_cast<uint8_t>(text[static_cast<std::size_t>(i)]);
        const auto low = i + 1 < n ? static_cast<uint8_t>(text[static_cast<std::size_t>(i) + 1]) : 0;
        w[used++] = static_cast<uint16_t>((high << 8) | low);
    }
    // The longest text takes 130 words (header, count and 128 character words), so it fits into
    // one record.
    MFNEED(static_cast<int>(used));
    MFSTUF(std::span<const uint16_t>(w.data(), used));
}

}  // namespace

MFSTAT& mfstat() { return state; }

// Words still in the buffer are dropped, not written, and the file is not closed.
void reset_metafile() { state = fresh_state(); }

int16_t metafile_coordinate(float fraction) {
    const float v = fraction * plotfile::COORDINATE_SCALE;
    // Comes first because comparisons with such a value are false, and it would reach the integer
    // conversion, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32767.0f) return -32767;
    return static_cast<int16_t>(v);  // truncation toward zero
}

void MFSTUF(std::span<const uint16_t> words) {
    for (uint16_t w : words) {
        // Counted before storing, so used is the word's position from 1. The 361st word forces the
        // record out and becomes word 1 of the next. A caller that skips MFNEED may have its
        // element split here; one-word elements cannot be.
        ++state.used;
        if (state.used > METAFILE_RECORD_WORDS) {
            MFDMP();
            state.used = 1;
        }
        state.buffer[static_cast<std::size_t>(state.used - 1)] = w;
    }
}

void MFNEED(int count) {
    // An element that ends exactly on word 360 still fits.
    if (state.used + count > METAFILE_RECORD_WORDS) MFDMP();
}

void MFDMP() {
    // With no open file, or nothing stored, no record is written, but the buffer is emptied all
    // the same.
    if (state.open && state.used > 0) {
        std::array<uint8_t, 2 * METAFILE_RECORD_WORDS> record;  // the words, little-endian
        for (std::size_t i = 0; i < state.buffer.size(); ++i) suite::codec::put_u16(&record[2 * i], state.buffer[i]);
        suite::write_record(state.unit, record);
    }
    state.used = 0;
    state.buffer.fill(METAFILE_FILLER);
}

bool MFOPEN(int unit, std::string_view name) {
    // Cleared first so that the MFDMP below throws away words left from earlier use and does not
    // write them into the new file.
    state.open = false;
    state.unit = static_cast<int16_t>(unit);
    // 720 is the record length in bytes, 360 words of two bytes each.
    if (suite::BFOPEN(unit, name, 720, true)) return true;
    MFDMP();
    state.open = true;
    state.pictures = 0;
    state.picture_open = false;
    MFBEGN();
    MFS2D();
    return false;
}

void MFBEGN() { element({BEGIN_METAFILE, 1}); }

void MFS2D() {
    const uint16_t w[] = {DRAWING_2D};
    MFSTUF(w);
}

void MFBPIC() {
    if (state.picture_open) MFEPIC();
    // Starts each picture on a new record, which also leaves room for its two words without
    // MFNEED.
    MFDMP();
    state.picture_open = true;
    ++state.pictures;
    const uint16_t w[] = {BEGIN_PICTURE, word(state.pictures)};
    MFSTUF(w);
}

void MFEPIC() {
    // Makes the call harmless when no picture is open, so MFEND need not check.
    if (!state.picture_open) return;
    state.picture_open = false;
    const uint16_t w[] = {END_PICTURE};
    MFSTUF(w);
}

void MFEND() {
    MFEPIC();
    const uint16_t w[] = {END_METAFILE};
    MFSTUF(w);
    // The last record must go out while the file is still marked open, or MFDMP would discard it.
    MFDMP();
    if (state.open) suite::FLCLOS(state.unit, "", false);
    state.open = false;
}

// Writes no end of picture or metafile, unlike MFEND, and does nothing once MFEND has closed the
// file.
void MFCLOS() {
    if (!state.open) return;
    if (state.used > 0) MFDMP();
    suite::FLCLOS(state.unit, "", false);
    state.open = false;
}

void MFMOV2(float x, float y) { element({position_word(x), position_word(y)}); }

// A draw differs from a move only by the bit added to the y word.
void MFDRW2(float x, float y) {
    element({position_word(x), static_cast<uint16_t>(position_word(y) | plotfile::DRAW_BIT)});
}

void MFTEXT(std::string_view text) { text_element(Code::text, text); }
void MFMWOP(std::string_view text) { text_element(Code::message, text); }
void MFMWIP(std::string_view text) { text_element(Code::message_pause, text); }

void MFOMRK(int16_t marker) { element({MARKER, word(marker)}); }
void MFPEN(int16_t pen) { element({PEN, word(pen)}); }

void MFCHSZ(float width, float height) {
    element({CHARACTER_SIZE, word(metafile_coordinate(width)), word(metafile_coordinate(height))});
}

void MFCHUP(float x, float y, float z) {
    element({CHARACTER_UP, word(metafile_coordinate(x)), word(metafile_coordinate(y)),
             word(metafile_coordinate(z))});
}

void MFCHSP(float spacing) {
    // Stored in hundredths, so 0.25 becomes 25, with the same limits and truncation as
    // metafile_coordinate.
    const float v = spacing * 100.0f;
    const int16_t s = std::isnan(v) ? 0 : v >= 32767.0f ? 32767 : v <= -32767.0f ? -32767
                                                                                  : static_cast<int16_t>(v);
    element({CHARACTER_SPACING, word(s)});
}

void MFSNDC(float x, float y, float z) {
    element({EXTENT, word(metafile_coordinate(x)), word(metafile_coordinate(y)),
             word(metafile_coordinate(z))});
}

}  // namespace murvo
