/*
 * Formats numbers and builds the lines of the command file and of the renumbering report as
 * strings without a line end, which the caller adds. Point, boundary and elevation lines go
 * through real_field, whose columns widen when a value needs it; free-form cards go through
 * card_value and are held to card_columns. No state is kept between calls.
 */
#include "ptconv/command_lines.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "suite/layout_format.hpp"

namespace ptconv {

std::string real_field(double value, int width, int decimals) {
    char buffer[400];
    // Measures the text first: 1234567.891 with 3 decimals needs 11 characters, so a width of 9
    // becomes 11, while 12.5 keeps the 9.
    const int needed = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    // Values too long even for the buffer (or not finite) keep the asterisk fill.
    if (needed > 0 && needed < static_cast<int>(sizeof buffer)) width = std::max(width, needed);
    return suite::fmt_F(value, width, decimals);
}

std::string point_line(std::string_view lead, double east, double north, float elevation) {
    return std::string(lead) + " " + real_field(east, 9, 3) + " " + real_field(north, 9, 3) + " " +
           real_field(static_cast<double>(elevation), 7, 2);
}

std::string boundary_line(std::string_view lead, double east, double north) {
    return std::string(lead) + " " + real_field(east, 9, 3) + " " + real_field(north, 9, 3);
}

std::string card_value(double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value == 0 ? 0.0 : value);
    // The sign goes only when no digit from 1 to 9 is left: -0.0004 with 3 decimals prints as
    // "-0.000" and becomes "0.000", but "-0.001" stays.
    std::string text = buffer;
    // A value that rounds to zero from below.
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string command_card(std::string_view keyword, const std::vector<double>& values, int decimals) {
    std::string card(keyword);
    for (double v : values) card += " " + card_value(v, decimals);
    // A card of exactly card_columns characters still passes.
    if (card.size() > card_columns) {
        throw std::length_error("the card '" + card + "' is longer than the " + std::to_string(card_columns) +
                                " columns terrain reads");
    }
    return card;
}

std::vector<std::string> comment_cards(std::string_view note) {
    // The "! " in front takes two columns, which leaves 78 for text.
    const std::size_t room = card_columns - 2;
    std::vector<std::string> cards;
    std::string line;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t at = 0;
    while (at < note.size()) {
        if (blank(note[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < note.size() && !blank(note[end])) ++end;
        std::string_view word = note.substr(at, end - at);
        at = end;
        // The 1 is the blank between words. A word too long for any card also lands here, so the
        // line before it is written out first and the order of the text holds.
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            cards.push_back("! " + line);
            line.clear();
        }
        // A word of 200 characters gives two cards of 78, and the remaining 44 begin the next
        // line, where further words may join them.
        for (; word.size() > room; word.remove_prefix(room)) cards.push_back("! " + std::string(word.substr(0, room)));
        if (!line.empty()) line += ' ';
        line += word;
    }
    // The last line is still unwritten here; an empty or blank note thus gives one card with no
    // text.
    cards.push_back("! " + line);
    return cards;
}

std::string changed_line(int32_t found_first, int32_t new_number) {
    return "Point # " + std::to_string(found_first) + " changed to " + std::to_string(new_number);
}

std::string elevations_line(float first, float repeated) {
    return "Els = " + real_field(static_cast<double>(first), 7, 3) + "    " +
           real_field(static_cast<double>(repeated), 7, 3);
}

}  // namespace ptconv
