#pragma once
// Character routines for fixed-width texts: trimming, upper-casing, left-justifying, joining.
#include <string>
#include <string_view>

namespace suite {

// Position (from 1) of the last non-blank character, 0 when all blank.
int ENDSTR(std::string_view text);

// Upper-case copy, letters a-z only, padded with blanks or cut to `width` (-1: input length).
std::string CVCASE(std::string_view text, int width = -1);

// Copy without leading blanks, padded with blanks or cut to `width` (-1: remaining length).
std::string RMVBNK(std::string_view text, int width = -1);

// name trimmed + "." + extension trimmed, padded or cut to `width` (-1: no padding or cut).
std::string MKPATH(std::string_view name, std::string_view extension, int width = -1);

// Pads with blanks or cuts to exactly `width` characters.
std::string pad(std::string_view text, int width);

// Text up to its last non-blank character.
std::string trim(std::string_view text);

}  // namespace suite
