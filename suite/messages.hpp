#pragma once
// Numbered catalogue messages, the banner and the listing page header.
#include <array>
#include <cstdint>
#include <functional>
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

// Messages of severity error or worse reported so far (a message the catalogue cannot show
// counts too): a run that ends normally after one ends with the status for errors.
int errors_reported();
// Runs a dialogue step that reports what is wrong with an answer and asks again until it has a
// usable one (a model name, a scale): its messages about refused answers are no errors of the run.
void ask_until_usable(const std::function<void()>& step);
// Takes back the errors reported since the count was `count`: an answer they were about is
// asked again.
void forget_errors_since(int count);

// A file could not be written (`reason` is the system's word for it): the message naming the
// file, with the termination line of a severe message. Never stops; the caller ends the run.
void report_write_failure(std::string_view routine, std::string_view file, std::string_view reason);
// An internal failure (memory exhausted, a library's exception) ends the run: the same kind of
// report.
void report_internal_failure(std::string_view what);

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
