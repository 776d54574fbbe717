#pragma once
// The plot metafile writer. The words and element codes are those of plotfile/element_codes.hpp;
// no element straddles two records, and the rest of a record is filled with the filler element.
// Positions and lengths are given as fractions of the coordinate range.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "plotfile/element_codes.hpp"

namespace murvo {

inline constexpr int METAFILE_RECORD_WORDS = plotfile::RECORD_WORDS;
inline constexpr uint16_t METAFILE_FILLER = plotfile::FILLER;

struct MFSTAT {
    int16_t used = 0;                 // words in the buffer, 0 to 360
    int16_t unit = 0;
    bool open = false;
    bool picture_open = false;
    int16_t pictures = 0;             // pictures begun in this file
    std::array<uint16_t, METAFILE_RECORD_WORDS> buffer{};
};

MFSTAT& mfstat();
void reset_metafile();

// Opens a new plot file (an old one is replaced) and writes begin metafile and 2D drawing.
// Returns true when the file cannot be opened.
bool MFOPEN(int unit, std::string_view name);
void MFBPIC();
void MFEPIC();
void MFEND();   // ends the open picture and the metafile, and closes the file
void MFCLOS();  // writes out a non-empty buffer and closes the file

void MFMOV2(float x, float y);
void MFDRW2(float x, float y);
void MFTEXT(std::string_view text);  // full length, trailing blanks included; 1 to 255 chars
void MFMWOP(std::string_view text);  // operator message, no pause
void MFMWIP(std::string_view text);  // operator message, the device waits for the operator
void MFOMRK(int16_t marker);
void MFPEN(int16_t pen);
void MFCHSZ(float width, float height);
void MFCHUP(float x, float y, float z);
void MFCHSP(float spacing);
void MFSNDC(float x, float y, float z);
void MFBEGN();
void MFS2D();

void MFSTUF(std::span<const uint16_t> words);
void MFNEED(int count);
void MFDMP();

// A fraction of the coordinate range as a 16-bit word: x 32767 truncated toward zero, limited
// to -32767..32767 so that a value beyond the range never wraps.
int16_t metafile_coordinate(float fraction);

}  // namespace murvo
