#pragma once
// The command-file reader: keyword vocabularies, 80-column cards, numeric fields, carets.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

struct PRSCHR {
    std::array<char, 10> chars{' ', '\t', '!', '+', '-', '0', '9', '.', '^', ','};
    std::string keywords;          // at most 262 characters, no separators
};

struct PRSSTT {
    int16_t NKEYP1 = 0;
    int16_t INUNIT = 0;
    bool LSTSW = false;
    int16_t MSUNIT = 0;
    int16_t MSGNUM = 0;
    int16_t MSGKEY = 0;
    int16_t MSGCNT = 0;
    std::array<int16_t, 36> KEYBEG{};  // KEYBEG[k] for k = 1..35 (35 entries); index 0 unused
};

PRSCHR& parser_chars();
PRSSTT& parser_state();
void reset_command_reader();

// One command-file card after decoding.
struct Card {
    int command = 0;             // line of the keyword in the loaded vocabulary
    int count = 0;               // values found; maximum + 1 when there were too many
    std::vector<double> values;  // values[0..maximum-1]; the count-th value is values[count-1]
    bool error = false;
};

void PRSNIT(int input_unit, int listing_unit, bool listing_switch, int message_unit,
            int bad_number, int bad_keyword, int too_many);
void CMNDIN(int message_unit, int keyword_unit, std::string_view keyword_file);
// Checks that the vocabulary loaded last has `keywords` keywords. The programs know their
// commands by number and end their loops on the last one, which the end of the file reads
// as: with another count they would dispatch the wrong commands and never see the end. A
// wrong file is reported (message 214, from `routine`) and ends the run as a keyword file
// that cannot be opened does. The catalogue must be open.
void check_vocabulary(int keywords, std::string_view routine, std::string_view keyword_file);
// Reads the next card, echoing it to the listing; blank and comment cards are skipped.
// At end of file returns the vocabulary's last command, which means end of input.
Card DRDCRD(int maximum);

struct NameMatch {
    int command = 0;
    int end = 0;  // column of the keyword's last character
    bool no_keyword = true;
    bool error = false;
};
NameMatch GTNAME(const std::string& card, int position);

struct Token {
    int position = 0;  // first column of the field
    int end = 0;       // last column (position - 1 for an empty field)
    bool none = true;
};
Token NXTOKN(const std::string& card, int position);

struct Number {
    double value = 0;
    bool error = false;
    int bad_column = 0;  // on error, the column of the character that is not part of a number
};
Number DCRKNM(const std::string& card, int position, int end);
// DCRKNM without the report, for tools that say what is wrong in their own words.
Number decode_field(const std::string& card, int position, int end);

void MRKERR(int number, int first, int last, const std::string& card);

}  // namespace suite
