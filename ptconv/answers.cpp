/*
 * Turns keyboard words into names and numbers for the dialogue. Each question takes its words
 * through next_word, which skips blanks and line ends alike, and checks them with a parser that
 * must use up the whole word. A bad word goes to refuse, which drops the rest of the line and
 * repeats the prompt, and the question's loop tries again. The end of the input leaves any of
 * these loops as EndOfInput.
 */
#include "ptconv/answers.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ptconv {

namespace {

bool as_integer(const std::string& word, long long& value) {
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes a minus sign but no plus sign.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Comparing end with last refuses words such as "12.5", where the parse stops at the point.
    return error == std::errc() && end == last;
}

bool as_double(const std::string& word, double& value) {
    char* end = nullptr;
    // strtod reports an overflow through errno but does not clear it on success, so an old error
    // would refuse a good number.
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    // isfinite turns away "inf" and "nan", which strtod accepts.
    return end != word.c_str() && *end == '\0' && errno == 0 && std::isfinite(value);
}

bool as_single(const std::string& word, float& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && errno == 0 && std::isfinite(value);
}

}  // namespace

std::string Answers::next_word() {
    std::string word;
    if (!(keyboard_ >> word)) throw EndOfInput{};
    return word;
}

void Answers::refuse(const std::string& word, const std::string& prompt) {
    // Also drops values typed ahead on the same line, as they belonged to the refused answer.
    keyboard_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    screen_ << "Not a number: " << word << '\n' << prompt << std::flush;
}

std::string Answers::name() { return next_word(); }

long long Answers::integer(const std::string& prompt) {
    for (;;) {
        const std::string word = next_word();
        long long value = 0;
        if (as_integer(word, value)) return value;
        refuse(word, prompt);
    }
}

double Answers::real(const std::string& prompt) {
    for (;;) {
        const std::string word = next_word();
        double value = 0.0;
        if (as_double(word, value)) return value;
        refuse(word, prompt);
    }
}

std::pair<double, double> Answers::two_reals(const std::string& prompt) {
    for (;;) {
        std::pair<double, double> values;
        const std::string a = next_word();
        if (!as_double(a, values.first)) {
            refuse(a, prompt);
            continue;
        }
        const std::string b = next_word();
        if (as_double(b, values.second)) return values;
        // The first value is given up too: for "10 x 30" the x is refused, 30 is dropped and both
        // values are read afresh.
        refuse(b, prompt);
    }
}

std::pair<float, float> Answers::two_singles(const std::string& prompt) {
    for (;;) {
        std::pair<float, float> values;
        const std::string a = next_word();
        if (!as_single(a, values.first)) {
            refuse(a, prompt);
            continue;
        }
        const std::string b = next_word();
        if (as_single(b, values.second)) return values;
        refuse(b, prompt);
    }
}

}  // namespace ptconv
