#include "suite/command_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace suite {

namespace {

PRSCHR chars;
PRSSTT state;

constexpr int kColumns = 80;
constexpr int kKeywordText = 262;
constexpr int kKeywords = 34;
constexpr int kLongCardMessage = 200;
constexpr int kWrongVocabularyMessage = 214;
// Single precision rounds everything from here on to infinity: the largest single plus half
// the spacing of the singles at the top of the range.
const double beyond_single = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);

// Character of the card at a column counted from 1; a card shorter than 80 columns reads as
// padded with blanks.
char at(const std::string& card, int column) {
    const auto i = static_cast<std::size_t>(column - 1);
    return column >= 1 && i < card.size() ? card[i] : ' ';
}

bool is_separator(char c) { return c == chars.chars[0] || c == chars.chars[1]; }
bool is_comment(char c) { return c == chars.chars[2]; }

std::string_view keyword(int k) {
    const int first = state.KEYBEG[static_cast<std::size_t>(k)];
    const int next = state.KEYBEG[static_cast<std::size_t>(k + 1)];
    return std::string_view(chars.keywords).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(next - first));
}

// The end of a run whose keyword file cannot be used.
[[noreturn]] void stop_for_keyword_file() { STOP(program().keyword_failure_has_text ? "ABNORMALLY" : "", 1); }

[[noreturn]] void keyword_file_failure(int unit, std::string_view name) {
    write_line(unit, " ***ERROR*** could not open command file " + std::string(name));
    write_line(unit, " **ERROR DETECTED** by CMNDIN");
    stop_for_keyword_file();
}

}  // namespace

PRSCHR& parser_chars() { return chars; }
PRSSTT& parser_state() { return state; }

void reset_command_reader() {
    chars = PRSCHR{};
    state = PRSSTT{};
}

void PRSNIT(int input_unit, int listing_unit, bool listing_switch, int message_unit, int bad_number,
            int bad_keyword, int too_many) {
    state.INUNIT = static_cast<int16_t>(input_unit);
    state.LSTSW = listing_switch;
    state.MSUNIT = static_cast<int16_t>(message_unit);
    state.MSGNUM = static_cast<int16_t>(bad_number);
    state.MSGKEY = static_cast<int16_t>(bad_keyword);
    state.MSGCNT = static_cast<int16_t>(too_many);
    PAGSTT& page = page_state();
    page.LSUNIT = static_cast<int16_t>(listing_unit);
    page.LINPPG = 58;
    page.LINUSD = 9000;
    page.PAGENO = 1;
    const std::string set = std::string(" \t") + "!+-09.^,";
    for (std::size_t i = 0; i < chars.chars.size(); ++i) chars.chars[i] = set[i];
}

void CMNDIN(int message_unit, int keyword_unit, std::string_view keyword_file) {
    state.MSUNIT = static_cast<int16_t>(message_unit);
    if (TXOPEN(keyword_unit, installation_file(keyword_file), false)) keyword_file_failure(message_unit, keyword_file);
    std::string text;
    std::array<int16_t, 36> begins{};
    int next = 1;
    int position = 1;
    std::string line;
    bool bad = false;
    while (read_line(keyword_unit, line)) {
        if (line.size() > 20) line.resize(20);
        const std::string word = trim(line);
        // A blank line would make a keyword that matches everything; more than 34 keywords or
        // 262 characters do not fit the tables.
        if (word.empty() || next > kKeywords || position - 1 + static_cast<int>(word.size()) > kKeywordText) {
            bad = true;
            break;
        }
        begins[static_cast<std::size_t>(next)] = static_cast<int16_t>(position);
        text += word;
        position += static_cast<int>(word.size());
        ++next;
    }
    FLCLOS(keyword_unit, keyword_file, false);
    if (bad || next == 1) keyword_file_failure(message_unit, keyword_file);
    begins[static_cast<std::size_t>(next)] = static_cast<int16_t>(position);
    state.KEYBEG = begins;
    state.NKEYP1 = static_cast<int16_t>(next);
    chars.keywords = text;
}

void check_vocabulary(int keywords, std::string_view routine, std::string_view keyword_file) {
    if (state.NKEYP1 == keywords + 1) return;
    ERROR(kWrongVocabularyMessage, routine, keyword_file, 0.0f, 0);
    stop_for_keyword_file();
}

Card DRDCRD(int maximum) {
    Card card;
    const int max = maximum < 0 ? 0 : maximum;
    PAGSTT& page = page_state();
    for (;;) {
        card = Card{};
        card.values.assign(static_cast<std::size_t>(max), 0.0);
        // The card as read and as padded to 80 columns, kept from card to card for their storage.
        static std::string line;
        static std::string read;
        static std::string upper_text;
        if (!read_line(state.INUNIT, line)) {
            card.command = state.NKEYP1 - 1;
            return card;
        }
        const int last = ENDSTR(line);
        const bool too_long = last > kColumns;
        read.assign(line, 0, std::min<std::size_t>(line.size(), kColumns));
        read.resize(kColumns, ' ');
        if (state.LSTSW) {
            if (page.LINUSD > page.LINPPG) PGHEAD();
            write_line(page.LSUNIT, " " + trim(read));
            ++page.LINUSD;
        }
        // Values past column 80 are lost: say so, and show what is lost (as far as a screen
        // line holds it), rather than drop them silently.
        if (too_long) ERROR(kLongCardMessage, "DRDCRD", trim(line.substr(kColumns)).substr(0, kColumns - 1), 0.0f, 0);
        // The fields are read from the card without its trailing blanks: every routine reads a
        // column past the text as a blank, so the scans end where the text does.
        upper_text.assign(read, 0, static_cast<std::size_t>(too_long ? ENDSTR(read) : last));
        if (program().reader_upper_case) {
            for (char& c : upper_text) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            }
        }
        const std::string& upper = upper_text;
        const NameMatch name = GTNAME(upper, 1);
        if (name.error) {
            card.error = true;
            return card;
        }
        if (name.no_keyword) continue;
        card.command = name.command;
        int end = name.end;
        for (;;) {
            const Token token = NXTOKN(upper, end + 1);
            if (token.none) return card;
            const Number number = DCRKNM(upper, token.position, token.end);
            if (number.error) {
                card.error = true;
                return card;
            }
            ++card.count;
            end = token.end + 1;
            if (card.count > max) {
                MRKERR(state.MSGCNT, token.position, token.end + 1, read);
                card.count = max + 1;
                return card;
            }
            card.values[static_cast<std::size_t>(card.count - 1)] = number.value;
            // A comment mark that ends a field ends the card as well.
            if (end <= kColumns && is_comment(at(upper, end))) return card;
        }
    }
}

NameMatch GTNAME(const std::string& card, int position) {
    NameMatch m;
    if (position > kColumns) return m;
    while (position <= kColumns && is_separator(at(card, position))) ++position;
    if (position > kColumns) return m;
    if (is_comment(at(card, position))) return m;
    m.no_keyword = false;
    for (int k = 1; k < state.NKEYP1; ++k) {
        const std::string_view word = keyword(k);
        const int last = position + static_cast<int>(word.size()) - 1;
        if (word.empty() || last > kColumns) continue;
        bool match = true;
        for (std::size_t i = 0; match && i < word.size(); ++i) match = at(card, position + static_cast<int>(i)) == word[i];
        if (match) {
            m.command = k;
            m.end = last;
            return m;
        }
    }
    const Token word = NXTOKN(card, position);
    MRKERR(state.MSGKEY, word.position, word.end, card);
    m.error = true;
    return m;
}

namespace {

// What each character is to the field scan, for the separators and field ends in use: a table
// made again only when they change.
constexpr uint8_t separates = 1;  // the blank and the tab
constexpr uint8_t ends = 2;       // those, the comment mark and the comma
const std::array<uint8_t, 256>& field_characters(char blank, char tab, char comment, char comma) {
    static std::array<uint8_t, 256> table{};
    static std::array<char, 4> made_for{};
    static bool made = false;
    const std::array<char, 4> now{blank, tab, comment, comma};
    if (!made || now != made_for) {
        table.fill(0);
        for (const char c : {blank, tab}) table[static_cast<unsigned char>(c)] |= separates | ends;
        for (const char c : {comment, comma}) table[static_cast<unsigned char>(c)] |= ends;
        made_for = now;
        made = true;
    }
    return table;
}

}  // namespace

Token NXTOKN(const std::string& card, int position) {
    Token t;
    t.position = position;
    t.end = position - 1;
    if (position > kColumns) return t;
    // The four characters that end a field, read once for the scan; columns past the end of
    // the text read as blanks.
    const char blank = chars.chars[0], tab = chars.chars[1], comment = chars.chars[2], comma = chars.chars[9];
    const std::array<uint8_t, 256>& kind = field_characters(blank, tab, comment, comma);
    const char* text = card.data();
    const int length = static_cast<int>(std::min<std::size_t>(card.size(), kColumns));
    const auto column = [&](int c) { return c >= 1 && c <= length ? text[c - 1] : ' '; };
    while (position <= length && (kind[static_cast<unsigned char>(text[position - 1])] & separates) != 0) ++position;
    // Past the text every column is a blank: a separator, unless the separators were changed.
    if (position > length && (blank == ' ' || tab == ' ')) position = kColumns + 1;
    t.position = position;
    t.end = position - 1;
    if (position > kColumns) return t;
    const char first = column(position);
    if (first == comment) return t;
    t.none = false;
    if (first == comma) return t;
    int end = position;
    while (end < length && (kind[static_cast<unsigned char>(text[end])] & ends) == 0) ++end;
    // Past the text the field runs on to column 80, unless a blank ends it.
    if (end >= length && (kind[static_cast<unsigned char>(' ')] & ends) == 0) end = kColumns;
    t.end = end;
    return t;
}

namespace {

// The number is built in the program's precision: value x 10 + digit, scale x 0.1.
template <typename Real>
Number decode(const std::string& card, int position, int end) {
    Number n;
    Real value = 0;
    Real sign = 1;
    Real scale = 1;
    if (position > end) return n;
    auto fail = [&](int column) {
        n.value = 0;
        n.error = true;
        n.bad_column = column;
        return n;
    };
    // The field's characters, read straight from the text where it holds them.
    const char* text = card.data();
    const int length = static_cast<int>(card.size());
    const auto column = [&](int c) { return c >= 1 && c <= length ? text[c - 1] : ' '; };
    const char plus = chars.chars[3], minus = chars.chars[4], zero = chars.chars[5], nine = chars.chars[6],
               point = chars.chars[7];
    const auto digit = [&](char c) { return c >= zero && c <= nine; };
    if (column(position) == plus) {
        ++position;
    } else if (column(position) == minus) {
        sign = -1;
        ++position;
    }
    while (position <= end) {
        const char c = column(position);
        if (c == point) break;
        if (!digit(c)) return fail(position);
        value = value * Real(10) + Real(c - '0');
        // Every program keeps some values in single precision: a number beyond its range
        // would become infinity there, so it is a bad number here, marked from this digit.
        if (!(value < beyond_single)) return fail(position);
        ++position;
    }
    while (position < end) {
        ++position;
        scale = scale * Real(0.1);
        const char c = column(position);
        if (!digit(c)) return fail(position);
        value = value + Real(c - '0') * scale;
    }
    n.value = static_cast<double>(sign * value);
    return n;
}

}  // namespace

Number decode_field(const std::string& card, int position, int end) {
    return program().reader_single_precision ? decode<float>(card, position, end)
                                             : decode<double>(card, position, end);
}

Number DCRKNM(const std::string& card, int position, int end) {
    const Number n = decode_field(card, position, end);
    if (n.error) MRKERR(state.MSGNUM, n.bad_column, end, card);
    return n;
}

void MRKERR(int number, int first, int last, const std::string& card) {
    PAGSTT& page = page_state();
    const std::string shown = " " + pad(card, kColumns);
    if (!state.LSTSW && page.LSUNIT != 0) {
        write_line(page.LSUNIT, shown);
        ++page.LINUSD;
    }
    if (state.MSUNIT != page.LSUNIT) write_line(state.MSUNIT, shown);
    std::string marker(kColumns, ' ');
    for (int c = std::max(first, 1); c <= std::min(last, kColumns); ++c) marker[static_cast<std::size_t>(c - 1)] = chars.chars[8];
    marker = " " + marker;
    if (page.LSUNIT != 0) {
        write_line(page.LSUNIT, marker);
        ++page.LINUSD;
        if (page.LINUSD > page.LINPPG) PGHEAD();
    }
    if (state.MSUNIT != page.LSUNIT) write_line(state.MSUNIT, marker);
    ERROR(number, "MRKERR", " ", 0.0f, 0);
}

}  // namespace suite
