#pragma once
// The dialogue routines: one prompt line, one answer line, end of input reported to the caller.
#include <string>
#include <string_view>

namespace suite {

inline constexpr char BELL = '\a';
inline constexpr char FORM_FEED = '\f';

// Writes a blank column and the text as one line.
void PROMPT(int unit, std::string_view text);

struct Answer {
    std::string text;       // padded with blanks or cut to the requested length
    bool end = false;       // end of input
    bool too_long = false;  // the line held more non-blank characters than the length
};
Answer AREAD(int unit, int length);

struct IntAnswer {
    int value = 0;
    bool bad = false;
    bool end = false;
};
// One integer in free format: leading blanks skipped, ends at a blank or comma. An empty
// answer line is bad.
IntAnswer IREAD(int unit);

struct RealAnswer {
    float value = 0;
    bool bad = false;
    bool end = false;
};
RealAnswer RREAD(int unit);

// Prompts and reads a file name of at most `length` characters. A longer answer is refused
// with an error line on `screen` and the question is asked again. The text comes padded to
// `length`.
Answer ask_name(int keyboard, int screen, std::string_view prompt, int length = 40);

}  // namespace suite
