#pragma once
// The words of a plot metafile: 16-bit words in framed records of exactly 360 words. A word
// with bit 15 set is an element header (code in bits 8-14, parameter count in bits 0-7); a word
// with bit 15 clear begins a coordinate pair, X then Y, bit 15 of Y set for a draw. Positions
// and lengths are fractions of the coordinate range written as fraction x 32767; the range
// spans 65.354 sheet units. The writer (murvo) and the reader (plotconv, the tests) both take
// the codes from here.
#include <cstdint>

namespace plotfile {

inline constexpr int RECORD_WORDS = 360;
inline constexpr int RECORD_BYTES = 2 * RECORD_WORDS;
inline constexpr uint16_t HEADER_BIT = 0x8000;
inline constexpr uint16_t DRAW_BIT = 0x8000;     // in the Y word of a pair
inline constexpr float COORDINATE_SCALE = 32767.0f;  // a whole range as a word
inline constexpr float COORDINATE_RANGE = 65.354f;   // sheet units of the whole range

enum class Code : uint8_t {
    begin_metafile = 0x00,
    end_metafile = 0x01,
    extent = 0x02,
    filler = 0x04,
    message = 0x06,          // operator message, no pause
    message_pause = 0x07,    // operator message, the device waits for the operator
    begin_picture = 0x10,
    end_picture = 0x11,
    drawing_2d = 0x20,
    marker = 0x24,
    text = 0x30,
    character_size = 0x32,
    character_up = 0x34,
    character_spacing = 0x36,
    pen = 0x45,
};

// Parameter words of an element with a fixed count; TEXT_PARAMETERS for texts and messages
// (a character count, then the characters two a word); UNKNOWN_CODE for no element at all.
inline constexpr int TEXT_PARAMETERS = -1;
inline constexpr int UNKNOWN_CODE = -2;

constexpr int fixed_parameters(int code) {
    switch (static_cast<Code>(code)) {
        case Code::begin_metafile: return 1;
        case Code::end_metafile: return 0;
        case Code::extent: return 3;
        case Code::filler: return 0;
        case Code::message:
        case Code::message_pause: return TEXT_PARAMETERS;
        case Code::begin_picture: return 1;
        case Code::end_picture: return 0;
        case Code::drawing_2d: return 0;
        case Code::marker: return 1;
        case Code::text: return TEXT_PARAMETERS;
        case Code::character_size: return 2;
        case Code::character_up: return 3;
        case Code::character_spacing: return 1;
        case Code::pen: return 1;
    }
    return UNKNOWN_CODE;
}

constexpr uint16_t header(Code code, int parameters) {
    return static_cast<uint16_t>(HEADER_BIT | static_cast<unsigned>(code) << 8 |
                                 (static_cast<unsigned>(parameters) & 0xFF));
}

// The header of an element whose parameter count is fixed.
constexpr uint16_t fixed_header(Code code) { return header(code, fixed_parameters(int(code))); }

constexpr int code_of(uint16_t header_word) { return (header_word >> 8) & 0x7F; }
constexpr int parameters_of(uint16_t header_word) { return header_word & 0xFF; }

// Parameter words of a text of n characters: the count and the characters two a word.
constexpr int text_parameters(int n) { return (n + 1) / 2 + 1; }
inline constexpr int LONGEST_TEXT = 255;

inline constexpr uint16_t FILLER = fixed_header(Code::filler);

static_assert(fixed_header(Code::begin_metafile) == 0x8001);
static_assert(fixed_header(Code::extent) == 0x8203);
static_assert(FILLER == 0x8400);
static_assert(fixed_header(Code::begin_picture) == 0x9001);
static_assert(fixed_header(Code::end_picture) == 0x9100);
static_assert(fixed_header(Code::drawing_2d) == 0xA000);
static_assert(fixed_header(Code::marker) == 0xA401);
static_assert(fixed_header(Code::character_size) == 0xB202);
static_assert(fixed_header(Code::character_up) == 0xB403);
static_assert(fixed_header(Code::character_spacing) == 0xB601);
static_assert(fixed_header(Code::pen) == 0xC501);
static_assert(header(Code::text, 3) == 0xB003);

// Name of an element for messages ("pen", "text", ...).
const char* element_name(int code);

}  // namespace plotfile
