#pragma once
// The environment file EVIRON and logical-name translation of file names.
#include <array>
#include <string>
#include <string_view>

namespace suite {

struct ENVTBL {
    bool loaded = false;
    int count = 0;
    std::array<std::string, 40> names;   // left-justified, trimmed
    std::array<std::string, 40> values;
};

ENVTBL& environment();
void reset_environment();

// Loads EVIRON (found as a file, else in the installation data directory) on the given unit.
void EVLOAD(int unit);

// Translates a file name: an existing file (found ignoring letter case) wins, then a logical
// name equal to the upper-cased name, else the name as typed, left-justified.
std::string LOGTRN(std::string_view name);

// LOGTRN for the installation files (EVIRON, ERRMSG.$CT, keyword files): when the translated
// name is not an existing file, the copy in the installation data directory is used.
std::string installation_file(std::string_view name);

}  // namespace suite
