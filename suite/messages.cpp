#include "suite/messages.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "suite/environment.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace suite {

namespace {

ERRSTT errstt;
int error_count = 0;
PAGHDR paghdr;
PAGSTT pagstt;
bool clock_fixed = false;
ClockTime fixed_clock{};

constexpr const char* kRights = "All rights reserved";
constexpr int write_failure_message = 340;
constexpr int internal_failure_message = 341;

const char* severity_word(int severity) {
    switch (severity) {
        case 2: return " ***ERROR*** ";
        case 3: return " ***SEVERE** ";
        case 4: return " **INTERNAL* ";
        default: return " **WARNING** ";
    }
}

const char* built_in_maker() {
    switch (program().id) {
        case Program::tolm: return "Earthwork design suite - cross sections";
        case Program::sorvin: return "Earthwork design suite - section merger";
        case Program::velkaro: return "Earthwork design suite - model report";
        case Program::murvo: return "Earthwork design suite - section plotter";
        default: return "Earthwork design suite - terrain modelling";
    }
}

// Writes one line to the listing number and, when different, to the screen.
// A message reported before OPNERR has no listing number yet: it goes to the screen.
void to_both(const std::string& line) {
    const int listing = errstt.listing_unit == 0 ? errstt.screen_unit : errstt.listing_unit;
    write_line(listing, line);
    if (errstt.screen_unit != listing) write_line(errstt.screen_unit, line);
}

void not_available(int number) {
    ++error_count;
    to_both(" ***ERROR*** " + fmt_I(number, 4) + " from program - message not available");
}

// The layout of a catalogue message, parsed the first time it is met: a run may report the
// same message for thousands of sections.
const Layout& message_layout(const std::string& text) {
    static std::map<std::string, Layout> parsed;
    auto found = parsed.find(text);
    if (found == parsed.end()) found = parsed.emplace(text, Layout(text)).first;
    return found->second;
}

// A message's record in the catalogue.
struct CatalogueRecord {
    int kind = 0;
    int severity = 0;
    std::string layout;
};

// Record `number` of the open catalogue; nothing when there is no such record.
std::optional<CatalogueRecord> catalogue_record(int number) {
    if (!errstt.open || !is_open(errstt.catalogue_unit) || number < 1) return std::nullopt;
    uint8_t record[84];
    if (!read_direct(errstt.catalogue_unit, number, record)) return std::nullopt;
    RecordReader r(record);
    CatalogueRecord c;
    c.kind = r.i16();
    c.severity = r.i16();
    c.layout = trim(r.text(80));
    return c;
}

// The lines of a catalogue message with its values; nothing when its layout cannot take them.
std::optional<std::vector<std::string>> message_lines(const CatalogueRecord& c, std::string_view text,
                                                      float real_value, int16_t integer_value) {
    return message_layout(c.layout).apply(
        message_values(c.kind, severity_word(c.severity), text, real_value, integer_value));
}

// Writes a message's lines, a line of detail below them when there is one, and the reporting
// routine, each through `to`.
template <typename Writer>
void write_message(Writer&& to, const std::vector<std::string>& lines, std::string_view routine,
                   const std::string& detail = "") {
    for (const std::string& line : lines) to(line);
    if (!detail.empty()) to(detail);
    to(" **REPORTED BY** " + std::string(routine));
}

// Writes a line of a report that ends the run: to the listing and the screen as far as they
// can still be written (the failing file may be the listing itself).
void to_both_if_open(const std::string& line) {
    const int listing = errstt.listing_unit == 0 ? errstt.screen_unit : errstt.listing_unit;
    if (is_open(listing)) write_line(listing, line);
    if (errstt.screen_unit != listing || !is_open(listing)) write_line(errstt.screen_unit, line);
}

// A report of a failure that ends the run, from catalogue message `number` (kind 5, the text)
// or, without the catalogue, the plain line.
// `detail`, when given, is a line of its own below the message (the system's reason).
void failure_report(int number, std::string_view routine, std::string_view text, const std::string& plain,
                    const std::string& detail = "") {
    ++error_count;
    const auto record = catalogue_record(number);
    const auto lines = record ? message_lines(*record, text, 0.0f, 0) : std::nullopt;
    if (lines) {
        write_message(to_both_if_open, *lines, routine, detail);
    } else {
        to_both_if_open(plain);
        if (!detail.empty()) to_both_if_open(detail);
    }
    to_both_if_open(" **SEVERE ERROR**   **execution terminated**");
}

// The catalogue cannot serve the message in a program that has no not-available path.
[[noreturn]] void catalogue_failure(int number) {
    STOP("***ERROR*** input/output error reading message " + std::to_string(number) + " of the catalogue", 2);
}

int half_hour(int hour) { return hour == 0 ? 12 : (hour >= 13 ? hour - 12 : hour); }
const std::string& day_half(int hour) { return paghdr.halves[(hour >= 12 && hour < 24) ? 1 : 0]; }

// The stored date as "dd-Mon-yyyy" and time as "hh:mm:ss am", fields right-aligned, as the
// banner and every page header show them.
std::string date_text() {
    const std::string& month = paghdr.months[static_cast<std::size_t>(std::clamp(paghdr.month, 1, 12) - 1)];
    return fmt_I(paghdr.day, 2) + "-" + month + "-" + fmt_I(paghdr.year, 4);
}
std::string time_text() {
    return fmt_I(half_hour(paghdr.hour), 2) + ":" + fmt_I(paghdr.minute, 2) + ":" + fmt_I(paghdr.second, 2) + " " +
           day_half(paghdr.hour);
}

}  // namespace

ERRSTT& message_state() { return errstt; }
PAGHDR& page_header() { return paghdr; }
PAGSTT& page_state() { return pagstt; }

int errors_reported() { return error_count; }

void forget_errors_since(int count) {
    if (count < error_count) error_count = count;
}

void ask_until_usable(const std::function<void()>& step) {
    // Also when the step ends the run (an abort answer).
    struct Restore {
        int count;
        ~Restore() { error_count = count; }
    } restore{error_count};
    step();
}

void report_write_failure(std::string_view routine, std::string_view file, std::string_view reason) {
    failure_report(write_failure_message, routine, file, " ***SEVERE** cannot write file " + std::string(file),
                   std::string(13, ' ') + std::string(reason));
}

void report_internal_failure(std::string_view what) {
    failure_report(internal_failure_message, program().name, what,
                   " **INTERNAL* the run cannot go on: " + std::string(what));
}

void reset_messages() {
    error_count = 0;
    errstt = ERRSTT{};
    paghdr = PAGHDR{};
    pagstt = PAGSTT{};
}

void set_clock_for_tests(const ClockTime* fixed) {
    clock_fixed = fixed != nullptr;
    if (fixed) fixed_clock = *fixed;
}

void OPNERR(int catalogue_unit, std::string_view catalogue_name, int listing_unit, int screen_unit) {
    errstt.catalogue_unit = catalogue_unit;
    errstt.open = false;
    errstt.listing_unit = listing_unit == 0 ? screen_unit : listing_unit;
    errstt.screen_unit = screen_unit;
    if (!DAOPEN(catalogue_unit, installation_file(catalogue_name), 84, false)) {
        errstt.open = true;
        return;
    }
    write_line(screen_unit, "     ***ERROR*** could not open " + std::string(catalogue_name));
    write_line(screen_unit, "     error detected in OPNERR");
    write_line(screen_unit, "");
    write_line(screen_unit, "");
    if (!program().catalogue_optional) STOP("", 1);
}

std::vector<LayoutValue> message_values(int kind, std::string_view word, std::string_view text, float real_value,
                                        int16_t integer_value) {
    std::vector<LayoutValue> values{std::string(word)};
    switch (kind) {
        case 2: values.emplace_back(static_cast<double>(real_value)); break;
        case 3: {
            // A station: hundreds truncated toward zero and the remainder, in single precision.
            // A value beyond any field (or not a number) is passed as one that fills its field
            // with asterisks rather than converted out of range.
            const float hundreds = std::trunc(real_value / 100.0f);
            const bool fits = std::fabs(hundreds) < 1e18f;
            values.emplace_back(fits ? static_cast<long long>(hundreds) : std::numeric_limits<long long>::max());
            values.emplace_back(static_cast<double>(std::fmod(real_value, 100.0f)));
            break;
        }
        case 4: values.emplace_back(static_cast<long long>(integer_value)); break;
        case 5: values.emplace_back(std::string(text)); break;
        default: break;
    }
    return values;
}

std::optional<std::vector<std::string>> widest_message(int kind, std::string_view layout, int longest_text) {
    // Every field but a bare A has a fixed width, so any value shows how wide it is.
    const std::string text(static_cast<std::size_t>(std::max(longest_text, 0)), 'W');
    return apply_layout(layout, message_values(kind, severity_word(1), text, -std::numeric_limits<float>::max(),
                                               std::numeric_limits<int16_t>::min()));
}

void ERROR(int number, std::string_view routine, std::string_view text, float real_value,
           int16_t integer_value) {
    const bool optional = program().catalogue_optional;
    if (!errstt.open) {
        if (!optional) catalogue_failure(number);
        not_available(number);
        return;
    }
    const auto record = catalogue_record(number);
    if (!record) {
        if (!optional) catalogue_failure(number);
        not_available(number);
        return;
    }
    const int severity = record->severity;
    if (severity >= 2) ++error_count;

    const auto lines = message_lines(*record, text, real_value, integer_value);
    if (!lines) {
        if (!optional) catalogue_failure(number);
        not_available(number);
        return;
    }
    write_message(to_both, *lines, routine);
    if (severity >= program().stop_severity) {
        const std::string line = " **SEVERE ERROR**   **execution terminated**";
        if (program().severe_line_on_screen) to_both(line);
        else write_line(errstt.listing_unit, line);
        STOP(program().severe_has_text ? "ABNORMALLY" : "", 1);
    }
}

void SETNTC(std::string_view text) {
    paghdr.notice = pad(text, 70);
    paghdr.notice_length = ENDSTR(paghdr.notice);
}

void SETNAM(std::string_view title) {
    paghdr.title = pad(title, 30);
    paghdr.title_length = ENDSTR(paghdr.title);
}

void BANNER(int unit, std::string_view title) {
    const std::string names = "JanFebMarAprMayJunJulAugSepOctNovDecampm";
    for (std::size_t m = 0; m < 12; ++m) paghdr.months[m] = names.substr(3 * m, 3);
    paghdr.halves = {names.substr(36, 2), names.substr(38, 2)};
    paghdr.title = pad(title, 30);

    ClockTime now{};
    if (clock_fixed) {
        now = fixed_clock;
    } else {
        const auto tp = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(tp);
        std::tm local{};
        localtime_r(&t, &local);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
        now = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
               static_cast<int>(ms / 10)};
    }
    paghdr.year = now.year;
    paghdr.month = now.month;
    paghdr.day = now.day;
    paghdr.hour = now.hour;
    paghdr.minute = now.minute;
    paghdr.second = now.second;
    paghdr.hundredths = now.hundredths;

    // MURVO and SORVIN show a fixed maker line of their own; the others show the notice.
    const bool fixed_maker = program().id == Program::murvo || program().id == Program::sorvin;
    if (!fixed_maker && paghdr.notice_length == 0) SETNTC(built_in_maker());

    const std::string stars = " " + std::string(54, '*');
    write_line(unit, "");
    write_line(unit, stars);
    write_line(unit, "");
    write_line(unit, "       " + std::string(title));
    write_line(unit, "       " + (fixed_maker ? std::string(built_in_maker()) : paghdr.notice));
    write_line(unit, "       " + std::string(kRights));
    write_line(unit, "       Date: " + date_text());
    write_line(unit, "       Time: " + time_text());
    write_line(unit, "");
    write_line(unit, stars);
    write_line(unit, "");
    write_line(unit, "");
    SETNAM(title);
}

void PGHEAD() {
    const int unit = pagstt.LSUNIT;
    if (unit == 0) return;
    std::string line(1, '\f');
    line += " " + paghdr.title.substr(0, static_cast<std::size_t>(paghdr.title_length)) + std::string(11, ' ') +
            date_text() + std::string(5, ' ') + time_text() + std::string(6, ' ') + "PAGE" +
            fmt_I(pagstt.PAGENO, 5);
    write_line(unit, line);
    std::string second = " " + paghdr.notice.substr(0, static_cast<std::size_t>(paghdr.notice_length)) + "  " + kRights;
    if (program().id == Program::sorvin) second = " Earthwork design suite - section merger - " + std::string(kRights);
    write_line(unit, second);
    write_line(unit, "");
    pagstt.LINUSD = 3;
    ++pagstt.PAGENO;
}

}  // namespace suite
