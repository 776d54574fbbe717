#pragma once
// Numbered catalogue messages, the banner and the listing page header.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/layout_format.hpp"

namespace suite {

struct ERRSTT {
    int catalogue_unit = 0;
    int listing_unit = 0;  // the listing, or the screen when there is none
    int screen_unit = 6;
    bool open = false;
};

struct PAGHDR {
    std::array<std::string, 12> months;
    std::array<std::string, 2> halves;  // "am", "pm"
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    std::string title;   // 30 characters
    std::string notice;  // 70 characters
    int title_length = 0;
    int notice_length = 0;
};

struct PAGSTT {
    int16_t LSUNIT = 0;
    int16_t LINPPG = 58;
    int16_t LINUSD = 9000;
    int16_t PAGENO = 1;
};

ERRSTT& message_state();
PAGHDR& page_header();
PAGSTT& page_state();
void reset_messages();

void OPNERR(int catalogue_unit, std::string_view catalogue_name, int listing_unit, int screen_unit);
void ERROR(int number, std::string_view routine, std::string_view text, float real_value,
           int16_t integer_value);

// The values a message of `kind` gives its layout: the severity word, then the kind's values.
std::vector<LayoutValue> message_values(int kind, std::string_view word, std::string_view text, float real_value,
                                        int16_t integer_value);

// The longest text a caller gives ERROR unless its message says otherwise: a file name.
inline constexpr int longest_name = 40;

// The lines a message of `kind` writes with the widest values it can be given, its text being
// `longest_text` characters long; nothing when the layout cannot be applied to them. The build
// checks every catalogue message with it.
std::optional<std::vector<std::string>> widest_message(int kind, std::string_view layout,
                                                       int longest_text = longest_name);

void SETNTC(std::string_view text);
void SETNAM(std::string_view title);
void BANNER(int unit, std::string_view title);
void PGHEAD();

// The clock BANNER reads; tests fix it.
struct ClockTime {
    int year, month, day, hour, minute, second, hundredths;
};
void set_clock_for_tests(const ClockTime* fixed);  // nullptr: the real clock

}  // namespace suite
