#include "murvo/metafile.hpp"

#include <array>
#include <cmath>

#include "suite/files.hpp"

namespace murvo {
namespace {

MFSTAT fresh_state() {
    MFSTAT s;
    s.buffer.fill(METAFILE_FILLER);
    return s;
}

MFSTAT state = fresh_state();

constexpr uint16_t BEGIN_METAFILE = 0x8001;
constexpr uint16_t END_METAFILE = 0x8100;
constexpr uint16_t EXTENT = 0x8203;
constexpr uint16_t MESSAGE_NO_PAUSE = 0x8600;
constexpr uint16_t MESSAGE_WITH_PAUSE = 0x8700;
constexpr uint16_t BEGIN_PICTURE = 0x9001;
constexpr uint16_t END_PICTURE = 0x9100;
constexpr uint16_t DRAWING_2D = 0xA000;
constexpr uint16_t MARKER = 0xA401;
constexpr uint16_t TEXT = 0xB000;
constexpr uint16_t CHARACTER_SIZE = 0xB202;
constexpr uint16_t CHARACTER_UP = 0xB403;
constexpr uint16_t CHARACTER_SPACING = 0xB601;
constexpr uint16_t PEN = 0xC501;
constexpr uint16_t DRAW_BIT = 0x8000;

uint16_t word(int16_t value) { return static_cast<uint16_t>(value); }

// A coordinate of a move or draw: bit 15 must stay clear, so the range is 0..32767.
uint16_t position_word(float fraction) {
    const int16_t v = metafile_coordinate(fraction);
    return static_cast<uint16_t>(v < 0 ? 0 : v);
}

void element(std::initializer_list<uint16_t> words) {
    MFNEED(static_cast<int>(words.size()));
    MFSTUF(std::span<const uint16_t>(words.begin(), words.size()));
}

// Header with the parameter count, then the character count and the characters two a word,
// the first of each pair in the high byte.
void text_element(uint16_t code, std::string_view text) {
    const int n = static_cast<int>(text.size());
    if (n < 1 || n > 255) return;
    const int parameters = (n + 1) / 2 + 1;
    std::array<uint16_t, 130> w;  // header, count and at most 128 character words
    std::size_t used = 0;
    w[used++] = static_cast<uint16_t>(code | parameters);
    w[used++] = static_cast<uint16_t>(n);
    for (int i = 0; i < n; i += 2) {
        const auto high = static_cast<uint8_t>(text[static_cast<std::size_t>(i)]);
        const auto low = i + 1 < n ? static_cast<uint8_t>(text[static_cast<std::size_t>(i) + 1]) : 0;
        w[used++] = static_cast<uint16_t>((high << 8) | low);
    }
    MFNEED(static_cast<int>(used));
    MFSTUF(std::span<const uint16_t>(w.data(), used));
}

}  // namespace

MFSTAT& mfstat() { return state; }

void reset_metafile() { state = fresh_state(); }

int16_t metafile_coordinate(float fraction) {
    const float v = fraction * 32767.0f;
    if (std::isnan(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32767.0f) return -32767;
    return static_cast<int16_t>(v);  // truncation toward zero
}

void MFSTUF(std::span<const uint16_t> words) {
    for (uint16_t w : words) {
        ++state.used;
        if (state.used > METAFILE_RECORD_WORDS) {
            MFDMP();
            state.used = 1;
        }
        state.buffer[static_cast<std::size_t>(state.used - 1)] = w;
    }
}

void MFNEED(int count) {
    if (state.used + count > METAFILE_RECORD_WORDS) MFDMP();
}

void MFDMP() {
    if (state.open && state.used > 0) {
        std::array<uint8_t, 2 * METAFILE_RECORD_WORDS> record;  // the words, little-endian
        for (std::size_t i = 0; i < state.buffer.size(); ++i) {
            record[2 * i] = static_cast<uint8_t>(state.buffer[i] & 0xFF);
            record[2 * i + 1] = static_cast<uint8_t>(state.buffer[i] >> 8);
        }
        suite::write_record(state.unit, record);
    }
    state.used = 0;
    state.buffer.fill(METAFILE_FILLER);
}

bool MFOPEN(int unit, std::string_view name) {
    state.open = false;
    state.unit = static_cast<int16_t>(unit);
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
    MFDMP();
    state.picture_open = true;
    ++state.pictures;
    const uint16_t w[] = {BEGIN_PICTURE, word(state.pictures)};
    MFSTUF(w);
}

void MFEPIC() {
    if (!state.picture_open) return;
    state.picture_open = false;
    const uint16_t w[] = {END_PICTURE};
    MFSTUF(w);
}

void MFEND() {
    MFEPIC();
    const uint16_t w[] = {END_METAFILE};
    MFSTUF(w);
    MFDMP();
    if (state.open) suite::FLCLOS(state.unit, "", false);
    state.open = false;
}

void MFCLOS() {
    if (!state.open) return;
    if (state.used > 0) MFDMP();
    suite::FLCLOS(state.unit, "", false);
    state.open = false;
}

void MFMOV2(float x, float y) { element({position_word(x), position_word(y)}); }

void MFDRW2(float x, float y) {
    element({position_word(x), static_cast<uint16_t>(position_word(y) | DRAW_BIT)});
}

void MFTEXT(std::string_view text) { text_element(TEXT, text); }
void MFMWOP(std::string_view text) { text_element(MESSAGE_NO_PAUSE, text); }
void MFMWIP(std::string_view text) { text_element(MESSAGE_WITH_PAUSE, text); }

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
